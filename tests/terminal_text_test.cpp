// What outside text looks like on its way to a terminal: nothing in it can act on the terminal,
// and every character that only shows stays as it was.
#include "host/terminal_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pagedit {
namespace {

TEST(TerminalSafe, ControlsAndBrokenUtf8AreEscapedTheRestKept) {
  const struct {
    std::string_view Text, Shown;
  } cases[] = {
      {"plain.vrn", "plain.vrn"},
      {"Документы/日本.vrn", "Документы/日本.vrn"},
      {"\x1b[2J\x1b]0;owned\x07", "\\e[2J\\e]0;owned\\x07"},
      {std::string_view("a\0b", 3), "a\\x00b"},
      {"line\r\nnext\ttab\x7f", "line\\x0d\\x0anext\\x09tab\\x7f"},
      {"\xc2\x9b"
       "31m \xc2\x85",
       "\\xc2\\x9b31m \\xc2\\x85"},                             // C1 controls, well-formed
      {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},                 // the first characters past them
      {"caf\xe9.vrn", "caf\\xe9.vrn"},                          // Latin-1, not UTF-8
      {"\xc3", "\\xc3"},                                        // cut short at the end
      {"\xe6\x97x", "\\xe6\\x97x"},                             // cut short before a letter
      {"\xc0\xaf \xe0\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf"},  // longer forms of '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                      // a surrogate half
      {"\xf4\x90\x80\x80 \xf0\x9f\x98\x80", "\\xf4\\x90\\x80\\x80 \xf0\x9f\x98\x80"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& test : cases)
    EXPECT_EQ(TerminalSafe(test.Text), test.Shown) << TerminalSafe(test.Text);
}

}  // namespace
}  // namespace pagedit
