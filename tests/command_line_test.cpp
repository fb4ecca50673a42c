#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace pagedit {
namespace {

std::optional<CommandLine> Parse(std::vector<const char*> words, std::string& error) {
  words.insert(words.begin(), "pagedit");
  return ParseCommandLine(static_cast<int>(words.size()), words.data(), error);
}

TEST(CommandLine, TakesEachMode) {
  std::string error;
  EXPECT_EQ(Parse({}, error)->Mode, ProgramMode::Window);
  EXPECT_EQ(Parse({"--help"}, error)->Mode, ProgramMode::Help);
  const auto script = Parse({"--script", "-"}, error);
  EXPECT_EQ(script->Mode, ProgramMode::Script);
  EXPECT_EQ(script->File, "-");
  EXPECT_EQ(Parse({"--record", "s.script"}, error)->Mode, ProgramMode::Record);
  const auto render = Parse({"--render", "a.vrn", "--frame", "b.rpg", "--out", "pictures", "--palette", "p.bmp"}, error);
  ASSERT_TRUE(render) << error;
  EXPECT_EQ(render->Render.Pages, (std::vector<std::string>{"a.vrn", "b.rpg"}));
  EXPECT_EQ(render->Render.OutputDirectory, "pictures");
  EXPECT_EQ(render->Render.PaletteFile, "p.bmp");
  EXPECT_TRUE(render->Render.WithFrame);
}

TEST(CommandLine, TakesTheKeptPageOptions) {
  std::string error;
  const auto script = Parse({"--script", "s.script", "--recovery-dir", "kept", "--recover"}, error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->Mode, ProgramMode::Script);
  EXPECT_EQ(script->RecoveryDirectory, "kept");
  EXPECT_EQ(script->Recover, std::optional<std::string>(""));
  const auto window = Parse({"--recover", "kept/page.vrn"}, error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->Mode, ProgramMode::Window);
  EXPECT_EQ(window->Recover, std::optional<std::string>("kept/page.vrn"));
  EXPECT_FALSE(Parse({"--record", "r.script"}, error)->Recover);
}

TEST(CommandLine, RefusesWithOneLine) {
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"page.vrn"}, "unexpected argument page.vrn"},
      {{"--script"}, "--script takes one file name"},
      {{"--record", "a", "b"}, "--record takes one file name"},
      {{"--script", "--recover"}, "--script takes one file name"},
      {{"--script", "a", "--recovery-dir"}, "--recovery-dir takes a folder"},
      {{"--recover", "a", "b"}, "unexpected argument b"},
      {{"--recover", "--frame"}, "unknown option --frame"},
      {{"--help", "me"}, "--help takes no argument"},
      {{"--render"}, "--render takes at least one page"},
      {{"--render", "a.vrn", "--out"}, "--out takes a value"},
      {{"--render", "a.vrn", "--colour"}, "unknown option --colour"},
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
  EXPECT_EQ(text->TextPages, (std::vector<std::string>{"a.vrn", "b.rpg"}));
  EXPECT_FALSE(Parse({"--text"}, error));
  EXPECT_EQ(error, "--text takes at least one page");
  EXPECT_FALSE(Parse({"--text", "a.vrn", "--frame"}, error));
  EXPECT_EQ(error, "unknown option --frame");
}

}  // namespace
}  // namespace pagedit
