// What the converters, --render, --import and --text, share: where a converted file goes, the
// output folder, the files a run wrote, the palette picture, and the one line on standard error
// for a file that fails.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/bmp_reader.h"

namespace pagedit {

// The input's name with the extension (".png", ".vrn"), beside it or in output_directory.
std::filesystem::path ConvertedPath(const std::string& input, const std::string& output_directory,
                                    const std::string& extension);

// The numbered name of the converted file beside the first: number 1 the name itself, then
// "a-2.vrn", "a-3.vrn", ... as the browser's Open files names a second file.
std::filesystem::path NumberedPath(const std::filesystem::path& first, int number);

// The files a converter wrote in this run, by what they are on the disk (device and file
// number), so that no other name of one (another case of its letters, another way to its
// folder) counts as a file that the run did not write.
struct WrittenFiles {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> Files = {};
};
void RememberWritten(WrittenFiles& written, const std::string& file);
bool WrittenInRun(const WrittenFiles& written, const std::string& file);

// The folder and any folders above it that are missing; false, said why, when it cannot be.
bool MakeOutputDirectory(const std::string& directory);

// The colours of a 4-bit picture that the reader accepts, from its header and palette alone:
// its rows are never read. Nothing when it is refused.
std::optional<BmpPicture> ReadPalette(const std::string& picture);

// What is wrong with a palette picture that ReadPalette refuses.
constexpr const char* PaletteFault = "not a 16-colour picture that can be drawn";

// "pagedit: FILE: REASON": the system's reason when the file cannot even be opened, otherwise
// what is wrong with its contents.
void ReportFailure(const std::string& file, const char* contents_fault);

}  // namespace pagedit
