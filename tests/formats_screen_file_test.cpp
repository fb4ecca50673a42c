// The screen file byte for byte: the records the scan writes for pages that pin the format,
// what the loader draws and leaves from bytes in memory, the round trip, and the files that
// must not be lost or half drawn.
#include "formats/screen_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formats/byte_source.h"
#include "host/host_files.h"

#include "documents_files.h"

namespace pagedit {
namespace {

std::vector<RunRecord> Records(const Bytes& file) {
  std::vector<RunRecord> records;
  auto number = [&file](std::size_t offset) {
    return static_cast<std::int16_t>(file[offset] | file[offset + 1] << 8);
  };
  for (std::size_t offset = 2; offset + 8 <= file.size(); offset += 8)
    records.push_back({number(offset), number(offset + 2), number(offset + 4), number(offset + 6)});
  return records;
}

std::vector<RunRecord> OnePerRow(int colour, int end_x) {
  std::vector<RunRecord> records;
  for (int y = 0; y < ScreenHeight; ++y) records.push_back({colour, end_x, y, 0});
  return records;
}

// The same for owner, group and others: a test that runs as nobody keeps root's group.
constexpr auto ReadOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                          std::filesystem::perms::others_read;

bool WritableByThisUser(const char* name) {
  return faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) == 0;
}

// Loaded from bytes in memory, as the fuzzer does.
bool LoadFromMemory(Surface& screen, const Bytes& bytes) {
  MemorySource source(bytes);
  return LoadScreen(screen, source);
}

void Fill(Surface& screen, int colour) {
  screen.setfillstyle(SOLID_FILL, colour);
  screen.bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
}

class ScreenFile : public ::testing::Test {
 protected:
  Bytes SaveAndRead() {
    EXPECT_TRUE(SaveScreen(screen, "page.vrn"));
    return ReadFileBytes("page.vrn");
  }

  void ExpectSamePixels(const Surface& before) {
    for (int y = 0; y < ScreenHeight; ++y)
      ASSERT_EQ(std::memcmp(screen.Row(y), before.Row(y), ScreenWidth), 0) << y;
  }

