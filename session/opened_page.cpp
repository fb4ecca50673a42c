/*
 * Opens a page from a given name: the name is resolved to a host file, its stem goes into the
 * NAME: field, and the page is drawn with the Pointer lifted off. The extension decides how the
 * file is loaded and what OpenPage returns.
 */
#include "session/opened_page.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "documents/document_commands.h"
#include "documents/name_field.h"
#include "editor/frame.h"
#include "host/found_file_name.h"
#include "host/host_file_name.h"
#include "host/terminal_text.h"
#include "session/page_view.h"

namespace pagedit {
namespace {

// Other stat failures, such as a folder that may not be searched, give false, so DrawPage goes on
// to the load and its message instead of showing a new page.
bool Missing(const std::string& host_name) {
  struct stat status {};
  return stat(host_name.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

void DrawPage(EditorState& state, const std::string& host_name, const std::string& extension) {
  const std::string shown = ShownFileName(host_name);
  if (Missing(host_name)) {
    DrawFrame(state);
    return;
  }
  const bool screen_file = extension == ".vrn" || extension == ".rpg";
  // The short circuit keeps LoadPage from seeing a file of another extension; such a file gets the
  // same message as a failed load.
  if (!screen_file || !LoadPage(state, host_name, shown, extension == ".rpg")) {
    DrawFrame(state);
    ShowDamagedMessage(state, shown);
  }
}

}  // namespace

// The page is the file of that name in any case of its letters: LETTER.VRN opens for
// letter.vrn, and NAME: takes the name the file has.
std::string OpenPage(EditorState& state, const std::string& given_name) {
  const std::string host_name = FoundFileName(given_name);
  const std::filesystem::path path(host_name);
  const std::optional<std::string> name = NameFieldValueFor(path.stem().string());
  if (name)
    state.Documents.FileName = *name;
  else
    std::fprintf(
        stderr,
        "pagedit: NAME: cannot hold the name of %s; SAVE VRN saves under the name typed there\n",
        TerminalSafe(host_name).c_str());
  const std::string extension = LowerExtension(host_name);
  ChangeUnderPointer(state, [&] { DrawPage(state, host_name, extension); });
  return extension == ".rpg" ? ".rpg" : ".vrn";
}

}  // namespace pagedit
