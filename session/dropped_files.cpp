#include "session/dropped_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "documents/document_commands.h"
#include "documents/picture_stamp.h"
#include "platform/cp437.h"

namespace pagedit {
namespace {

std::string LowerExtension(const std::string& host_path) {
  std::string extension = std::filesystem::path(host_path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  return extension;
}

}  // namespace

void DropFile(EditorState& state, const std::string& host_path) {
  const std::string shown = Utf8ToCp437(std::filesystem::path(host_path).filename().string());
  // The file layer takes names in code page 437; a name it cannot carry cannot be opened.
  const auto name = Utf8ToCp437Exactly(host_path);
  const std::string extension = LowerExtension(host_path);
  if (name && (extension == ".vrn" || extension == ".rpg")) {
    if (!LoadPage(state, *name, shown, extension == ".rpg")) ShowDamagedMessage(state, shown);
    return;
  }
  if (name && extension == ".bmp" && FileExists(*name)) {
    state.DroppedPicture = *name;
    if (state.PictureMode != PictureStamping) ClickPictureButton(state);
    return;
  }
  ShowDamagedMessage(state, shown);
}

}  // namespace pagedit