  ScratchDirectory directory;
  Surface screen;
};

TEST_F(ScreenFile, PagesThatPinTheFormat) {
  struct Case {
    const char* Name;
    int Background;
    std::function<void(Surface&)> Draw;
    std::vector<RunRecord> Expected;
  };
  const std::vector<Case> cases = {
      {"all 0 under 0: the background number alone", 0, [](Surface&) {}, {}},
      // Column 0 is made 0 before the scan; the run rule joins it to the zeros right of it.
      {"all 0 under 7: a full row of 0 for each row", 7, [](Surface&) {}, OnePerRow(0, 639)},
      {"all 7 under 7: column 0 alone for each row", 7, [](Surface& s) { Fill(s, 7); },
       OnePerRow(0, 0)},
      {"colours 4, 4, 9 in a row under 0",
       0,
       [](Surface& s) {
         s.putpixel(100, 50, 4);
         s.putpixel(101, 50, 4);
         s.putpixel(102, 50, 9);
       },
       {{4, 101, 50, 100}, {9, 102, 50, 102}}},
      {"runs at both edges end at 639 and begin at 1 past the cleared column",
       0,
       [](Surface& s) {
         s.setcolor(3);
         s.line(630, 10, 639, 10);
         s.line(0, 11, 5, 11);
       },
       {{3, 639, 10, 630}, {3, 5, 11, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    screen.cleardevice();
    screen.setbkcolor(c.Background);
    c.Draw(screen);
    const Bytes file = SaveAndRead();
    ASSERT_EQ(file.size(), 2 + 8 * c.Expected.size());
    EXPECT_EQ(file[0] | file[1] << 8, c.Background);
    EXPECT_EQ(Records(file), c.Expected);
  }
}

TEST_F(ScreenFile, AfterASaveColumnZeroShowsTheBackgroundNumber) {
  screen.setbkcolor(5);
  screen.setcolor(9);
  screen.line(0, 0, 0, ScreenHeight - 1);
  SaveAndRead();
  for (int y = 0; y < ScreenHeight; ++y) ASSERT_EQ(screen.getpixel(0, y), 5) << y;
  EXPECT_EQ(screen.getcolor(), 0);
}

// The marker beside each record's row is removed by drawing the background number, even where
// the row above had drawn another colour there; odd coordinates go through the clipping.
TEST_F(ScreenFile, WhatTheLoaderDrawsAndLeaves) {
  Fill(screen, 2);
  ASSERT_TRUE(LoadFromMemory(screen, ScreenFileBytes(3, {{5, 10, 20, 0},
                                                         {6, 2, 21, 4},  // start right of end
                                                         {7, 20000, 30, -100},
                                                         {8, 5, -5, 0},
                                                         {9, 3, 479, 3}})));
  EXPECT_EQ(screen.getbkcolor(), 3);
  EXPECT_EQ(screen.getpixel(0, 20), 3);
  EXPECT_EQ(screen.getpixel(1, 20), 5);
  EXPECT_EQ(screen.getpixel(10, 20), 5);
  EXPECT_EQ(screen.getpixel(11, 20), 2);
  for (int x : {2, 3, 4}) EXPECT_EQ(screen.getpixel(x, 21), 6) << x;
  EXPECT_EQ(screen.getpixel(5, 21), 2);
  EXPECT_EQ(screen.getpixel(0, 30), 7);
  EXPECT_EQ(screen.getpixel(639, 30), 7);
  EXPECT_EQ(screen.getpixel(0, 29), 3);
  EXPECT_EQ(screen.getpixel(0, 478), 3);
  EXPECT_EQ(screen.getpixel(3, 479), 9);
  // Nothing else changed: background areas of a file are not drawn.
  EXPECT_EQ(screen.getpixel(100, 100), 2);
  EXPECT_EQ(screen.getpixel(0, 0), 2);
  EXPECT_EQ(screen.getcolor(), 9);
}

// Runs in any order and at any place, as a file may hold them, over more than one piece: each
// record leaves what setcolor, its pixels one by one and the marker's removal would, the rows it
// reaches counted as changed, and the drawing colour of the last.
TEST_F(ScreenFile, RecordsDrawAsEachPixelAndMarkerWould) {
  std::mt19937 random(20261225);
  const auto any = [&random](int low, int high) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
  };
  const auto add_runs = [&](std::vector<RunRecord>& records, int y, int count, int widest_start) {
    for (; count > 0; --count) {
      const bool far = any(0, 99) == 0;
      records.push_back({any(-32768, 32767), far ? any(-32768, 32767) : any(-3, ScreenWidth + 2), y,
                         far ? any(-32768, 32767) : any(-3, widest_start)});
    }
  };
  // Several runs on one row, as a scan writes them, then any row; last a walk up and down the
  // rows no run before reaches, of runs from the left edge, where what a marker leaves at x = 0
  // is seldom drawn over later.
  std::vector<RunRecord> records;
  constexpr int WalkTop = 400;
  while (records.size() < 40000)
    add_runs(records, any(0, 9) == 0 ? any(-32768, 32767) : any(-2, WalkTop - 2), any(1, 4),
             ScreenWidth + 2);
  for (int y = WalkTop, step = 0; step < 300;
       ++step, y = std::clamp(y + any(-2, 2), WalkTop, ScreenHeight))
    add_runs(records, y, any(1, 2), 3);
  constexpr int Background = 6;
  Fill(screen, 2);
  Surface expected = screen;
  std::array<bool, ScreenHeight> changed{};
  for (const RunRecord& record : records) {
    const int first = std::max(std::min(record.EndX, record.StartX), -1),
              last = std::min(std::max(record.EndX, record.StartX), ScreenWidth);
    for (int x = first; x <= last; ++x) expected.putpixel(x, record.Y, record.Colour);
    expected.putpixel(0, record.Y - 1, Background);
    for (int row : {record.Y, record.Y - 1})
      if (row >= 0 && row < ScreenHeight) changed[row] = true;
  }
  screen.ForgetTouches();
  ASSERT_TRUE(LoadFromMemory(screen, ScreenFileBytes(Background, records)));
  ExpectSamePixels(expected);
  EXPECT_EQ(screen.getcolor(), ColourAsDrawn(records.back().Colour));
  for (int y = 0; y < ScreenHeight; ++y) EXPECT_EQ(screen.RowTouched(y), changed[y]) << y;
}

// Records need not come in the scan's order: one of the row above that reaches column 0, between
// two of a row, is covered by the marker of the second again.
TEST_F(ScreenFile, EachRecordTakesTheMarkerOffTheRowAboveItsOwn) {
  Fill(screen, 2);
  // Row 101, row 100 from column 0, row 101 twice more; then row 200 from column 0.
  const std::vector<RunRecord> records = {
      {4, 50, 101, 40}, {5, 9, 100, 0}, {6, 60, 101, 55}, {7, 70, 101, 65}, {8, 9, 200, 0}};
  ASSERT_TRUE(LoadFromMemory(screen, ScreenFileBytes(3, records)));
  const struct {
    int X, Y, Colour;
  } pixels[] = {{0, 100, 3}, {1, 100, 5}, {0, 99, 3}, {0, 200, 8}, {0, 199, 3}, {0, 101, 2}};
  for (const auto& pixel : pixels)
    EXPECT_EQ(screen.getpixel(pixel.X, pixel.Y), pixel.Colour) << pixel.X << ", " << pixel.Y;
}

TEST_F(ScreenFile, AFileOfTheBackgroundNumberAloneSetsItAndDrawsNothing) {
  Fill(screen, 2);
  screen.setcolor(11);
  const Surface before = screen;
  ASSERT_TRUE(LoadFromMemory(screen, ScreenFileBytes(6, {})));
  EXPECT_EQ(screen.getbkcolor(), 6);
  EXPECT_EQ(screen.getcolor(), 11);
  ExpectSamePixels(before);
}

// Any page comes back over a screen cleared to the background number, pixel for pixel but for
// column 0, and over cleardevice it shows the same colours.
TEST_F(ScreenFile, RoundTripForEveryBackgroundNumber) {
  std::mt19937 random(20260101);
  for (int background = 0; background < 16; ++background) {
    SCOPED_TRACE(background);
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth;) {
        const int colour = static_cast<int>(random() % 16),
                  length = 1 + static_cast<int>(random() % 6);
        for (int end = std::min(x + length, ScreenWidth); x < end; ++x)
          screen.putpixel(x, y, colour);
      }
    screen.setbkcolor(background);
    SaveAndRead();
    const Surface saved = screen;
    for (bool cleared_to_background : {true, false}) {
      if (cleared_to_background)
        Fill(screen, background);
      else
        screen.cleardevice();
      screen.setbkcolor((background + 5) % 16);
      ASSERT_TRUE(LoadScreen(screen, "page.vrn"));
      EXPECT_EQ(screen.getbkcolor(), background);
      for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 1; x < ScreenWidth; ++x) {
          const int found = screen.getpixel(x, y), wanted = saved.getpixel(x, y);
          // Over cleardevice a pixel of the background number comes back as 0, which shows its
          // colour.
          const bool shown_alike = !cleared_to_background && found == 0 && wanted == background;
          ASSERT_TRUE(found == wanted || shown_alike)
              << x << "," << y << ": " << found << " for " << wanted;
        }
    }
  }
}

// Refused before anything is drawn: the screen and the background number stay. So are names
// that open no plain file.
TEST_F(ScreenFile, DamagedFilesDrawNothing) {
  const Bytes good = ScreenFileBytes(3, {{5, 600, 100, 10}, {6, 600, 101, 10}});
  struct Case {
    const char* Name;
    Bytes File;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"half the background number", {3}},
      {"ends in the first record", Bytes(good.begin(), good.begin() + 9)},
      {"ends in the second record", Bytes(good.begin(), good.end() - 1)},
      {"more records than any page closes",
       [&good] {
         Bytes longer = good;
         longer.resize(2 + 8 * ((std::size_t{1} << 21) + 1));
         return longer;
       }()},
  };
  std::filesystem::create_directory("directory.vrn");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fill(screen, 2);
    screen.setbkcolor(4);
    const Surface before = screen;
    EXPECT_FALSE(LoadFromMemory(screen, c.File));
    EXPECT_EQ(screen.getbkcolor(), 4);
    ExpectSamePixels(before);
  }
  Fill(screen, 2);
  screen.setbkcolor(4);
  const Surface before = screen;
  for (const char* name : {"directory.vrn", "missing.vrn"}) {
    EXPECT_FALSE(LoadScreen(screen, name)) << name;
    EXPECT_EQ(screen.getbkcolor(), 4);
    ExpectSamePixels(before);
  }
}

