/*
 * Draws a bitmap file and turns a failure into text on the screen: the helper returns a message or
 * nothing, and DrawBmpFile writes it and reports success as a bool.
 */
#include "editor/picture_file.h"

#include <optional>
#include <string>

#include "editor/messages.h"
#include "formats/bmp_reader.h"
#include "formats/byte_source.h"
#include "pc/cp437.h"

namespace pagedit {
namespace {

// The message when the file is missing or refused; nothing when it is drawn.
std::optional<std::string> DrawOrSayWhyNot(Surface& screen, std::string_view name, std::int16_t x,
                                           std::int16_t y) {
  FileSource source(name);
  // Only the message uses the code page 437 form of the name; the file is opened by the name as
  // given.
  if (!source.Opened()) return MissingFileMessage(Utf8ToCp437Shown(name));
  if (const std::optional<BmpRefusal> refusal = DrawBmpOrRefuse(screen, source, x, y))
    return PictureRefusalMessage(*refusal);
  return std::nullopt;
}

}  // namespace

bool DrawBmpFile(Surface& screen, std::string_view name, std::int16_t x, std::int16_t y) {
  const std::optional<std::string> message = DrawOrSayWhyNot(screen, name, x, y);
  if (message) screen.outtext(*message);
  return !message;
}

}  // namespace pagedit
