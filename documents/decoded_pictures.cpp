/*
 * Decides which picture files go to the host's decoder, tells why one is refused, and draws the
 * others on the screen. A listed extension is enough by itself; any other file has its header
 * read, so a BMP counts whatever its name. Faults found by the check and on opening become
 * messages through one function, and an empty result means success.
 */
#include "documents/decoded_pictures.h"

#include <algorithm>
#include <array>

#include "documents/document_commands.h"
#include "editor/messages.h"
#include "formats/bmp_reader.h"
#include "formats/byte_source.h"
#include "formats/decoded_picture.h"
#include "host/host_file_name.h"

namespace pagedit {
namespace {

constexpr std::array<std::string_view, 4> DecodedExtensions{".png", ".jpg", ".jpeg", ".gif"};

// NotAPicture leaves the switch to share the damaged-file message.
std::string FaultMessage(PictureFault fault, std::string_view shown_name) {
  switch (fault) {
    case PictureFault::Missing: return MissingFileMessage(shown_name);
    case PictureFault::TooLarge: return std::string(TooLargePictureMessage());
    case PictureFault::NotAPicture: break;
  }
  return DamagedFileMessage(shown_name);
}

// A file that yields no header gives false.
bool BmpForDecoder(const std::string& host_name) {
  FileSource source(host_name);
  const std::optional<PictureHeader> header = ReadPictureHeader(source);
  return header && header->Kind == PictureKind::Bmp && !TakenBySixteenColourReader(*header);
}

bool NamedForDecoder(const std::string& host_name) {
  const std::string extension = LowerExtension(host_name);
  return std::find(DecodedExtensions.begin(), DecodedExtensions.end(), extension) !=
         DecodedExtensions.end();
}

}  // namespace

bool NamesDecodedPicture(const EditorState& state, const std::string& host_name) {
  return state.Documents.Decoder && NamedForDecoder(host_name);
}

// Without a decoder the file's header is not read.
bool DecodesPicture(const EditorState& state, const std::string& host_name) {
  return state.Documents.Decoder && ForPictureDecoder(host_name);
}

// The name goes first, so a .png is accepted here without its header being read, even if its
// content is damaged.
bool ForPictureDecoder(const std::string& host_name) {
  return NamedForDecoder(host_name) || BmpForDecoder(host_name);
}

std::optional<std::string> DecodedPictureRefusal(const std::string& host_name,
                                                 std::string_view shown_name) {
  const std::optional<PictureFault> fault = CheckDecodedPicture(host_name);
  if (!fault) return std::nullopt;
  return FaultMessage(*fault, shown_name);
}

// Documents.Decoder must be set, since it is dereferenced here.
std::optional<std::string> DrawDecodedPicture(EditorState& state, const std::string& host_name,
                                              std::string_view shown_name, int x, int y) {
  OpenedPicture picture = OpenDecodedPicture(*state.Documents.Decoder, host_name);
  if (!picture.Rows) return FaultMessage(picture.Fault, shown_name);
  // A picture that opened can still fail while its rows are drawn.
  if (!DrawMappedPicture(state.screen, *picture.Rows, x, y)) return DamagedFileMessage(shown_name);
  return std::nullopt;
}

}  // namespace pagedit