// The file is measured when it is opened and read a piece at a time; one that loses its end
// while it is read fails there, and the records drawn before the cut are taken off again. The
// background number is the page's too: it stays as it was, also when the one piece is cut.
TEST_F(ScreenFile, AFileCutShortWhileItIsReadLeavesThePageAsItWas) {
  const struct {
    int Records, Kept;
  } cuts[] = {
      {100000, 80000},  // a few pieces in
      {100000, 100},    // in the first of several pieces
      {1000, 500},      // in the only piece
  };
  for (const auto& cut : cuts) {
    SCOPED_TRACE(testing::Message() << cut.Kept << " of " << cut.Records);
    std::vector<RunRecord> records;
    for (int index = 0; index < cut.Records; ++index)
      records.push_back(index < cut.Kept ? RunRecord{5, 639, index % ScreenHeight, 600}
                                         : RunRecord{9, 200, index % ScreenHeight, 100});
    WriteFileBytes("cut.vrn", ScreenFileBytes(3, records));
    FileSource source("cut.vrn");
    std::filesystem::resize_file("cut.vrn", 2 + 8 * cut.Kept);
    const std::optional<ScreenFileHeader> header = ParseScreenFile(source);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->RecordCount, static_cast<std::uint64_t>(cut.Records));
    Fill(screen, 2);
    screen.setbkcolor(7);
    const Surface before = screen;
    EXPECT_FALSE(DrawScreenFile(screen, source, *header));
    EXPECT_EQ(screen.getbkcolor(), 7);
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x : {150, 600, 639})
        ASSERT_EQ(screen.getpixel(x, y), before.getpixel(x, y)) << x << ", " << y;
  }
}

