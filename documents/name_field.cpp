// The field saves a wider area than it writes in (10 pixels per character, 20 rows, which for
// the NAME: bar reaches below the screen) and puts it back on Backspace and on leaving;
// characters stand 8 pixels apart.
#include "documents/name_field.h"

#include "editor/pointer.h"
#include "editor/toolbar_layout.h"
#include "host/host_file_name.h"
#include "pc/cp437.h"
#include "pc/image_allocation.h"
#include "pc/key_codes.h"

namespace pagedit {
namespace {

constexpr int BlinkMilliseconds = 200;

struct FieldPlace {
  int X, Y, MaxLength;
  int Count;  // characters typed
  int CursorX;
  ImageBuffer Saved;
};

// The underline blinks, one full on-and-off cycle at a time, until a key waits. A full field
// has no underline; the key read waits by itself.
void BlinkUntilKey(EditorState& state, const FieldPlace& field) {
  if (field.Count >= field.MaxLength) return;
  Surface& screen = state.screen;
  screen.setwritemode(XOR_PUT);
  const int underline_y = field.Y + 7;
  do {
    screen.line(field.CursorX, underline_y, field.CursorX + 8, underline_y);
    state.device.WaitMilliseconds(BlinkMilliseconds);
    screen.line(field.CursorX, underline_y, field.CursorX + 8, underline_y);
    state.device.WaitMilliseconds(BlinkMilliseconds);
  } while (!state.device.KeyAvailable());
}

void EraseLastCharacter(Surface& screen, FieldPlace& field, std::string& text) {
  if (!text.empty()) text.pop_back();
  if (field.Count > 0) --field.Count;
  field.CursorX = field.X + 8 * field.Count;
  screen.putimage(field.X, field.Y, field.Saved, COPY_PUT);
  screen.outtextxy(field.X, field.Y, text);
}

void AddCharacter(Surface& screen, FieldPlace& field, std::string& text, std::uint8_t key) {
  if (field.Count >= field.MaxLength) return;
  const char character = static_cast<char>(key);
  screen.outtextxy(field.CursorX, field.Y, std::string_view(&character, 1));
  text += character;
  ++field.Count;
  field.CursorX += 8;
}

// Every byte but Backspace, Enter and Esc is a character, the 0 of an extended key too.
void ReadKeys(EditorState& state, FieldPlace& field, std::string& text) {
  for (;;) {
    BlinkUntilKey(state, field);
    const std::uint8_t key = state.device.ReadKeyByte();
    if (key == CharacterCode::Enter) return;
    if (key == CharacterCode::Esc) {
      text.clear();
      return;
    }
    if (key == CharacterCode::Backspace)
      EraseLastCharacter(state.screen, field, text);
    else
      AddCharacter(state.screen, field, text, key);
  }
}

}  // namespace

void TextField(EditorState& state, std::int16_t x, std::int16_t y, std::int16_t max_length,
               std::string& text) {
  Surface& screen = state.screen;
  screen.settextjustify(LEFT_TEXT, TOP_TEXT);
  screen.setusercharsize(1, 1, 1, 1);
  screen.settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  const int right = x + 10 * max_length, bottom = y + 20;
  FieldPlace field{x, y, max_length, 0, x, AllocateImage(screen.imagesize(x, y, right, bottom))};
  screen.getimage(x, y, right, bottom, field.Saved);
  screen.setfillstyle(SOLID_FILL, screen.getbkcolor());
  ReadKeys(state, field, text);
  screen.putimage(x, y, field.Saved, COPY_PUT);
}

// The Pointer is not drawn again: its saved background becomes the one pixel under its
// corner, so the next erase changes nothing, and the next move or key brings it back.
void EditFileName(EditorState& state) {
  Surface& screen = state.screen;
  state.Documents.FileName.clear();
  ErasePointer(state);
  screen.setfillstyle(SOLID_FILL, RED);
  screen.bar(370, 465, 565, 475);
  screen.setcolor(LIGHTGREEN);
  screen.outtextxy(NameLabelX, NameTextY, NameLabel);
  screen.setcolor(LIGHTRED);
  TextField(state, FileNameX, NameTextY, NameFieldLength, state.Documents.FileName);
  // The field had the keyboard: Ctrl+Z, Ctrl+Shift+Z and a paste pressed meanwhile were not meant
  // for the page.
  state.device.EditorCommands().DropPageEdits();
  screen.setcolor(LIGHTRED);
  screen.outtextxy(FileNameX, NameTextY, state.Documents.FileName);
  screen.setcolor(GREEN);
  screen.outtextxy(NameLabelX, NameTextY, NameLabel);
  ForgetPointerBackground(state);
  screen.setcolor(state.Colours.DrawColour);
}

// A byte that is not UTF-8 is taken as Latin-1, as names from older systems are written; what
// the code page has no form for becomes '_', which every system takes in a name.
std::string NearestNameFieldValue(std::string_view host_base_name) {
  std::string nearest;
  for (std::size_t position = 0; position < host_base_name.size() &&
                                 nearest.size() < static_cast<std::size_t>(NameFieldLength);) {
    const std::size_t start = position;
    auto character = DecodeUtf8(host_base_name, position);
    if (!character) {
      character = static_cast<unsigned char>(host_base_name[start]);
      position = start + 1;
    }
    const auto code = *character >= U' ' ? UnicodeToCp437(*character) : std::nullopt;
    nearest += code ? static_cast<char>(*code) : '_';
  }
  return nearest.empty() ? std::string("_") : nearest;
}

std::optional<std::string> NameFieldValueFor(std::string_view host_base_name) {
  std::optional<std::string> typed = Utf8ToCp437Completely(host_base_name);
  if (!typed || typed->empty() || typed->size() > static_cast<std::size_t>(NameFieldLength))
    return std::nullopt;
  if (HostFileName(*typed) != host_base_name) return std::nullopt;
  return typed;
}

}  // namespace pagedit
