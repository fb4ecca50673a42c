// pagedit in a web page: the editor's folder in the browser's own storage, the editor itself on
// the page's canvas. The page script (pagedit_page.js) starts it and is told when it ends.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/sprite_lookup.h"
#include "documents/document_commands.h"
#include "backends/browser/browser_device.h"
#include "drawing/paint_tools.h"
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
    // Only the folder keeps what is written: every other directory refuses new files, so that a
    // save there says it cannot be written instead of vanishing at the next reload.
    const readOnly = (path) => {
      if (path === "/pagedit" || path === "/proc") return;
      FS.chmod(path, 0o555);
      for (const name of FS.readdir(path)) {
        const child = (path === "/" ? "" : path) + "/" + name;
        if (name !== "." && name !== ".." && FS.isDir(FS.lstat(child).mode)) readOnly(child);
      }
    };
    readOnly("/");
    return 1;
  } catch (error) {
    Module["startFailed"]("the browser refused its storage (" + (error && error.message || error) + ")");
    return 0;
  }
});

EM_JS(void, TellPageTheEnd, (int code), { Module["programEnded"](code); });

EM_JS(void, HandOverDownload, (const char* file, const char* name), {
  Module["downloadFile"](FS.readFile(UTF8ToString(file)), UTF8ToString(name));
});

constexpr const char* ScratchFolder = "/tmp";

// The file's own name without its folders: a name such as ../pagedit/p0 names a download, never
// a place in the editor's folder.
std::string DownloadName(const std::string& file_name) {
  const std::string plain = file_name.substr(file_name.rfind('/') + 1);
  return (plain.empty() || plain == "." || plain == ".." ? std::string(pagedit::DefaultPageName) : plain) + ".vrn";
}

// The scratch folder takes a file only while the page is written for the download.
bool DownloadPage(pagedit::EditorState& state) {
  const std::string name = DownloadName(state.Documents.FileName);
  const std::string scratch = std::string(ScratchFolder) + "/" + name;
  chmod(ScratchFolder, 0755);
  const bool saved = pagedit::SavePage(state, scratch);
  const std::string host = pagedit::NamedFile(scratch);
  if (saved) HandOverDownload(host.c_str(), pagedit::NamedFile(name).c_str());
  unlink(host.c_str());
  chmod(ScratchFolder, 0555);
  return saved;
}

// A page for the download button is handed to the page from the scratch folder;
// a dropped screen file is drawn from the editor's folder, where the page has put it, by the
// session as a file dropped on the window is: a step of its own, the Pointer kept whole.
std::string AnswerPageRequest(pagedit::EditorState& state, PageRequest request, const std::string& argument) {
  switch (request) {
    case PageRequest::WritePageFile:
      return DownloadPage(state) ? "1" : "";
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
  pagedit::EditorState state(screen, device, pagedit::PaintToolsInCycle);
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