TEST_F(ScreenFile, AReadOnlyFileLoads) {
  WriteFileBytes("kept.vrn", ScreenFileBytes(3, {{5, 10, 20, 1}}));
  std::filesystem::permissions(directory.Path(), std::filesystem::perms::all);
  std::filesystem::permissions("kept.vrn", ReadOnly);
  UnprivilegedUser user;
  EXPECT_TRUE(LoadScreen(screen, "kept.vrn"));
  EXPECT_EQ(screen.getpixel(5, 20), 5);
}

// The names are the host's bytes: UTF-8 that code page 437 cannot spell, and bytes that are
// no UTF-8 at all.
TEST_F(ScreenFile, TheNameOnDiskIsTheHostNameGiven) {
  std::filesystem::create_directory(u8"Документы");
  for (const std::string name :
       {"\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B/page.vrn",
        "\xE6\x97\xA5\xE6\x9C\xAC.vrn", "k\xE9pek.vrn"}) {
    screen.putpixel(10, 10, 4);
    ASSERT_TRUE(SaveScreen(screen, name)) << name;
    EXPECT_TRUE(std::filesystem::exists(name)) << name;
    screen.cleardevice();
    ASSERT_TRUE(LoadScreen(screen, name)) << name;
    EXPECT_EQ(screen.getpixel(10, 10), 4) << name;
  }
}

