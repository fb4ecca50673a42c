#include "session/recovery_files.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <sstream>

#include "editor/frame.h"
#include "formats/byte_source.h"
#include "formats/screen_file.h"
#include "host/file_system.h"
#include "host/folders.h"
#include "host/host_files.h"
#include "host/temporary_file_guard.h"
#include "host/time_stamp.h"
#include "session/page_view.h"

namespace pagedit {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view FirstLine = "pagedit kept page";
constexpr std::string_view NamePrefix = "pagedit-", PageExtension = ".vrn",
                           SettingsExtension = ".vrn.colours";
// Named and worded so that no user's file is taken for it.
constexpr std::string_view NoteName = "pagedit-kept-note", NoteFirstLine = "pagedit kept a page";
// ReadText refuses longer files, which bounds what is read while the folder is searched.
constexpr std::size_t LongestSettings = 16 * 1024;

// The last four characters are cut off without being looked at, so the path must end in .vrn:
// a.vrn gives a.vrn.colours.
std::string SettingsPath(const std::string& page_path) {
  return page_path.substr(0, page_path.size() - PageExtension.size()) +
         std::string(SettingsExtension);
}

// A name no file has yet: programs of one process id in one second, or a user's file of the
// name, get a number after it.
std::string FreshPath(const std::string& directory) {
  const std::string stem = (fs::path(directory) / NamePrefix).string() + LocalTimeStamp() + "-" +
                           std::to_string(getpid());
  std::string path = stem + std::string(PageExtension);
  for (int number = 2; NameStands(path) || NameStands(SettingsPath(path)); ++number)
    path = stem + "-" + std::to_string(number) + std::string(PageExtension);
  return path;
}

// Hex keeps the name on one line as one word, whatever bytes it holds: a space becomes 20 and a
// line feed 0a. The unsigned char keeps the index within Digits for bytes above 127.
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
    // The end is compared as well because from_chars stops quietly at a bad second digit: 4g would
    // otherwise pass as 4.
    if (result != std::errc() || end != hex.data() + at + 2) return std::nullopt;
    bytes += static_cast<char>(value);
  }
  return bytes;
}

// The fingerprint line is left out, as it is known only once the screen file is written; WritePair
// appends it. RecoveryFile compares this text to tell whether the settings have changed.
std::string SettingsText(const PageSettings& settings, const std::string& file_name) {
  std::ostringstream text;
  text << FirstLine << "\nname " << HexOf(file_name) << "\nbackground "
       << settings.Colours.Background << "\npalette";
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
  std::optional<std::uint64_t> PageFingerprint;  // kept pages of earlier versions have none
  std::string BoundFile;                         // and none of them names its file
};

// What the file line may name: an absolute host path, as the system gives it, or nothing. A path
// longer than the system takes is no file it could open, and would not fit the colours file.
bool PossibleBoundFile(std::string_view path) {
  return path.empty() || (path.starts_with('/') && path.size() < PATH_MAX &&
                          path.find('\0') == std::string_view::npos);
}

std::string FileLine(const std::string& bound_file) {
  return "file " + HexOf(PossibleBoundFile(bound_file) ? bound_file : "") + "\n";
}

std::optional<std::string> ParseFileLine(const std::string& line) {
  if (!line.starts_with("file ")) return std::nullopt;
  auto path = BytesOfHex(std::string_view(line).substr(5));
  if (!path || !PossibleBoundFile(*path)) return std::nullopt;
  return path;
}

std::string PageLine(std::uint64_t fingerprint) {
  // Sixteen digits and the closing zero byte. The width is fixed with leading zeros, so 255 is
  // written as 00000000000000ff, and ParsePageLine can insist on the length.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
  return "page " + std::string(hex) + "\n";
}

