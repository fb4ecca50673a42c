#include "host/folders.h"

#include <cerrno>

#include "host/file_system.h"

namespace pagedit {
namespace {

// The folder above the path's last name; empty for a name in the current folder or for "/".
std::string FolderAbove(const std::string& path) {
  const std::size_t last = path.find_last_not_of('/');
  if (last == std::string::npos) return "";
  const std::size_t slash = path.rfind('/', last);
  if (slash == std::string::npos) return "";
  const std::size_t end = path.find_last_not_of('/', slash);
  return end == std::string::npos ? "/" : path.substr(0, end + 1);
}

// 0 when the name leads to a folder, ENOTDIR when to something else, else why it cannot be told.
int FolderState(const std::string& path) {
  struct stat status {};
  if (file_system::Status(path.c_str(), &status) != 0) return errno;
  return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

bool NameStands(const std::string& name) {
  struct stat status {};
  return file_system::LinkStatus(name.c_str(), &status) == 0;
}

// The end of the listing and a failure look alike but for errno, which the visits may set.
bool ForEachEntry(const std::string& folder,
                  const std::function<void(int folder, const char* name)>& visit) {
  DIR* listing = file_system::OpenDirectory(folder.empty() ? "." : folder.c_str());
  if (!listing) return false;
  for (;;) {
    errno = 0;
    const dirent* entry = file_system::ReadDirectory(listing);
    if (!entry) break;
    visit(dirfd(listing), entry->d_name);
  }
  const int error = errno;
  file_system::CloseDirectory(listing);
  errno = error;
  return error == 0;
}

// A folder another program makes in the meantime is as good as one made here.
int MakeFolders(const std::string& path) {
  if (path.empty()) return EINVAL;
  const int state = FolderState(path);
  if (state != ENOENT) return state;
  const std::string above = FolderAbove(path);
  if (!above.empty())
    if (const int error = MakeFolders(above)) return error;
  if (file_system::MakeDirectory(path.c_str(), 0777) == 0) return 0;
  return errno == EEXIST ? FolderState(path) : errno;
}

}  // namespace pagedit