// A save that fails leaves the earlier file exactly as it was, and no stray file beside it.
class FailedSave : public ScreenFile {
 protected:
  const Bytes old_page = ScreenFileBytes(3, {{5, 10, 20, 1}});

  void SetUp() override {
    WriteFileBytes("keep.vrn", old_page);
    screen.putpixel(100, 100, 9);
  }

  void ExpectOldFileAlone() {
    EXPECT_EQ(ReadFileBytes("keep.vrn"), old_page);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory.Path()))
      files += std::filesystem::is_regular_file(entry.symlink_status());
    EXPECT_EQ(files, 1);
  }
};

TEST_F(FailedSave, NamesNoFileCanHave) {
  EXPECT_FALSE(SaveScreen(screen, std::string_view("keep\0.vrn", 9)));
  EXPECT_FALSE(SaveScreen(screen, ""));
  EXPECT_FALSE(SaveScreen(screen, "missing/keep.vrn"));
  std::filesystem::create_directory("directory.vrn");
  EXPECT_FALSE(SaveScreen(screen, "directory.vrn"));
  EXPECT_TRUE(std::filesystem::is_empty("directory.vrn"));
  ExpectOldFileAlone();
  EXPECT_EQ(screen.getpixel(100, 100), 9);
}

TEST_F(FailedSave, IntoAReadOnlyDirectory) {
  std::filesystem::permissions("keep.vrn", std::filesystem::perms::all);
  std::filesystem::permissions(directory.Path(), ReadOnly | std::filesystem::perms::owner_exec |
                                                     std::filesystem::perms::group_exec |
                                                     std::filesystem::perms::others_exec);
  bool saved = false;
  {
    UnprivilegedUser user;
    if (WritableByThisUser(".")) GTEST_SKIP() << "this user writes into read-only directories";
    saved = SaveScreen(screen, "keep.vrn");
  }
  EXPECT_FALSE(saved);
  ExpectOldFileAlone();
}

TEST_F(FailedSave, OverAReadOnlyFile) {
  std::filesystem::permissions(directory.Path(), std::filesystem::perms::all);
  std::filesystem::permissions("keep.vrn", ReadOnly);
  bool saved = false;
  {
    UnprivilegedUser user;
    if (WritableByThisUser("keep.vrn")) GTEST_SKIP() << "this user writes into read-only files";
    saved = SaveScreen(screen, "keep.vrn");
  }
  EXPECT_FALSE(saved);
  ExpectOldFileAlone();
}

// A file size limit fails the write half way, as a full disk does. The limit's signal, whose
// default is to end the program, is left at that default: the save must survive it.
TEST_F(FailedSave, WhenAWriteFails) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) screen.putpixel(x, y, (x + y) % 2 + 1);
  const FileSizeLimit limit(100'000, SIG_DFL);
  const bool saved = SaveScreen(screen, "keep.vrn");
  EXPECT_EQ(signal(SIGXFSZ, SIG_DFL), SIG_DFL) << "the save left the signal changed";
  EXPECT_FALSE(saved);
  ExpectOldFileAlone();
}

