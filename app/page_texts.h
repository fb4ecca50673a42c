// pagedit --text: the text typed on screen files, read back from their pixels as LOAD VRN
// draws them, printed as UTF-8.
#pragma once

#include <string>
#include <vector>

namespace pagedit {

// Prints the text of every page it can load, a form feed between two pages; a page that fails
// is reported on standard error as --render reports it. Returns 0 when all were read, else 1.
int PrintPageTexts(const std::vector<std::string>& pages);

}  // namespace pagedit
