/*
 * Works out where converted files go, makes the output folder, remembers which files a run has
 * written, and reports those that fail. Written files are known by device and inode instead of by
 * name, so RememberWritten needs the file to be on the disk already. A failure is explained by
 * opening the file again, which separates a file that cannot be reached from one with bad
 * contents.
 */
#include "app/converter_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "formats/byte_source.h"
#include "host/terminal_text.h"

namespace pagedit {
namespace {

// Why a file that could not be used cannot even be opened, in the system's own words; nothing
// when it opens, so that what is wrong is its contents.
std::optional<std::string> WhyNotOpened(const std::string& file) {
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO.
  const int descriptor = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return std::strerror(errno);
  struct stat status {};
  const bool has_status = fstat(descriptor, &status) == 0;
  close(descriptor);
  // A folder opens for reading without an error, so it has to be recognised by its status.
  if (has_status && S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (has_status && !S_ISREG(status.st_mode)) return "not a plain file";
  return std::nullopt;
}

// stat follows symbolic links, so a link and its target give the same pair.
std::optional<std::pair<std::uint64_t, std::uint64_t>> FileIdentity(const std::string& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) return std::nullopt;
  return std::pair<std::uint64_t, std::uint64_t>(status.st_dev, status.st_ino);
}

}  // namespace

// Only the last extension changes: "art/cat.old.png" with ".vrn" gives "art/cat.old.vrn", and with
// the folder "out" it gives "out/cat.old.vrn".
std::filesystem::path ConvertedPath(const std::string& input, const std::string& output_directory,
                                    const std::string& extension) {
  std::filesystem::path converted(input);
  converted.replace_extension(extension);
  if (!output_directory.empty())
    converted = std::filesystem::path(output_directory) / converted.filename();
  return converted;
}

// For "art/a.vrn" and 2 the stem "a" and extension ".vrn" give "art/a-2.vrn".
std::filesystem::path NumberedPath(const std::filesystem::path& first, int number) {
  if (number == 1) return first;
  std::filesystem::path numbered = first;
  numbered.replace_filename(first.stem().string() + "-" + std::to_string(number) +
                            first.extension().string());
  return numbered;
}

void RememberWritten(WrittenFiles& written, const std::string& file) {
  if (const auto identity = FileIdentity(file)) written.Files.push_back(*identity);
}

// A name that nothing has on the disk yet has no identity and counts as not written.
bool WrittenInRun(const WrittenFiles& written, const std::string& file) {
  const auto identity = FileIdentity(file);
  return identity &&
         std::find(written.Files.begin(), written.Files.end(), *identity) != written.Files.end();
}

bool MakeOutputDirectory(const std::string& directory) {
  std::error_code error;
  if (directory.empty() || std::filesystem::is_directory(directory, error)) return true;
  std::filesystem::create_directories(directory, error);
  if (!error) return true;
  std::fprintf(stderr, "pagedit: %s: %s\n", TerminalSafe(directory).c_str(),
               error.message().c_str());
  return false;
}

std::optional<BmpPicture> ReadPalette(const std::string& picture) {
  FileSource source(picture);
  return ParseBmp(source).Picture;
}

void ReportFailure(const std::string& file, const char* contents_fault) {
  const std::optional<std::string> reason = WhyNotOpened(file);
  std::fprintf(stderr, "pagedit: %s: %s\n", TerminalSafe(file).c_str(),
               reason ? reason->c_str() : contents_fault);
}

}  // namespace pagedit