// Only a plain file is replaced. A pipe, a device, a link to either, a link to itself and a
// chain of links longer than the system follows are refused and stay exactly what they were.
TEST_F(FailedSave, OverWhatIsNoPlainFile) {
  ASSERT_EQ(mkfifo("pipe.vrn", 0600), 0);
  std::filesystem::create_symlink("pipe.vrn", "to_pipe.vrn");
  std::filesystem::create_symlink("self.vrn", "self.vrn");
  std::vector<std::string> names = {"pipe.vrn", "to_pipe.vrn", "self.vrn"};
  // A device of our own, so that a fault replaces it and not the system's /dev/zero.
  const bool device = mknod("zero.vrn", S_IFCHR | 0666, makedev(1, 5)) == 0;
  if (device) {
    std::filesystem::create_symlink("zero.vrn", "to_zero.vrn");
    names.insert(names.end(), {"zero.vrn", "to_zero.vrn"});
  }
  std::vector<std::string> chain = {"keep.vrn"};
  for (int link = 0; link < 60; ++link) {
    chain.push_back("chain" + std::to_string(link));
    std::filesystem::create_symlink(chain[chain.size() - 2], chain.back());
  }
  names.push_back(chain.back());
  for (const std::string& name : names) EXPECT_FALSE(SaveScreen(screen, name)) << name;
  EXPECT_TRUE(std::filesystem::is_fifo("pipe.vrn"));
  EXPECT_EQ(std::filesystem::read_symlink("to_pipe.vrn"), "pipe.vrn");
  EXPECT_EQ(std::filesystem::read_symlink("self.vrn"), "self.vrn");
  if (device) {
    EXPECT_TRUE(std::filesystem::is_character_file("zero.vrn"));
    EXPECT_EQ(std::filesystem::read_symlink("to_zero.vrn"), "zero.vrn");
  }
  for (std::size_t link = 1; link < chain.size(); ++link)
    EXPECT_EQ(std::filesystem::read_symlink(chain[link]), chain[link - 1]) << chain[link];
  ExpectOldFileAlone();
  if (!device) GTEST_SKIP() << "no device node can be made here; the rest passed";
}

// A signal that ends the program in the middle of a save removes the temporary file first, and
// ends the program as it would have; one that the program ignores leaves the save to finish.
TEST_F(FailedSave, ASignalDuringTheSaveLeavesNoTemporaryFile) {
  const auto write_seven = [](ReplacementFile& file) {
    std::uint8_t* bytes = ReserveBytes(file, 2);
    bytes[0] = 7;
    bytes[1] = 0;
  };
  const auto interrupted_save = [&write_seven](int signal_number) {
    auto file = std::make_unique<ReplacementFile>();
    BeginReplacement(*file, "keep.vrn");
    write_seven(*file);
    FlushReplacement(*file);
    raise(signal_number);
  };
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    EXPECT_EXIT(interrupted_save(signal_number), testing::KilledBySignal(signal_number), "");
    ExpectOldFileAlone();
  }
  const auto previous_handler = signal(SIGHUP, SIG_IGN);
  auto file = std::make_unique<ReplacementFile>();
  BeginReplacement(*file, "keep.vrn");
  raise(SIGHUP);
  write_seven(*file);
  EXPECT_TRUE(FinishReplacement(*file));
  EXPECT_EQ(signal(SIGHUP, previous_handler), SIG_IGN);
  EXPECT_EQ(ReadFileBytes("keep.vrn"), ScreenFileBytes(7, {}));
}

