// The text clipboard: the keys a pasted text types, where they come among the keys typed, how a
// recording writes it so that the replay pastes the same bytes; a script's copies written out.
#include "loop/pasted_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "backends/recorder/quoted_text.h"
#include "documents/document_commands.h"
#include "documents_files.h"
#include "drawing/paint_tools.h"
#include "pc/keyboard_buffer.h"
#include "scripted_session.h"
#include "test_device.h"

namespace pagedit {
namespace {

TEST(PastedText, KeysThatTypeItAndWhatIsLeftOut) {
  struct Case {
    std::string_view Text, Keys;
    int LeftOut;
  };
  const Case cases[] = {
      {"plain text", "plain text", 0},
      {"two\nlines\r\nand\rmore", "two\rlines\rand\rmore", 0},
      {"a\tb", "a\tb", 0},
      // ő as ô, ☻, ⌂
      {"\xc3\xa9t\xc5\x91 \xe2\x98\xbb \xe2\x8c\x82", "\x82t\x93 \x02 \x7f", 0},
      // The key table's commands: ☺ Ctrl+A, ← Esc, ▬ Ctrl+V, ╚ Up, ═ Right.
      {"\xe2\x98\xba\xe2\x86\x90\xe2\x96\xac\xe2\x95\x9a\xe2\x95\x90", "", 5},
      // Controls, a character without a code, bytes that are not UTF-8.
      {std::string_view("a\x01\x1b\x7f\x00z", 6), "az", 4},
      {"\xe4\xb8\xad|\xff|\xc3", "||", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const PastedKeys keys = KeysOfPastedText(c.Text);
    EXPECT_EQ(keys.Bytes, c.Keys);
    EXPECT_EQ(keys.LeftOut, c.LeftOut);
  }
}

// Keys waiting when the paste comes go first, those typed during it wait for its end, and the
// paste takes none of the keyboard's room.
TEST(PastedText, ReadAmongTheKeysInTheOrderGiven) {
  KeyboardBuffer keyboard;
  keyboard.Push('a');
  keyboard.PushPasted("0123456789ABCDEFGHIJ");
  keyboard.Push('b');
  EXPECT_EQ(keyboard.KeyboardRoom(), KeyboardBuffer::KeyboardKeyLimit - 2);
  keyboard.PushPasted("KL");
  std::string read;
  while (keyboard.Available()) read.push_back(static_cast<char>(keyboard.Pop()));
  EXPECT_EQ(read, "a0123456789ABCDEFGHIJKLb");
  EXPECT_EQ(keyboard.BytesTaken(), read.size());
}

TEST(PastedText, QuotedAsARecordingWritesIt) {
  const std::string_view texts[] = {"",
                                    "plain",
                                    "\"quoted\" \\ back",
                                    "\n\r\t\x01\x7f",
                                    "\xc5\x91\xe2\x96\xb2",
                                    "cut \xc3 off \xff",
                                    std::string_view("nul\0", 4)};
  for (std::string_view text : texts) {
    const std::string quoted = QuotedText(text);
    EXPECT_EQ(quoted.find_first_of("\n\r\t\x01\x7f\xff"), std::string::npos) << quoted;
    EXPECT_EQ(UnquotedText(quoted), std::string(text)) << quoted;
  }
  EXPECT_EQ(QuotedText("a\"\n\x01\xc3"), "\"a\\\"\\n\\x01\\xc3\"");
}

int RunScript(const std::string& text, Surface* screen = nullptr) {
  std::string error;
  auto script = ParseScript(text, "clip.script", error);
  EXPECT_TRUE(script) << error;
  ScriptedSession run(std::move(*script));
  const int code = run.Run();
  if (screen) *screen = run.screen;
  return code;
}

TEST(TextClipboard, ACopyGoesToTheFileNamedAndAFailedOneEndsTheScript) {
  ScratchDirectory directory;
  std::filesystem::create_directory("folder");
  EXPECT_EQ(RunScript("text Hi\npasses 5\ncopy-text copied.txt\npasses 1\n"), 0);
  const Bytes copied = ReadFileBytes("copied.txt");
  EXPECT_EQ(std::string(copied.begin(), copied.end()), "Hi\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunScript("text Hi\npasses 5\ncopy-text folder\npasses 1\n"), 65);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "clip.script:3: the text cannot be written to folder: not a plain file\n");
}

// The count of what was left out stands in the title strip in place of the title.
TEST(TextClipboard, WhatCannotBeTypedIsCountedInOneMessage) {
  ScratchDirectory directory;
  Surface pasted, told;
  EXPECT_EQ(RunScript("mouse 300 300\npasses 2\n"
                      "paste-text \"☺a中\\x01\"\npasses 5\n",
                      &pasted),
            0);
  EXPECT_EQ(RunScript("mouse 300 300\npasses 2\ntext a\npasses 5\n", &told), 0);
  TestDevice device;
  EditorState state(told, device, PaintToolsInCycle);
  ShowTitleMessage(state, LeftOutMessage(3));
  for (int y = 0; y < ScreenHeight; ++y)
    ASSERT_EQ(0, std::memcmp(pasted.Row(y), told.Row(y), ScreenWidth)) << "row " << y;
}

}  // namespace
}  // namespace pagedit