std::optional<std::uint64_t> ParsePageLine(const std::string& line) {
  std::uint64_t fingerprint = 0;
  if (!line.starts_with("page ") || line.size() != 5 + 16) return std::nullopt;
  const auto [end, result] =
      std::from_chars(line.data() + 5, line.data() + line.size(), fingerprint, 16);
  // The end must be reached, so a stray character among the sixteen digits refuses the line.
  if (result != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return fingerprint;
}

bool ReadNumbers(std::istringstream& line, int* into, std::size_t count, int highest) {
  for (std::size_t index = 0; index < count; ++index)
    if (!(line >> into[index]) || into[index] < 0 || into[index] > highest) return false;
  std::string rest;
  // A word left over after the last number makes the line invalid, just as a missing or
  // out-of-range number does.
  return !(line >> rest);
}

// The page line and the file line, each left out by earlier versions, in that order; lines after
// them are left for later versions.
std::optional<KeptSettings> ParseLinesAfterColours(std::istringstream& lines, KeptSettings kept) {
  std::string line;
  if (!std::getline(lines, line)) return kept;
  kept.PageFingerprint = ParsePageLine(line);
  if (!kept.PageFingerprint) return std::nullopt;
  if (!std::getline(lines, line)) return kept;
  auto bound_file = ParseFileLine(line);
  if (!bound_file) return std::nullopt;
  kept.BoundFile = std::move(*bound_file);
  return kept;
}

std::optional<KeptSettings> ParseSettings(const std::string& text) {
  std::istringstream lines(text);
  std::string line, word;
  KeptSettings kept;
  if (!std::getline(lines, line) || line != FirstLine) return std::nullopt;
  if (!std::getline(lines, line) || !line.starts_with("name")) return std::nullopt;
  const auto name =
      BytesOfHex(line.size() > 5 ? std::string_view(line).substr(5) : std::string_view());
  if (!name || name->size() > 20) return std::nullopt;  // NAME: holds at most 20
  kept.FileName = *name;
  std::array<int, 1> background{};
  std::array<int, 16> palette{};
  std::array<int, 3 * HardwareColourCount> hardware{};
  if (!std::getline(lines, line)) return std::nullopt;
  std::istringstream background_line(line);
  if (!(background_line >> word) || word != "background" ||
      !ReadNumbers(background_line, background.data(), 1, 15))
    return std::nullopt;
  if (!std::getline(lines, line)) return std::nullopt;
  std::istringstream palette_line(line);
  if (!(palette_line >> word) || word != "palette" ||
      !ReadNumbers(palette_line, palette.data(), 16, 255))
    return std::nullopt;
  if (!std::getline(lines, line)) return std::nullopt;
  std::istringstream hardware_line(line);
  if (!(hardware_line >> word) || word != "hardware" ||
      !ReadNumbers(hardware_line, hardware.data(), hardware.size(), 63))
    return std::nullopt;
  kept.Colours.Background = background[0];
  kept.Colours.Palette = palette;
  for (int index = 0; index < HardwareColourCount; ++index)
    kept.Colours.Hardware[index] = {static_cast<std::uint8_t>(hardware[3 * index]),
                                    static_cast<std::uint8_t>(hardware[3 * index + 1]),
                                    static_cast<std::uint8_t>(hardware[3 * index + 2])};
  return ParseLinesAfterColours(lines, std::move(kept));
}

std::optional<std::string> ReadText(const std::string& name) {
  FileSource source(name);
  if (!source.Opened() || source.Size() > LongestSettings) return std::nullopt;
  std::string text(static_cast<std::size_t>(source.Size()), '\0');
  if (!source.Read(std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size())))
    return std::nullopt;
  return text;
}

// The running value is carried from piece to piece, so one buffer serves a file of any length. An
// empty file gives FingerprintStart; a failed read gives no value at all, which differs from every
// kept fingerprint.
std::optional<std::uint64_t> FingerprintOfFile(const std::string& name) {
  FileSource source(name);
  if (!source.Opened()) return std::nullopt;
  std::vector<std::uint8_t> piece(ReplacementBufferSize);
  std::uint64_t fingerprint = FingerprintStart;
  for (std::uint64_t left = source.Size(); left > 0;) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
    if (!source.Read(std::span(piece.data(), count))) return std::nullopt;
    fingerprint = ContinueFingerprint(fingerprint, piece.data(), count);
    left -= count;
  }
  return fingerprint;
}

std::optional<KeptSettings> ReadKeptSettings(const std::string& page_path) {
  const auto text = ReadText(SettingsPath(page_path));
  return text ? ParseSettings(*text) : std::nullopt;
}