// What no handler can clean up (kill -9 in the middle of a save) the next save into the folder
// does once the writer is gone. The temporary file of a save still going on stays, and so do
// files that only look like temporary files.
TEST_F(FailedSave, TheNextSaveRemovesWhatKilledWritersLeft) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  std::vector<pid_t> writers;
  for (int writer = 0; writer < 3; ++writer) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto file = std::make_unique<ReplacementFile>();
      BeginReplacement(*file, "keep.vrn");
      ReserveBytes(*file, 2)[0] = 7;
      FlushReplacement(*file);
      if (write(ready[1], "w", 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    writers.push_back(child);
  }
  const auto end_writer = [&](std::size_t writer) {
    kill(writers[writer], SIGKILL);
    waitpid(writers[writer], nullptr, 0);
  };
  end_writer(0);
  end_writer(1);
  const Bytes users_file(5, 'u');
  for (const char* name : {".pagedit-backupAB", ".pagedit-Ab12Cd", ".pagedit-notes"})
    WriteFileBytes(name, users_file);
  const auto temporaries = [] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      count += entry.path().filename().string().starts_with(".pagedit-") &&
               ReadFileBytes(entry.path()) != Bytes(5, 'u');
    return count;
  };
  EXPECT_EQ(temporaries(), 3);
  EXPECT_TRUE(SaveScreen(screen, "other.vrn"));
  EXPECT_EQ(temporaries(), 1) << "the live writer's file stays, the killed ones' go";
  end_writer(2);
  EXPECT_TRUE(SaveScreen(screen, "other.vrn"));
  EXPECT_EQ(temporaries(), 0);
  for (const char* name : {".pagedit-backupAB", ".pagedit-Ab12Cd", ".pagedit-notes"})
    EXPECT_EQ(ReadFileBytes(name), users_file) << name;
  EXPECT_EQ(ReadFileBytes("keep.vrn"), old_page);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(ScreenFile, ASaveReplacesAnEarlierFileAndKeepsItsPermissions) {
  WriteFileBytes("page.vrn", Bytes(1000, 1));
  std::filesystem::permissions("page.vrn", std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_read);
  screen.setbkcolor(0);
  EXPECT_EQ(SaveAndRead(), ScreenFileBytes(0, {}));
  struct stat status {};
  ASSERT_EQ(stat("page.vrn", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// A page kept under a link is saved through it: the link stays, the file it names changes.
TEST_F(ScreenFile, ASaveThroughALinkKeepsTheLink) {
  std::filesystem::create_directory("pages");
  WriteFileBytes("pages/real.vrn", Bytes(1000, 1));
  std::filesystem::create_symlink("pages/real.vrn", "page.vrn");
  screen.setbkcolor(0);
  EXPECT_EQ(SaveAndRead(), ScreenFileBytes(0, {}));
  EXPECT_TRUE(std::filesystem::is_symlink("page.vrn"));
  EXPECT_EQ(ReadFileBytes("pages/real.vrn"), ScreenFileBytes(0, {}));
}

// Two writers that finish together never take one name: the claim is one step, so the second
// finds the name in use, keeps its file and takes the next. A name that something took after
// the writers began (a file, a link to nothing) is never written over or through.
TEST_F(ScreenFile, ANewFileTakesOnlyANameThatNothingHas) {
  std::vector<std::unique_ptr<ReplacementFile>> writers;
  for (const int background : {1, 2}) {
    writers.push_back(std::make_unique<ReplacementFile>());
    BeginNewFile(*writers.back(), "page.vrn");
    screen.setbkcolor(background);
    WriteScreen(screen, *writers.back());
    ASSERT_TRUE(CompleteReplacement(*writers.back()));
  }
  WriteFileBytes("late.vrn", Bytes{9});
  std::filesystem::create_symlink("nowhere.vrn", "dangling.vrn");
  EXPECT_EQ(ClaimFreeName(*writers[0], "page.vrn"), NameClaim::Taken);
  for (const char* name : {"page.vrn", "late.vrn", "dangling.vrn"})
    EXPECT_EQ(ClaimFreeName(*writers[1], name), NameClaim::InUse) << name;
  EXPECT_EQ(ClaimFreeName(*writers[1], "page-2.vrn"), NameClaim::Taken);
  EXPECT_EQ(ReadFileBytes("page.vrn").at(0), 1);
  EXPECT_EQ(ReadFileBytes("page-2.vrn").at(0), 2);
  EXPECT_EQ(ReadFileBytes("late.vrn"), Bytes{9});
  EXPECT_FALSE(std::filesystem::exists("nowhere.vrn"));
  std::size_t entries = 0;  // and no temporary file
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++entries;
  EXPECT_EQ(entries, 4u);
}

}  // namespace
}  // namespace pagedit
