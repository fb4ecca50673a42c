// The text read back from pages typed in script mode, as pagedit --script types them: every
// code the keyboard can type, insert and overwrite, colours, text over paint, pictures and grids.
#include "text/page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "documents_files.h"
#include "editor/home_values.h"
#include "pc/cp437.h"
#include "scripted_session.h"

namespace pagedit {
namespace {

struct ReadBack {
  std::string Page, Block;
};

// The pointer ends on the toolbar, off every text cell; the grid lines shown stay on the screen.
ReadBack Typed(std::string_view script_text) {
  std::string error;
  auto script =
      ParseScript(std::string(script_text) + "\nmouse 630 470\npasses 3\n", "typed", error);
  EXPECT_TRUE(script) << error;
  ScriptedSession run(std::move(*script));
  EXPECT_EQ(run.Run(), 0);
  return {PageText(run.screen), BlockText(run.state.Block.BlockImage)};
}

struct TypedCase {
  const char* Name;
  const char* Script;
  const char* Text;
};

// A picture of three colours in turn, column by column: no cell of it is a glyph.
void WriteStripedPicture() {
  std::vector<std::vector<int>> rows(30, std::vector<int>(60));
  for (auto& row : rows)
    for (std::size_t x = 0; x < row.size(); ++x) row[x] = 1 + static_cast<int>(x % 3);
  WriteFileBytes("stripes.bmp", SmallBitmap(rows));
}

const TypedCase TypedCases[] = {
    {"Lines", "text Hello, world!\nkey Enter\ntext second line\npasses 40",
     "Hello, world!\nsecond line\n"},
    {"EmptyRowsBetweenKeptAroundDropped",
     "mouse 100 60\npress left\npasses 1\nrelease left\ntext a\nkey Enter Enter\n"
     "text b\nkey Enter Enter Enter\npasses 20",
     "          a\n\nb\n"},
    {"SpacesBeforeKeptAfterCut", "text    x   \nkey Enter\ntext  y\npasses 30", "   x\n y\n"},
    {"LettersOfTheCodePage",
     "text Árvíztűrő tükörfúrógép ½ ¿ ♥ ☻ ▀▄▌▐ ░▒▓ ∞\n"
     "passes 60",
     "Arvízt\u00fbrô tükörfúrógép ½ ¿ ♥ ☻ ▀▄▌▐ ░▒▓ ∞\n"},
    {"InsertMovesTheRowOn", "text world\nkey Home\ntext hello \npasses 30", "hello world\n"},
    {"OverwriteReplaces", "text hello\nkey Insert Home\ntext J\npasses 20", "Jello\n"},
    {"BackspaceErases", "text abcd\nkey Backspace Backspace\ntext X\npasses 20", "abX\n"},
    {"EveryDrawingColour",
     "text a\nkey F5\ntext b\nkey F5 F5\ntext c\nkey F6 F6 F6 F6 F6 F6 F6 F6 F6 F6 F6 F6 F6 "
     "F6\ntext d\npasses 60",
     "abcd\n"},
    // Three dabs of the round brush in colour 12, then text in colour 13 typed onto them: the
    // painted cells read as spaces, the cells of the dabs' edges as '?'.
    {"TextOverPaint",
     "mouse 585 470\npress left\nrelease left\npasses 2\nmouse 150 110\npress left\npasses "
     "1\nmouse 250 110\n"
     "passes 1\nmouse 350 110\npasses 1\nrelease left\npasses 2\npress left\npress right\npasses "
     "2\nrelease left\n"
     "release right\npasses 2\nkey F5\nmouse 200 110\npress left\npasses 1\nrelease left\ntext on "
     "paint\npasses 30",
     "              ?????       ?????        ?????\n"
     "             ?    ?   on paint    ?    ?      ?    ?\n"
     "             ?    ?       ?    ?      ?    ?\n"
     "              ?? ??       ?? ??        ?? ??\n"},
    // A picture stamped at (100, 60), then text typed into it in insert mode, which moves the
    // rest of its row on: the picture's own cells, three colours each, are no glyphs.
    {"TextOverPicture",
     "drop stripes.bmp\npasses 1\nmouse 100 60\npress left\npasses 1\nrelease left\npasses "
     "1\nmouse 120 72\n"
     "press left\npasses 1\nrelease left\ntext Over\npasses 20",
     "          ????????\n          ??Over??????\n          ????????\n"},
    {"GridLinesShown", "key F3 F4\ntext grid|lines_\npasses 30", "grid|lines_\n"},
};

TEST(PageText, TypedPagesReadBack) {
  ScratchDirectory directory;
  WriteStripedPicture();
  for (const TypedCase& typed : TypedCases) {
    SCOPED_TRACE(typed.Name);
    EXPECT_EQ(Typed(typed.Script).Page, typed.Text);
  }
}

// The codes no key of the table takes for a command: each types its own glyph. The full block
// (219) cannot be told from painted paper, and NBSP (255) is blank: both read as spaces.
TEST(PageText, EveryTypableCodeReadsAsItself) {
  ScratchDirectory directory;
  constexpr std::string_view Commands{"\x00\x01\x04\x05\x06\x08\x09\x0D\x12\x13\x16\x18\x19\x1B",
                                      14};
  std::string script, expected, line;
  int in_line = 0;
  for (int code = 1; code < 256; ++code) {
    const bool function_key = code >= 187 && code <= 196;
    const bool cursor_key = code == 199 || code == 200 || code == 203 || code == 205 ||
                            code == 207 || code == 208 || code == 210;
    if (Commands.find(static_cast<char>(code)) != std::string_view::npos || function_key ||
        cursor_key)
      continue;
    script += "key #" + std::to_string(code) + "\n";
    line += code == 219 || code == 255 ? ' ' : static_cast<char>(code);
    if (++in_line == 40) {
      script += "key Enter\n";
      expected += Cp437ToUtf8(line.substr(0, line.find_last_not_of(' ') + 1)) + "\n";
      line.clear();
      in_line = 0;
    }
  }
  expected += Cp437ToUtf8(line.substr(0, line.find_last_not_of(' ') + 1)) + "\n";
  EXPECT_EQ(Typed(script + "passes 300").Page, expected);
}

// One cell typed as ':' in ink 4 on paper 1, then changed: a glyph is one ink over one paper in
// its seven filled columns, and of the eighth only its own pixels count.
TEST(PageText, ACellIsOneInkOverOnePaper) {
  constexpr int X = HomeLineStartX, Y = FirstRowY, Ink = 4;
  const struct {
    const char* Name;
    void (*Change)(Surface&);
    const char* Text;
  } cases[] = {
      {"AsTyped", [](Surface&) {}, ":\n"},
      {"InkOfTwoColours",
       [](Surface& screen) {
         for (int y = Y + 4; y < Y + 8; ++y)
           for (int x = X; x < X + 8; ++x)
             if (screen.getpixel(x, y) == Ink) screen.putpixel(x, y, Ink + 1);
       },
       "?\n"},
      {"EighthColumnOfAnotherColour",
       [](Surface& screen) {
         for (int y = Y; y < Y + 8; ++y) screen.putpixel(X + 7, y, 9);
       },
       ":\n"},
  };
  for (const auto& cell : cases) {
    SCOPED_TRACE(cell.Name);
    Surface screen;
    screen.setfillstyle(SOLID_FILL, 1);
    screen.bar(X, Y, X + 6, Y + 7);
    screen.setcolor(Ink);
    screen.outtextxy(X, Y, ":");
    cell.Change(screen);
    EXPECT_EQ(PageText(screen), cell.Text);
  }
}

// The block from grid line to grid line around the cells of "ello" and "orld"; none copied, none
// read.
TEST(PageText, BlockHoldsTheCellsItCovers) {
  ScratchDirectory directory;
  const char* typed = "text Hello\nkey Enter\ntext World\npasses 20\n";
  EXPECT_EQ(Typed(typed).Block, "");
  EXPECT_EQ(
      Typed(std::string(typed) +
            "mouse 32 45\npress right\npasses 2\nmouse 64 66\npasses 2\nrelease right\npasses 2")
          .Block,
      "ello\norld\n");
}

}  // namespace
}  // namespace pagedit
