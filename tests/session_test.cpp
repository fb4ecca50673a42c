// The rules under the undo steps and the kept pages: the row packing, a signal that ends the
// program keeping its page, and kept pages that are refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "loop/state_listing.h"
#include "platform/script/script_device.h"
#include "session/editing_session.h"
#include "session/recovery_files.h"
#include "session/row_codec.h"

namespace pagedit {
namespace {
namespace fs = std::filesystem;

std::vector<std::uint8_t> RunOf(std::size_t length, std::uint8_t colour) { return std::vector<std::uint8_t>(length, colour); }

TEST(RowPacking, GivesBackWhatItPackedInNoMoreBytes) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> noise(ScreenWidth * 8);
  for (auto& pixel : noise) pixel = static_cast<std::uint8_t>(random() % 16);
  std::vector<std::uint8_t> mixed = RunOf(20, 3);
  mixed.insert(mixed.end(), 70000, 0);  // a run longer than one long run holds
  mixed.push_back(15);
  const struct {
    const char* Name;
    std::vector<std::uint8_t> Pixels;
    std::size_t MostBytes;
  } cases[] = {
      {"nothing", {}, 0},
      {"one pixel", {9}, 1},
      {"a short run", RunOf(15, 4), 1},
      {"a long run", RunOf(16, 4), 3},
      {"a page of one colour", RunOf(ScreenWidth * ScreenHeight, 7), 3 * 5},
      {"noise", noise, noise.size()},
      {"runs of every length", mixed, 10},
  };
  for (const auto& packing : cases) {
    SCOPED_TRACE(packing.Name);
    const auto packed = PackRows(packing.Pixels);
    EXPECT_LE(packed.size(), packing.MostBytes);
    std::vector<std::uint8_t> unpacked(packing.Pixels.size(), 99);
    ASSERT_TRUE(UnpackRows(packed, unpacked));
    EXPECT_EQ(unpacked, packing.Pixels);
  }
}

TEST(RowPacking, RefusesBytesThatDoNotFill) {
  std::vector<std::uint8_t> out(10);
  const std::vector<std::vector<std::uint8_t>> damaged = {{0x15}, {0x1F}, {0x10, 0x20}, {0x10, 11, 0}, {0x1A, 0x11}};
  for (const auto& bytes : damaged) EXPECT_FALSE(UnpackRows(bytes, out));
}

class KeptPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("pagedit-kept-test-" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

// SIGTERM while the page has changes: the program ends with 128 + 15 at its next wait, the page
// kept. The signal is raised from the script's state command, in the middle of the run.
TEST_F(KeptPageTest, SigtermKeepsThePage) {
  std::string error;
  auto script = ParseScript("passes 1\ntext AH\npasses 3\nstate -\npasses 5\n", "sigterm", error);
  ASSERT_TRUE(script) << error;
  Surface screen;
  ScriptDevice device(screen, std::move(*script));
  EditorState state(screen, device);
  SessionOptions kept_in_folder;
  kept_in_folder.RecoveryDirectory = (folder_ / "kept").string();
  EditingSession session(state, kept_in_folder);
  device.SetStateSource([&state] {
    raise(SIGTERM);
    return ListStateVariables(state);
  });
  StartupOptions options;
  options.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = RunEditingSession(session, options);
  testing::internal::GetCapturedStdout();
  const std::string said = testing::internal::GetCapturedStderr();
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) signal(signal_number, SIG_DFL);
  EXPECT_EQ(code, 128 + SIGTERM);
  EXPECT_NE(said.find("the unsaved page is kept in"), std::string::npos) << said;
  const auto kept = NewestRecoveryFile((folder_ / "kept").string());
  ASSERT_TRUE(kept);
  Surface reopened;
  ScriptDevice idle(reopened, Script{});
  EditorState again(reopened, idle);
  ASSERT_TRUE(LoadRecoveryFile(again, *kept, error)) << error;
  EXPECT_EQ(reopened.getpixel(15, 33), 12);  // the A's top
}

// A kept page whose colours or screen file are damaged is refused, and nothing is drawn.
TEST_F(KeptPageTest, DamagedKeptPagesAreRefused) {
  const std::string good_colours = [] {
    std::string text = "pagedit kept page\nname 6f6c64616c\nbackground 7\npalette";
    for (int entry = 0; entry < 16; ++entry) {
      text += ' ';
      text += std::to_string(entry);
    }
    text += "\nhardware";
    for (int number = 0; number < 3 * HardwareColourCount; ++number) text += " 1";
    return text + "\n";
  }();
  const std::string good_page("\x07\x00\x0E\x00\x2C\x01\xC8\x00\xC8\x00", 10);
  const struct {
    const char* Name;
    std::string Colours, Page;
    bool Opens;
  } cases[] = {
      {"whole", good_colours, good_page, true},
      {"no colours beside it", "", good_page, false},
      {"another first line", [&] {
         std::string text = good_colours;
         text.replace(0, 17, "pagedit");
         return text;
       }(), good_page, false},
      {"a palette entry too large", [&] {
         std::string text = good_colours;
         text.replace(text.find("palette 0"), 9, "palette 999");
         return text;
       }(), good_page, false},
      {"a name longer than NAME: holds", [&] {
         std::string text = good_colours;
         text.replace(text.find("6f6c64616c"), 10, std::string(42, '6'));
         return text;
       }(), good_page, false},
      {"a cut-off screen file", good_colours, good_page.substr(0, 7), false},
  };
  for (const auto& kept : cases) {
    SCOPED_TRACE(kept.Name);
    const fs::path page = folder_ / "pagedit-1.vrn";
    std::ofstream(page, std::ios::binary) << kept.Page;
    fs::remove(folder_ / "pagedit-1.vrn.colours");
    if (!kept.Colours.empty()) std::ofstream(folder_ / "pagedit-1.vrn.colours", std::ios::binary) << kept.Colours;
    Surface screen;
    screen.initgraph();
    ScriptDevice idle(screen, Script{});
    EditorState state(screen, idle);
    std::string error;
    EXPECT_EQ(LoadRecoveryFile(state, page.string(), error), kept.Opens) << error;
    EXPECT_EQ(screen.getpixel(250, 200), kept.Opens ? 14 : 0);
    EXPECT_EQ(state.FileName, kept.Opens ? "oldal" : "");
  }
}

// The page named to --recover is shown escaped in the line that refuses it: a name from outside
// never reaches the terminal as commands.
TEST_F(KeptPageTest, ARefusedNameIsShownEscaped) {
  Surface screen;
  ScriptDevice device(screen, Script{});
  EditorState state(screen, device);
  SessionOptions options;
  options.RecoveryDirectory = folder_.string();
  options.Recover = (folder_ / "\x1b]0;owned\x07.vrn").string();
  EditingSession session(state, options);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(session.Begin());
  const std::string said = testing::internal::GetCapturedStderr();
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) signal(signal_number, SIG_DFL);
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  EXPECT_EQ(said.rfind("pagedit: " + folder_.string() + "/\\e]0;owned\\x07.vrn: ", 0), 0u) << said;
}

}  // namespace
}  // namespace pagedit
