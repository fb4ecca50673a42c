#include "session/opened_page.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "documents/document_commands.h"
#include "documents/name_field.h"
#include "editor/frame.h"
#include "editor/messages.h"
#include "host/found_file_name.h"
#include "host/host_file_name.h"
#include "session/page_view.h"

namespace pagedit {
namespace {

// Other stat failures, such as a folder that may not be searched, give false, so DrawPage goes on
// to the load and its message instead of showing a new page.
bool Missing(const std::string& host_name) {
  struct stat status {};
  return stat(host_name.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// True when the page is the screen file's, or the start of a page that file will be.
bool DrawPage(EditorState& state, const std::string& host_name, const std::string& extension) {
  const std::string shown = ShownFileName(host_name);
  const bool screen_file = extension == ".vrn" || extension == ".rpg";
  if (Missing(host_name)) {
    DrawFrame(state);
    return screen_file;
  }
  const PageLoad load =
      screen_file ? LoadPage(state, host_name, shown, extension == ".rpg") : PageLoad::Missing;
  if (load == PageLoad::Missing) {
    DrawFrame(state);
    ShowDamagedMessage(state, shown);
  }
  return load == PageLoad::Drawn;
}

}  // namespace

// The page is the file of that name in any case of its letters: LETTER.VRN opens for
// letter.vrn, and NAME: takes the name the file has, or the nearest one it can hold; the page
// stays bound to the file, so SAVE VRN writes it back whatever NAME: could spell.
std::string OpenPage(EditorState& state, const std::string& given_name) {
  const std::string host_name = FoundFileName(given_name);
  const std::string stem = std::filesystem::path(host_name).stem().string();
  const std::optional<std::string> exact = NameFieldValueFor(stem);
  state.Documents.FileName = exact.value_or(NearestNameFieldValue(stem));
  const std::string extension = LowerExtension(host_name);
  ChangeUnderPointer(state, [&] {
    if (!DrawPage(state, host_name, extension)) return;
    BindPage(state.Documents, extension, KnowFile(host_name));
    if (!exact) ShowTitleMessage(state, InexactNameMessage(ShownFileName(host_name)));
  });
  return extension == ".rpg" ? ".rpg" : ".vrn";
}

}  // namespace pagedit
