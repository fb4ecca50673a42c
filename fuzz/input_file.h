// The screen file loader takes a file name: each input is written to one scratch file, made
// once per run in the temporary folder and removed at the end.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pagedit {

struct ScratchFile {
  ScratchFile() {
    Name = (std::filesystem::temp_directory_path() / "pagedit-fuzz-XXXXXX").string();
    Descriptor = mkstemp(Name.data());
    if (Descriptor < 0) std::abort();
  }
  ~ScratchFile() {
    close(Descriptor);
    unlink(Name.c_str());
  }
  std::string Name;
  int Descriptor;
};

// The scratch file's name, now holding exactly the input.
inline const std::string& InputFile(const std::uint8_t* data, std::size_t size) {
  static ScratchFile file;
  if (ftruncate(file.Descriptor, 0) != 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    const ssize_t written = pwrite(file.Descriptor, data + done, size - done, static_cast<off_t>(done));
    if (written <= 0) std::abort();
    done += static_cast<std::size_t>(written);
  }
  return file.Name;
}

}  // namespace pagedit
