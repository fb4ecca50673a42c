#include "session/recovery_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <system_error>

#include "editor/frame.h"
#include "platform/files/host_files.h"
#include "platform/formats/byte_source.h"
#include "platform/formats/screen_file.h"
#include "platform/time_stamp.h"
#include "session/page_view.h"

namespace pagedit {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view FirstLine = "pagedit kept page";
constexpr std::string_view NamePrefix = "pagedit-", PageExtension = ".vrn", SettingsExtension = ".vrn.colours";
constexpr std::string_view NoteName = "kept";
constexpr std::size_t LongestSettings = 16 * 1024;

std::string SettingsPath(const std::string& page_path) {
  return page_path.substr(0, page_path.size() - PageExtension.size()) + std::string(SettingsExtension);
}

std::string FreshName() {
  return std::string(NamePrefix) + LocalTimeStamp() + "-" + std::to_string(getpid()) + std::string(PageExtension);
}

std::string HexOf(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += Digits[byte >> 4];
    hex += Digits[byte & 15];
  }
  return hex;
}

std::optional<std::string> BytesOfHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    unsigned value = 0;
    const auto [end, result] = std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
    if (result != std::errc() || end != hex.data() + at + 2) return std::nullopt;
    bytes += static_cast<char>(value);
  }
  return bytes;
}

std::string SettingsText(const PageSettings& settings, const std::string& file_name) {
  std::ostringstream text;
  text << FirstLine << "\nname " << HexOf(file_name) << "\nbackground " << settings.Colours.Background << "\npalette";
  for (int entry : settings.Colours.Palette) text << ' ' << entry;
  text << "\nhardware";
  for (const HardwareColour& colour : settings.Colours.Hardware)
    text << ' ' << int{colour.Red} << ' ' << int{colour.Green} << ' ' << int{colour.Blue};
  text << '\n';
  return text.str();
}

struct KeptSettings {
  std::string FileName;
  PageColours Colours;
};

bool ReadNumbers(std::istringstream& line, int* into, std::size_t count, int highest) {
  for (std::size_t index = 0; index < count; ++index)
    if (!(line >> into[index]) || into[index] < 0 || into[index] > highest) return false;
  std::string rest;
  return !(line >> rest);
}

std::optional<KeptSettings> ParseSettings(const std::string& text) {
  std::istringstream lines(text);
  std::string line, word;
  KeptSettings kept;
  if (!std::getline(lines, line) || line != FirstLine) return std::nullopt;
  if (!std::getline(lines, line) || !line.starts_with("name")) return std::nullopt;
  const auto name = BytesOfHex(line.size() > 5 ? std::string_view(line).substr(5) : std::string_view());
  if (!name || name->size() > 20) return std::nullopt;  // NAME: holds at most 20
  kept.FileName = *name;
  std::array<int, 1> background{};
  std::array<int, 16> palette{};
  std::array<int, 3 * HardwareColourCount> hardware{};
  if (!std::getline(lines, line)) return std::nullopt;
  std::istringstream background_line(line);
  if (!(background_line >> word) || word != "background" || !ReadNumbers(background_line, background.data(), 1, 15))
    return std::nullopt;
  if (!std::getline(lines, line)) return std::nullopt;
  std::istringstream palette_line(line);
  if (!(palette_line >> word) || word != "palette" || !ReadNumbers(palette_line, palette.data(), 16, 255))
    return std::nullopt;
  if (!std::getline(lines, line)) return std::nullopt;
  std::istringstream hardware_line(line);
  if (!(hardware_line >> word) || word != "hardware" || !ReadNumbers(hardware_line, hardware.data(), hardware.size(), 63))
    return std::nullopt;
  kept.Colours.Background = background[0];
  kept.Colours.Palette = palette;
  for (int index = 0; index < HardwareColourCount; ++index)
    kept.Colours.Hardware[index] = {static_cast<std::uint8_t>(hardware[3 * index]),
                                    static_cast<std::uint8_t>(hardware[3 * index + 1]),
                                    static_cast<std::uint8_t>(hardware[3 * index + 2])};
  return kept;
}

