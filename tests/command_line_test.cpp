/*
 * Checks how argument lists turn into a mode with its files, pages and options, or into a refusal
 * with a one-line reason. Each list goes through a helper that supplies the program name and
 * returns the parser's optional result; the reason comes back through a string the caller owns.
 * Accepted lists are compared field by field, refused ones by the exact text of the message. One
 * test stands apart and compares the version text with the changelog on disk.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>
#include <vector>

namespace pagedit {
namespace {

// The list is taken by value, so inserting the program name as word 0 leaves the caller's table of
// cases unchanged. No null pointer follows the last word, so the parser has to go by the count:
// {"--help"} arrives as a count of 2.
std::optional<CommandLine> Parse(std::vector<const char*> words, std::string& error) {
  words.insert(words.begin(), "pagedit");
  return ParseCommandLine(static_cast<int>(words.size()), words.data(), error);
}

TEST(CommandLine, TakesEachMode) {
  std::string error;
  EXPECT_EQ(Parse({}, error)->Mode, ProgramMode::Window);
  EXPECT_EQ(Parse({"--help"}, error)->Mode, ProgramMode::Help);
  EXPECT_EQ(Parse({"--version"}, error)->Mode, ProgramMode::Version);
  // A lone dash is accepted as the file name and handed on as it stands, not refused as an unknown
  // option.
  const auto script = Parse({"--script", "-"}, error);
  EXPECT_EQ(script->Mode, ProgramMode::Script);
  EXPECT_EQ(script->File, "-");
  EXPECT_EQ(Parse({"--record", "s.script"}, error)->Mode, ProgramMode::Record);
  // Pages and options may be mixed: b.rpg comes after --frame, which takes no value, and still
  // joins a.vrn as the second page.
  const auto render = Parse(
      {"--render", "a.vrn", "--frame", "b.rpg", "--out", "pictures", "--palette", "p.bmp"}, error);
  ASSERT_TRUE(render) << error;
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the comma
  // inside the braces.
  EXPECT_EQ(render->Render.Pages, (std::vector<std::string>{"a.vrn", "b.rpg"}));
  EXPECT_EQ(render->Render.OutputDirectory, "pictures");
  EXPECT_EQ(render->Render.PaletteFile, "p.bmp");
  EXPECT_TRUE(render->Render.WithFrame);
  EXPECT_FALSE(render->Render.Force);
  EXPECT_TRUE(Parse({"--render", "a.vrn", "--force"}, error)->Render.Force);
}

TEST(CommandLine, TakesTheKeptPageOptions) {
  std::string error;
  const auto script = Parse({"--script", "s.script", "--recovery-dir", "kept", "--recover"}, error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->Mode, ProgramMode::Script);
  EXPECT_EQ(script->RecoveryDirectory, "kept");
  // With no name after it, --recover yields a present but empty string, which differs from the
  // absent value when the option isn't given at all.
  EXPECT_EQ(script->Recover, std::optional<std::string>(""));
  const auto window = Parse({"--recover", "kept/page.vrn"}, error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->Mode, ProgramMode::Window);
  EXPECT_EQ(window->Recover, std::optional<std::string>("kept/page.vrn"));
  EXPECT_FALSE(Parse({"--record", "r.script"}, error)->Recover);
}

// The page is a name, never an option: after --, a name starting with - is a page too.
TEST(CommandLine, TakesThePageToOpen) {
  // Each case holds the words, the expected mode and the expected page. A bare -- leaves the page
  // empty, and bytes that are not valid UTF-8 must come through unchanged.
  const std::vector<std::tuple<std::vector<const char*>, ProgramMode, std::string>> cases = {
      {{"letter.vrn"}, ProgramMode::Window, "letter.vrn"},
      {{"--", "-odd.vrn"}, ProgramMode::Window, "-odd.vrn"},
      {{"--", "--help"}, ProgramMode::Window, "--help"},
      {{"-"}, ProgramMode::Window, "-"},
      {{"--"}, ProgramMode::Window, ""},
      {{"--recovery-dir", "kept", "pages/\xff\x01.rpg"}, ProgramMode::Window, "pages/\xff\x01.rpg"},
      {{"--script", "s.script", "letter.vrn"}, ProgramMode::Script, "letter.vrn"},
      {{"--record", "r.script", "--", "--recover"}, ProgramMode::Record, "--recover"},
  };
  for (const auto& [words, mode, page] : cases) {
    std::string error;
    const auto line = Parse(words, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->Mode, mode);
    EXPECT_EQ(line->Page, page);
    // Matters most for the last case, where --recover stands after -- and must be taken as the
    // page without also switching recovery on.
    EXPECT_FALSE(line->Recover);
  }
}

TEST(CommandLine, TakesTheThumbnailersWords) {
  std::string error;
  const auto render = Parse(
      {"--render", "--force", "--size", "256", "--to", "/tmp/t.png", "--", "-page.vrn"}, error);
  ASSERT_TRUE(render) << error;
  EXPECT_TRUE(render->Render.Force);
  EXPECT_EQ(render->Render.Size, 256);
  EXPECT_EQ(render->Render.PictureFile, "/tmp/t.png");
  EXPECT_EQ(render->Render.Pages, (std::vector<std::string>{"-page.vrn"}));
}

// The version the program tells is the newest the changelog lists, and the licence is named.
TEST(CommandLine, VersionIsTheChangelogsNewest) {
  std::ifstream changelog(std::string(PAGEDIT_ASSETS_DIR) + "/../CHANGELOG.md");
  std::string line;
  // Stops at the first second-level heading, which is the newest version as long as new entries
  // are added at the top. If the file can't be opened, the line stays empty and the assertion
  // below fails.
  while (std::getline(changelog, line) && !line.starts_with("## ")) {
  }
  ASSERT_TRUE(line.starts_with("## ")) << "no version in the changelog";
  const std::string text = VersionText();
  // Dropping the three characters "## " leaves the rest of the heading, all of which must match:
  // "## 1.2" would require the first line "pagedit 1.2".
  EXPECT_EQ(text.substr(0, text.find('\n')), "pagedit " + line.substr(3));
  EXPECT_NE(text.find("Licence: MIT"), std::string::npos);
}

TEST(CommandLine, RefusesWithOneLine) {
  // Several cases sit on a boundary. Only the first -- ends the options, so a second one counts as
  // a surplus page. An option is not swallowed as the missing value of the one before it, as in
  // --script --recover. Sizes 0 and 5121 lie just outside the range, the twenty-digit number
  // exceeds 64 bits and must not wrap into it, and 12px shows that digits followed by other
  // characters are refused.
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"-odd.vrn"}, "unknown option -odd.vrn"},
      {{"a.vrn", "b.vrn"}, "unexpected argument b.vrn (one page at a time)"},
      {{"--", "a.vrn", "--", "b.vrn"}, "unexpected argument -- (one page at a time)"},
      {{"pages/.."}, "pages/.. names a folder, not a page"},
      {{"pages/"}, "pages/ names a folder, not a page"},
      {{"--script"}, "--script takes one file name"},
      {{"--record", "a", "b", "c"}, "unexpected argument c (one page at a time)"},
      {{"--script", "--recover"}, "--script takes one file name"},
      {{"--script", "a", "--recovery-dir"}, "--recovery-dir takes a folder"},
      {{"--recover", "a", "b"}, "--recover opens a kept page; no other page can be opened with it"},
      {{"page.vrn", "--recover"},
       "--recover opens a kept page; no other page can be opened with it"},
      {{"--recover", "--frame"}, "unknown option --frame"},
      {{"--help", "me"}, "--help takes no argument"},
      {{"--version", "--help"}, "--version takes no argument"},
      {{"--render"}, "--render takes at least one page"},
      {{"--render", "a.vrn", "--out"}, "--out takes a value"},
      {{"--render", "a.vrn", "--colour"}, "unknown option --colour"},
      {{"--render", "a.vrn", "--size", "0"}, "--size takes a number of pixels from 1 to 5120"},
      {{"--render", "a.vrn", "--size", "5121"}, "--size takes a number of pixels from 1 to 5120"},
      {{"--render", "a.vrn", "--size", "99999999999999999999"},
       "--size takes a number of pixels from 1 to 5120"},
      {{"--render", "a.vrn", "--size", "12px"}, "--size takes a number of pixels from 1 to 5120"},
      {{"--render", "a.vrn", "b.vrn", "--to", "t.png"}, "--to takes the picture of one page"},
      {{"--render", "a.vrn", "--to", "t.png", "--out", "d"},
       "--to and --out cannot be given together"},
  };
  for (const auto& [words, reason] : cases) {
    std::string error;
    EXPECT_FALSE(Parse(words, error));
    EXPECT_EQ(error, reason);
  }
}

TEST(CommandLine, TakesTextPages) {
  std::string error;
  const auto text = Parse({"--text", "a.vrn", "b.rpg"}, error);
  ASSERT_TRUE(text) << error;
  EXPECT_EQ(text->Mode, ProgramMode::Text);
  // Text pages have a list of their own, apart from the one --render fills, and keep the order
  // given.
  EXPECT_EQ(text->TextPages, (std::vector<std::string>{"a.vrn", "b.rpg"}));
  EXPECT_FALSE(Parse({"--text"}, error));
  EXPECT_EQ(error, "--text takes at least one page");
  // The same string is reused, so each refusal must replace the previous reason, not append to it.
  // --frame is known after --render but not here.
  EXPECT_FALSE(Parse({"--text", "a.vrn", "--frame"}, error));
  EXPECT_EQ(error, "unknown option --frame");
  // It writes no file, so there is none to replace.
  EXPECT_FALSE(Parse({"--text", "a.vrn", "--force"}, error));
  EXPECT_EQ(error, "unknown option --force");
}

}  // namespace
}  // namespace pagedit
