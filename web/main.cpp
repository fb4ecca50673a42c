// pagedit in a web page: the editor's folder in the browser's own storage, the editor itself on
// the page's canvas. The page script (pagedit_page.js) starts it and is told when it ends.
#include <emscripten.h>
#include <sys/stat.h>

#include <string>

#include "app/sprite_lookup.h"
#include "documents/document_commands.h"
#include "platform/browser/browser_device.h"
#include "loop/startup.h"
#include "session/editing_session.h"

namespace {

using PageRequest = pagedit::BrowserDevice::PageRequest;

// The editor's folder: the browser's stored copy is read in before the editor starts.
// A refusal leaves the reason on the page and the program does not start.
EM_ASYNC_JS(int, OpenEditorFolder, (), {
  try {
    FS.mkdir("/pagedit");
    FS.mount(IDBFS, {}, "/pagedit");
    await new Promise((resolve, reject) => FS.syncfs(true, (error) => error ? reject(error) : resolve()));
    FS.chdir("/pagedit");
    return 1;
  } catch (error) {
    Module["startFailed"]("the browser refused its storage (" + (error && error.message || error) + ")");
    return 0;
  }
});

EM_JS(void, TellPageTheEnd, (int code), { Module["programEnded"](code); });

// A page for the download button goes to the scratch folder, never into the editor's folder;
// a dropped screen file is drawn from the editor's folder, where the page has put it, by the
// session as a file dropped on the window is: a step of its own, the Pointer kept whole.
std::string AnswerPageRequest(pagedit::EditorState& state, PageRequest request, const std::string& argument) {
  switch (request) {
    case PageRequest::WritePageFile: {
      const std::string name = "/tmp/" + (state.FileName.empty() ? std::string("vrn") : state.FileName) + ".vrn";
      return pagedit::SavePage(state, name) ? pagedit::NamedFile(name) : "";
    }
    case PageRequest::DrawScreenFile:
      if (!pagedit::FileExists(argument)) return "";
      state.device.EditorCommands().Push({.Kind = pagedit::EditorCommandKind::DropFile, .Path = argument});
      return "1";
  }
  return "";
}

}  // namespace

int main() {
  // The runtime starts with a mask that takes every permission from new files, so a page saved
  // once could never be replaced; a process here gets the usual one.
  umask(022);
  if (!OpenEditorFolder()) return 1;
  pagedit::Surface screen;
  pagedit::BrowserDevice device(screen);
  pagedit::EditorState state(screen, device);
  device.SetPageRequestHandler([&state](PageRequest request, const std::string& argument) {
    return AnswerPageRequest(state, request, argument);
  });
  pagedit::StartupOptions options;
  options.SpriteFile = pagedit::FindPointerPicture("/app");
  // Undo and redo as on the desktop; the browser keeps the folder, so no page is kept beside it.
  pagedit::EditingSession session(state, pagedit::SessionOptions{});
  const int code = pagedit::RunEditingSession(session, options);
  TellPageTheEnd(code);
  return code;
}
