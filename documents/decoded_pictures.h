// Stamping the pictures of the host's decoder: PNG, JPEG and GIF, and the BMPs that the
// 16-colour reader does not take (other depths, compressed). They keep the screen's colours:
// each is mapped onto the 16 the screen shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace pagedit {

// Whether a file of that name, dropped on the window, is a picture for the host's decoder by
// its extension (.png, .jpg, .jpeg, .gif); false when there is no decoder.
bool NamesDecodedPicture(const EditorState& state, const std::string& host_name);
// Whether the host's decoder draws that picture: one named as NamesDecodedPicture says, or a
// BMP whose header the 16-colour reader does not take.
bool DecodesPicture(const EditorState& state, const std::string& host_name);
// The same for a host that has a decoder: a page that decodes a picture before the editor
// asks for it decodes only those.
bool ForPictureDecoder(const std::string& host_name);

// The message that refuses such a picture, from its header alone (shown_name names it in code
// page 437 bytes); nothing when it can be stamped.
std::optional<std::string> DecodedPictureRefusal(const std::string& host_name,
                                                 std::string_view shown_name);
// Draws it with its top-left pixel at (x, y); the message when it cannot be.
std::optional<std::string> DrawDecodedPicture(EditorState& state, const std::string& host_name,
                                              std::string_view shown_name, int x, int y);

}  // namespace pagedit