// The screen file is the one the colours were written with (as far as they say: kept pages of
// earlier versions name no fingerprint).
bool WrittenWith(const std::string& page_path, const KeptSettings& kept) {
  return !kept.PageFingerprint || FingerprintOfFile(page_path) == kept.PageFingerprint;
}

void WriteTextInto(ReplacementFile& file, const std::string& text) {
  // Space is reserved in pieces of at most ReplacementBufferSize; the last piece takes what is
  // left.
  for (std::size_t at = 0; at < text.size(); at += ReplacementBufferSize) {
    const std::size_t count = std::min(ReplacementBufferSize, text.size() - at);
    std::memcpy(ReserveBytes(file, count), text.data() + at, count);
  }
}

// Named without the folder's sync: the keeping syncs the folder once for all it named.
void NameText(const std::string& name, const std::string& text) {
  auto file = std::make_unique<ReplacementFile>();
  BeginReplacement(*file, name);
  WriteTextInto(*file, text);
  if (CompleteReplacement(*file)) NameReplacement(*file);
}

// The page the screen file gets: as SAVE VRN stores it, without the frame.
void DrawKeptPage(Surface& page, const std::vector<std::uint8_t>& rows,
                  const PageColours& colours) {
  // ClearBorder is given the page's background number, so the colours must be written before it
  // runs. The rows must cover the full ScreenHeight.
  page.putimage(0, 0, PageRowsImage(rows.data(), ScreenHeight), COPY_PUT);
  WriteColours(page, colours);
  ClearBorder(page, page.getbkcolor(), SaveBorder);
}

bool StartsWithLine(const std::string& path, std::string_view first_line) {
  const auto text = ReadText(path);
  // The line feed is part of the comparison, so a longer first line that merely begins the same
  // way does not match. An unreadable or overlong file gives false.
  return text && text->starts_with(std::string(first_line) + "\n");
}

