// Pages come from DOS disks, where LETTER.VRN, letter.vrn and Letter.Vrn name one file. The
// editor looks names up as DOS did, so that an old page is found and saved over under the name
// typed in any case, and never saved beside itself as a second file.
#pragma once

#include <string>

namespace pagedit {

// The file a DOS program finds for host_name: host_name itself when something has that name,
// else the one entry of its folder whose name differs from it only in the case of ASCII
// letters. With no such entry, or several (which only a case-sensitive disk holds), host_name
// itself, so that a load and a save of one name always take the same file.
std::string FoundFileName(const std::string& host_name);

// True when nothing has host_name in its folder, in any case of its ASCII letters: a file
// written there under host_name is no other file's name as DOS finds names. A folder that
// cannot be read hides nothing but the name itself.
bool NameFreeInAnyCase(const std::string& host_name);

}  // namespace pagedit
