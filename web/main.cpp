// pagedit in a web page: the editor's folder in the browser's own storage, the editor itself on
// the page's canvas. The page script (pagedit_page.js) starts it and is told when it ends.
// Unsaved pages are kept as the desktop program keeps them, in a folder of the stored one.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/sprite_lookup.h"
#include "backends/browser/browser_device.h"
#include "documents/decoded_pictures.h"
#include "documents/document_commands.h"
#include "documents/name_field.h"
#include "drawing/paint_tools.h"
#include "formats/bmp_reader.h"
#include "formats/decoded_picture.h"
#include "formats/screen_file.h"
#include "loop/startup.h"
#include "pc/cp437.h"
#include "session/editing_session.h"
#include "session/recovery_files.h"
#include "web/page_picture_decoder.h"

namespace {

using PageRequest = pagedit::BrowserDevice::PageRequest;

// The editor's folder: the browser's stored copy is read in before the editor starts.
// A refusal leaves the reason on the page and the program does not start.
// The bodies below are JavaScript, not C++ to format.
// clang-format off
EM_ASYNC_JS(int, OpenEditorFolder, (), {
  try {
    FS.mkdir("/pagedit");
    FS.mount(IDBFS, {}, "/pagedit");
    await new Promise(
        (resolve, reject) => FS.syncfs(true, (error) => error ? reject(error) : resolve()));
    FS.chdir("/pagedit");
    // The kept pages' folder is stored with the first page kept in it.
    if (!FS.analyzePath("/pagedit/.kept").exists) FS.mkdir("/pagedit/.kept");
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
    const reason = error && error.message || error;
    Module["startFailed"]("the browser refused its storage (" + reason + ")");
    return 0;
  }
});

EM_JS(void, TellPageTheEnd, (int code), { Module["programEnded"](code); });

// The page runs the session for a moment when the tab is being hidden, and asks it whether
// leaving would lose something.
EM_JS(void, TellPageTheSession, (pagedit::EditingSession* session), {
  Module["session"] = session;
});

EM_JS(void, TellPageAPageWasKept, (), { Module["pageWasKept"](); });

// A text the page left for the program: the kept page to open (?recover=NAME), a name the
// bar asks about.
EM_JS(void, CopyPageText, (const char* field, char* text, int size), {
  stringToUTF8(Module[UTF8ToString(field)] || "", text, size);
});

std::string PageText(const char* field) {
  char text[1024];
  CopyPageText(field, text, sizeof text);
  return text;
}

EM_JS(void, HandOverDownload, (const char* file, const char* name), {
  Module["downloadFile"](FS.readFile(UTF8ToString(file)), UTF8ToString(name));
});

EM_JS(void, HandSpoiltByte, (double offset, int value), {
  Module["spoiltByte"](offset, value);
});
// clang-format on

constexpr const char* ScratchFolder = "/tmp";
constexpr const char* KeptFolder = "/pagedit/.kept";

// The file's own name without its folders: a name such as ../pagedit/p0 names a download, never
// a place in the editor's folder.
std::string DownloadName(const std::string& file_name) {
  const std::string plain = file_name.substr(file_name.rfind('/') + 1);
  return (plain.empty() || plain == "." || plain == ".." ? std::string(pagedit::DefaultPageName)
                                                         : plain) +
         ".vrn";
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

// Whether the file the page put into the folder can be drawn: "1", or why not.
std::string ScreenFileRefusal(const std::string& path) {
  if (!pagedit::FileExists(path)) return "missing";
  pagedit::FileSource source(path);
  return pagedit::ParseScreenFile(source) ? "1" : "damaged";
}

void DropOnEditor(pagedit::EditorState& state, const std::string& path) {
  state.device.EditorCommands().Push({.Kind = pagedit::EditorCommandKind::DropFile, .Path = path});
}

// A page for the download button is handed to the page from the scratch folder;
// a dropped screen file is drawn from the editor's folder, where the page has put it, by the
// session as a file dropped on the window is: a step of its own, the Pointer kept whole (a
// damaged one shows the damaged page's message there, and the page is told). A dropped
// picture arms the next stamp the same way, once the page has decoded what it decodes.
std::string AnswerPageRequest(pagedit::EditorState& state, PageRequest request,
                              const std::string& argument) {
  switch (request) {
    case PageRequest::WritePageFile: return DownloadPage(state) ? "1" : "";
    case PageRequest::DrawScreenFile: {
      const std::string answer = ScreenFileRefusal(argument);
      if (answer != "missing") DropOnEditor(state, argument);
      return answer;
    }
    case PageRequest::DropPicture:
      if (!pagedit::FileExists(argument)) return "missing";
      DropOnEditor(state, argument);
      return "1";
  }
  return "";
}

pagedit::SessionOptions KeepingOptions() {
  pagedit::SessionOptions options;
  options.RecoveryDirectory = options.RecoverFrom = KeptFolder;
  const std::string asked = PageText("recoverPage");
  if (!asked.empty()) options.Recover = std::string(KeptFolder) + "/" + asked;
  return options;
}

}  // namespace

// The kept folder as the program's end would leave it, called by the page while the program
// waits (never while it waits for the storage).
extern "C" EMSCRIPTEN_KEEPALIVE int KeepPageAsAtEnd(pagedit::EditingSession* session) {
  try {
    return session->KeepAsAtEnd() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

// Whether NAME: can name a file of the folder by the base name the page asks about (UTF-8,
// without its extension): at most as many characters as it takes, each one it can type, no folder.
extern "C" EMSCRIPTEN_KEEPALIVE int NameableInFolder() {
  const std::string base = PageText("nameAskedAbout");
  const auto typed = pagedit::NameFieldValueFor(base);
  return typed && typed->find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
                 !base.starts_with(".pagedit-")
             ? 1
             : 0;
}

// How the picture the page put into the folder (its name asked about) is read: 0 by the
// 16-colour reader, 1 by the decoder, so the page decodes it first; 2 not at all, refused by the
// reader or by the core's check of its header (too many pixels, not a picture), so that the
// page never decodes what the core would refuse.
extern "C" EMSCRIPTEN_KEEPALIVE int HowPictureIsRead() {
  const std::string name = PageText("pictureAskedAbout");
  if (pagedit::ForPictureDecoder(name)) return pagedit::CheckDecodedPicture(name) ? 2 : 1;
  pagedit::FileSource source(name);
  return pagedit::ParseBmp(source).Picture ? 0 : 2;
}

// The bytes that spoil the Exif data of the picture asked about, each handed to the page
// (HandSpoiltByte) as its place from the file's start and its new value. The browser's decoder
// would turn a photo upright by its own reading of the Exif data, which may not be the core's:
// the page decodes a copy spoilt so, and the core turns the pixels as it does on the desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void ListExifSpoilers() {
  for (const pagedit::SpoiltByte& spoilt :
       pagedit::ReadStoredExif(PageText("pictureAskedAbout")).Spoilers)
    HandSpoiltByte(static_cast<double>(spoilt.Offset), spoilt.Value);
}

extern "C" EMSCRIPTEN_KEEPALIVE int PageModified(const pagedit::EditingSession* session) {
  return session->Modified() ? 1 : 0;
}

int main() {
  // The runtime starts with a mask that takes every permission from new files, so a page saved
  // once could never be replaced; a process here gets the usual one.
  umask(022);
  if (!OpenEditorFolder()) return 1;
  pagedit::Surface screen;
  pagedit::BrowserDevice device(screen);
  pagedit::EditorState state(screen, device, pagedit::PaintToolsInCycle);
  pagedit::PagePictureDecoder decoder;
  state.Documents.Decoder = &decoder;
  device.SetPageRequestHandler([&state](PageRequest request, const std::string& argument) {
    return AnswerPageRequest(state, request, argument);
  });
  pagedit::StartupOptions options;
  options.SpriteFile = pagedit::FindPointerPicture("/app");
  // Undo and redo as on the desktop, and unsaved pages kept as the window keeps them; the first
  // start after a page was kept says so in the bar, unless it opens a kept page.
  const pagedit::SessionOptions keeping = KeepingOptions();
  if (pagedit::TakeKeptNote(KeptFolder) && !keeping.Recover) TellPageAPageWasKept();
  pagedit::EditingSession session(state, keeping);
  TellPageTheSession(&session);
  const int code = pagedit::RunEditingSession(session, options);
  TellPageTheSession(nullptr);
  TellPageTheEnd(code);
  return code;
}