// The name itself, not what a link names.
bool IsPlainFile(const std::string& path) {
  struct stat status {};
  return file_system::LinkStatus(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The two names lead to one folder (links followed).
bool OneFolder(const std::string& one, const std::string& other) {
  struct stat first {};
  struct stat second {};
  return file_system::Status(one.c_str(), &first) == 0 &&
         file_system::Status(other.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

std::string PagePathOf(const std::string& settings_path) {
  return settings_path.substr(0, settings_path.size() - SettingsExtension.size()) +
         std::string(PageExtension);
}

// Colours files that say they are a kept page's, in the folder.
std::vector<std::string> KeptSettingsPaths(const std::string& directory) {
  std::vector<std::string> paths;
  ForEachEntry(directory, [&](int, const char* entry) {
    const std::string_view name(entry);
    if (!name.starts_with(NamePrefix) || !name.ends_with(SettingsExtension)) return;
    std::string path = (fs::path(directory) / name).string();
    if (IsPlainFile(path) && StartsWithLine(path, FirstLine)) paths.push_back(std::move(path));
  });
  return paths;
}

// A file's last write, by which the kept pages know their order.
struct WriteTime {
  time_t Seconds = 0;
  long Nanoseconds = 0;
  auto operator<=>(const WriteTime&) const = default;
};

WriteTime LastWriteIn(const struct stat& status) {
  return {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

std::optional<WriteTime> LastWriteOf(const std::string& path) {
  struct stat status {};
  if (file_system::Status(path.c_str(), &status) != 0) return std::nullopt;
  return LastWriteIn(status);
}

// The least time after it that a file can have.
WriteTime JustAfter(WriteTime time) {
  if (time.Nanoseconds + 1 < 1'000'000'000) return {time.Seconds, time.Nanoseconds + 1};
  return time.Seconds < std::numeric_limits<time_t>::max() ? WriteTime{time.Seconds + 1, 0} : time;
}

struct KeptPage {
  std::string Path;
  WriteTime Written;  // of its colours, set past the others' when kept
};

// The kept pages whose colours and screen file are both there, the one kept last at the end.
std::vector<KeptPage> KeptPagesOf(const std::string& directory) {
  std::vector<KeptPage> pages;
  for (const std::string& settings : KeptSettingsPaths(directory)) {
    const auto written = LastWriteOf(settings);
    if (written && IsPlainFile(PagePathOf(settings)))
      pages.push_back({PagePathOf(settings), *written});
  }
  std::sort(pages.begin(), pages.end(), [](const KeptPage& one, const KeptPage& other) {
    return one.Written != other.Written ? one.Written < other.Written : one.Path < other.Path;
  });
  return pages;
}

// The screen file first: colours left alone by a crash are still known and tidied away later.
void RemovePair(const std::string& page_path) {
  file_system::Unlink(page_path.c_str());
  file_system::Unlink(SettingsPath(page_path).c_str());
}

// A pair another program keeps (it holds the lock on the colours) is never removed.
void RemovePairNobodyHolds(const std::string& page_path) {
  const int lock = LockFileOfName(SettingsPath(page_path));
  if (lock < 0) return;
  RemovePair(page_path);
  file_system::Close(lock);
}

// The last write of every file in the folder named as colours are, torn pairs' and unreadable
// ones' too: the page kept next is set past them all. False with errno when the folder or one of
// them cannot be looked at, so that no page is left out.
bool LatestColoursTime(const std::string& directory, WriteTime& latest) {
  latest = {std::numeric_limits<time_t>::min(), 0};
  int failure = 0;
  const bool listed = ForEachEntry(directory, [&](int, const char* entry) {
    const std::string_view name(entry);
    if (!name.starts_with(NamePrefix) || !name.ends_with(SettingsExtension)) return;
    struct stat status {};
    if (file_system::LinkStatus((fs::path(directory) / name).c_str(), &status) != 0) {
      if (errno != ENOENT) failure = errno;
    } else if (S_ISREG(status.st_mode)) {
      latest = std::max(latest, LastWriteIn(status));
    }
  });
  if (listed && failure != 0) errno = failure;
  return listed && failure == 0;
}

// The page just kept is the one kept last whatever the clock says (set back since the others
// were kept): its colours' time is set past every other's before they take their name, so that
// the newest pair is always the one written last, however the program ends.
void TakeTimePast(ReplacementFile& settings_file, WriteTime latest_kept) {
  FlushReplacement(settings_file);
  if (settings_file.Failed) return;
  struct stat status {};
  if (file_system::DescriptorStatus(settings_file.Descriptor, &status) != 0)
    return FailReplacement(settings_file, errno);
  const WriteTime written = LastWriteIn(status);
  const WriteTime past = std::max(written, JustAfter(latest_kept));
  const timespec times[2] = {{0, UTIME_OMIT}, {past.Seconds, past.Nanoseconds}};
  if (past != written && file_system::SetDescriptorTimes(settings_file.Descriptor, times) != 0)
    FailReplacement(settings_file, errno);
}

// Pages kept by programs that have ended go, the oldest first, until the folder holds no more
// than KeptPages with the one just kept.
void PruneOldest(const std::string& directory, const std::string& own_path) {
  std::vector<KeptPage> pages = KeptPagesOf(directory);
  std::erase_if(pages, [&](const KeptPage& page) { return page.Path == own_path; });
  for (std::size_t index = 0; index + KeptPages < pages.size() + 1; ++index)
    RemovePairNobodyHolds(pages[index].Path);
}

// The second line names the page, which lets TakeBackKeptNote tell this page's note from one left
// for another page.
std::string NoteText(const std::string& page_path) {
  return std::string(NoteFirstLine) + "\n" + fs::path(page_path).filename().string() + "\n";
}

std::string NotePath(const std::string& directory) {
  return (fs::path(directory) / NoteName).string();
}

std::optional<std::string> NoteInFolder(const std::string& directory) {
  return ReadText(NotePath(directory));
}

// A file of the note's name that is no note is left as it is.
void LeaveKeptNote(const std::string& directory, const std::string& page_path) {
  const std::string path = NotePath(directory), text = NoteText(page_path);
  const auto there = NoteInFolder(directory);
  if (there == text) return;
  if (!NameStands(path) || (there && there->starts_with(std::string(NoteFirstLine) + "\n")))
    NameText(path, text);
}

void TakeBackKeptNote(const std::string& directory, const std::string& page_path) {
  if (NoteInFolder(directory) == NoteText(page_path))
    file_system::Unlink(NotePath(directory).c_str());
}

// The colours file's lines around the page line, which follows from the page written, and the
// latest time of the colours there, which its own is set past.
struct SettingsLines {
  std::string BeforePage, AfterPage;
  WriteTime LatestKept;
};

// Both files are written out (and on the disk) before either takes its name, so that a full
// disk or a size limit leaves the folder as it was. False with the reason; nothing is left then.
bool WriteOutPair(ReplacementFile& page_file, ReplacementFile& settings_file,
                  const std::string& page_path, Surface& page, const SettingsLines& settings,
                  int& failure) {
  BeginReplacement(page_file, page_path);
  page_file.TakesFingerprint = true;
  WriteScreen(page, page_file);
  if (!CompleteReplacement(page_file)) {
    failure = page_file.Error;
    return false;
  }
  BeginReplacement(settings_file, SettingsPath(page_path));
  WriteTextInto(settings_file,
                settings.BeforePage + PageLine(page_file.Fingerprint) + settings.AfterPage);
  TakeTimePast(settings_file, settings.LatestKept);
  if (!CompleteReplacement(settings_file)) {
    failure = settings_file.Error;
    AbandonReplacement(page_file);
    return false;
  }
  return true;
}

// The colours take their name first, locked (the temporary file's lock, kept past its guard)
// from before, so that no tidying takes them for left over until the page has its name too. A
// page that then cannot take its name leaves no pair at all. The lock, or -1 with the reason.
int NamePair(ReplacementFile& page_file, ReplacementFile& settings_file,
             const std::string& page_path, int& failure) {
  const int lock = file_system::Duplicate(settings_file.Guard.Lock);
  if (lock < 0) {
    failure = errno;
    AbandonReplacement(settings_file);
    AbandonReplacement(page_file);
    return -1;
  }
  const bool settings_named = NameReplacement(settings_file);
  const bool named = settings_named && NameReplacement(page_file);
  if (!settings_named) AbandonReplacement(page_file);
  if (settings_named && !named) RemovePair(page_path);
  if (named) return lock;
  failure = settings_named ? page_file.Error : settings_file.Error;
  file_system::Close(lock);
  return -1;
}

// A new pair under page_path, its lock held; -1 with the reason when it cannot be written.
int WritePair(const std::string& page_path, Surface& page, const SettingsLines& settings,
              int& failure) {
  auto page_file = std::make_unique<ReplacementFile>(),
       settings_file = std::make_unique<ReplacementFile>();
  if (!WriteOutPair(*page_file, *settings_file, page_path, page, settings, failure)) return -1;
  return NamePair(*page_file, *settings_file, page_path, failure);
}

// The folder made when it is missing and looked at, then a new pair under a fresh name there:
// the pair's path and its lock, or -1 with the reason.
int KeepNewPair(const std::string& directory, const std::vector<std::uint8_t>& rows,
                const PageColours& colours, SettingsLines settings, std::string& path,
                int& failure) {
  failure = MakeFolders(directory);
  if (failure == 0 && !LatestColoursTime(directory, settings.LatestKept)) failure = errno;
  if (failure != 0) return -1;
  path = FreshPath(directory);
  Surface page;
  DrawKeptPage(page, rows, colours);
  return WritePair(path, page, settings, failure);
}

}  // namespace

// Relative or empty values are passed over, so the result does not depend on the current folder.
// The order is XDG_STATE_HOME, HOME, then the password entry; an empty string means that none of
// them gave an absolute path.
std::string DefaultRecoveryDirectory() {
  const char* state_home = std::getenv("XDG_STATE_HOME");
  if (state_home && *state_home == '/') return std::string(state_home) + "/pagedit";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.local/state/pagedit";
  const passwd* user = getpwuid(getuid());
  if (user && user->pw_dir && *user->pw_dir == '/')
    return std::string(user->pw_dir) + "/.local/state/pagedit";
  return "";
}

RecoveryFile::~RecoveryFile() {
  if (lock_ >= 0) file_system::Close(lock_);
}

// The new pair and the note are named, then the folder is synced once for all three, before the
// pair kept before goes: a power cut or a kill at any moment leaves one pair whole.
bool RecoveryFile::Write(const std::vector<std::uint8_t>& rows, const PageSettings& settings,
                         const std::string& file_name, const std::string& bound_file,
                         std::string& error) {
  const std::string settings_text = SettingsText(settings, file_name);
  if (!path_.empty() && rows == written_rows_ && settings_text == written_settings_ &&
      bound_file == written_bound_file_ && NameStands(path_))
    return true;
  std::string fresh;
  int failure = 0;
  const int lock = KeepNewPair(directory_, rows, settings.Colours,
                               {settings_text, FileLine(bound_file), {}}, fresh, failure);
  if (lock < 0) {
    error = std::strerror(failure != 0 ? failure : EIO);
    return false;
  }
  LeaveKeptNote(directory_, fresh);
  SyncFolderOf(fresh);
  RemoveOwnPair();
  path_ = fresh;
  lock_ = lock;
  written_rows_ = rows;
  written_settings_ = settings_text;
  written_bound_file_ = bound_file;
  PruneOldest(directory_, path_);
  return true;
}

void RecoveryFile::RemoveOwnPair() {
  if (!path_.empty()) RemovePair(path_);
  if (lock_ >= 0) file_system::Close(lock_);
  lock_ = -1;
}

RecoveryFile::Adoption RecoveryFile::Adopt(const std::string& path,
                                           const std::vector<std::uint8_t>& rows,
                                           const PageSettings& settings,
                                           const std::string& file_name,
                                           const std::string& bound_file) {
  const std::string folder = fs::path(path).parent_path().string();
  if (!OneFolder(folder.empty() ? "." : folder, directory_)) return Adoption::OtherFolder;
  const int lock = LockFileOfName(SettingsPath(path));
  if (lock < 0) return Adoption::HeldByAnother;
  if (lock_ >= 0) file_system::Close(lock_);
  path_ = path;
  lock_ = lock;
  written_rows_ = rows;
  written_settings_ = SettingsText(settings, file_name);
  written_bound_file_ = bound_file;
  return Adoption::Adopted;
}

void RecoveryFile::Remove() {
  if (path_.empty()) return;
  TakeBackKeptNote(directory_, path_);
  RemoveOwnPair();
  path_.clear();
  written_rows_.clear();
  written_settings_.clear();
  written_bound_file_.clear();
}

// Colours left without their page: a writer killed between the two names, or while it removed
// its pair. The lock tells a writer still between the names from one that is gone.
void TidyRecoveryDirectory(const std::string& directory) {
  RemoveStaleTemporaries(directory);
  for (const std::string& settings : KeptSettingsPaths(directory)) {
    if (NameStands(PagePathOf(settings))) continue;
    const int lock = LockFileOfName(settings);
    if (lock < 0) continue;
    if (!NameStands(PagePathOf(settings))) file_system::Unlink(settings.c_str());
    file_system::Close(lock);
  }
}

NewestKeptPage NewestRecoveryFile(const std::string& directory) {
  const std::vector<KeptPage> pages = KeptPagesOf(directory);
  NewestKeptPage newest;
  for (auto page = pages.rbegin(); page != pages.rend() && !newest.Path; ++page) {
    const auto kept = ReadKeptSettings(page->Path);
    if (kept && WrittenWith(page->Path, *kept))
      newest.Path = page->Path;
    else
      newest.PassedOver.push_back(page->Path);
  }
  return newest;
}

bool LoadRecoveryFile(EditorState& state, const std::string& path, std::string& bound_file,
                      std::string& error) {
  const auto kept = path.ends_with(PageExtension) ? ReadKeptSettings(path) : std::nullopt;
  if (!kept) {
    error = "not a kept page (its colours and name are missing or damaged)";
    return false;
  }
  if (!WrittenWith(path, *kept) || !LoadScreen(state.screen, path)) {
    error = "a damaged page";
    return false;
  }
  WriteColours(state.screen, kept->Colours);
  state.Documents.FileName = kept->FileName;
  bound_file = kept->BoundFile;
  DrawFrame(state);
  return true;
}

bool TakeKeptNote(const std::string& directory) {
  if (directory.empty() || !StartsWithLine(NotePath(directory), NoteFirstLine)) return false;
  return file_system::Unlink(NotePath(directory).c_str()) == 0;
}

}  // namespace pagedit