std::optional<std::string> ReadText(const std::string& name) {
  FileSource source(name);
  if (!source.Opened() || source.Size() > LongestSettings) return std::nullopt;
  std::string text(static_cast<std::size_t>(source.Size()), '\0');
  if (!source.Read(std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()))) return std::nullopt;
  return text;
}

bool WriteText(const std::string& name, const std::string& text) {
  ReplacementFile file;
  BeginReplacement(file, name);
  for (std::size_t at = 0; at < text.size(); at += ReplacementBufferSize) {
    const std::size_t count = std::min(ReplacementBufferSize, text.size() - at);
    std::memcpy(ReserveBytes(file, count), text.data() + at, count);
  }
  return FinishReplacement(file);
}

// The page the screen file gets: as SAVE VRN stores it, without the frame.
void DrawKeptPage(Surface& page, const std::vector<std::uint8_t>& rows, const PageColours& colours) {
  page.putimage(0, 0, PageRowsImage(rows.data(), ScreenHeight), COPY_PUT);
  WriteColours(page, colours);
  ClearBorder(page, page.getbkcolor(), SaveBorder);
}

// The kept pages' screen files, oldest first: their names carry the time they were taken.
std::vector<std::string> KeptPagePaths(const std::string& directory) {
  std::vector<std::string> pages;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(NamePrefix) && name.ends_with(PageExtension)) pages.push_back(entry.path().string());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

void KeepNewest(const std::string& directory) {
  const std::vector<std::string> pages = KeptPagePaths(directory);
  std::error_code error;
  for (std::size_t index = 0; index + KeptPages < pages.size(); ++index) {
    fs::remove(pages[index], error);
    fs::remove(SettingsPath(pages[index]), error);
  }
}

}  // namespace

std::string DefaultRecoveryDirectory() {
  const char* state_home = std::getenv("XDG_STATE_HOME");
  if (state_home && *state_home == '/') return std::string(state_home) + "/pagedit";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/state/pagedit";
  return "";
}

bool RecoveryFile::Write(const std::vector<std::uint8_t>& rows, const PageSettings& settings,
                         const std::string& file_name, std::string& error) {
  std::error_code made;
  fs::create_directories(directory_, made);
  if (made) {
    error = made.message();
    return false;
  }
  if (path_.empty()) path_ = (fs::path(directory_) / FreshName()).string();
  Surface page;
  DrawKeptPage(page, rows, settings.Colours);
  // The colours first: a screen file without them beside it is no kept page.
  if (!WriteText(SettingsPath(path_), SettingsText(settings, file_name)) || !SaveScreen(page, path_)) {
    // The save says only that it failed: where the folder takes files, the disk is full.
    error = access(directory_.c_str(), W_OK) == 0 ? std::strerror(ENOSPC) : std::strerror(errno);
    return false;
  }
  KeepNewest(directory_);
  return true;
}

std::optional<std::string> NewestRecoveryFile(const std::string& directory) {
  const std::vector<std::string> pages = KeptPagePaths(directory);
  if (pages.empty()) return std::nullopt;
  return pages.back();
}

bool LoadRecoveryFile(EditorState& state, const std::string& path, std::string& error) {
  const auto text = ReadText(SettingsPath(path));
  const auto kept = text ? ParseSettings(*text) : std::nullopt;
  if (!path.ends_with(PageExtension) || !kept) {
    error = "not a kept page (its colours and name are missing or damaged)";
    return false;
  }
  if (!LoadScreen(state.screen, path)) {
    error = "a damaged page";
    return false;
  }
  WriteColours(state.screen, kept->Colours);
  state.FileName = kept->FileName;
  DrawFrame(state);
  return true;
}

void LeaveKeptNote(const std::string& directory) {
  std::ofstream note(fs::path(directory) / NoteName);
}

bool TakeKeptNote(const std::string& directory) {
  std::error_code error;
  return !directory.empty() && fs::remove(fs::path(directory) / NoteName, error);
}

}  // namespace pagedit
