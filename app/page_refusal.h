// Why the converters could not use a file, on standard error: the system's reason when it
// cannot even be opened, else what is wrong with its contents.
#pragma once

#include <string>

namespace pagedit {

// "pagedit: FILE: REASON", the reason contents_fault when the file opens.
void ReportFailure(const std::string& file, const char* contents_fault);

}  // namespace pagedit
