// pagedit: with no arguments the editor in a window, with a page that page; with --script FILE
// the same editor driven by a script on a virtual clock, with no window; --record, --render,
// --import, --text and the others as the usage says.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "app/command_line.h"
#include "app/import_pictures.h"
#include "app/page_texts.h"
#include "app/render_pages.h"
#include "app/sprite_lookup.h"
#include "backends/pictures/sdl_picture_decoder.h"
#include "backends/recorder/script_recorder.h"
#include "backends/script/script_device.h"
#include "backends/script/script_file.h"
#include "backends/window/display_loss.h"
#include "backends/window/window_device.h"
#include "drawing/paint_tools.h"
#include "host/terminal_text.h"
#include "loop/startup.h"
#include "loop/state_listing.h"
#include "session/editing_session.h"

namespace {

constexpr int UsageExitCode = 64;

std::string ExecutableDirectory() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : executable.parent_path().string();
}

pagedit::StartupOptions DefaultOptions() {
  pagedit::StartupOptions options;
  options.SpriteFile = pagedit::FindPointerPicture(ExecutableDirectory());
  return options;
}

pagedit::SessionOptions SessionOptionsOf(const pagedit::CommandLine& line, bool in_window) {
  pagedit::SessionOptions options;
  options.RecoveryDirectory = line.RecoveryDirectory;
  if (in_window && options.RecoveryDirectory.empty())
    options.RecoveryDirectory = pagedit::DefaultRecoveryDirectory();
  options.TellsWhenNotKept = in_window;
  options.Recover = line.Recover;
  // A script keeps no page of its own without the option, but opens one from the usual folder.
  options.RecoverFrom =
      line.RecoveryDirectory.empty() ? pagedit::DefaultRecoveryDirectory() : line.RecoveryDirectory;
  options.ShowKeptNote = in_window;
  options.OpenPage = std::filesystem::path(line.Page).filename().string();
  return options;
}

// With a page named, the editor works in the page's folder, as if started there: LOAD VRN,
// SAVE VRN, pictures and the pointer picture are looked for beside it. A folder given for kept
// pages stays the one it named. False, said why, when the folder cannot be entered.
bool EnterPageFolder(pagedit::CommandLine& line) {
  const std::filesystem::path folder = std::filesystem::path(line.Page).parent_path();
  if (folder.empty()) return true;
  if (!line.RecoveryDirectory.empty())
    line.RecoveryDirectory = std::filesystem::absolute(line.RecoveryDirectory).string();
  if (chdir(folder.c_str()) == 0) return true;
  std::fprintf(stderr, "pagedit: %s: %s\n", pagedit::TerminalSafe(folder.string()).c_str(),
               std::strerror(errno));
  return false;
}

// record_file empty: no recording.
int RunInWindow(const std::string& record_file, pagedit::CommandLine line) {
  std::string error;
  std::unique_ptr<pagedit::ScriptRecorder> recorder;
  if (!record_file.empty() && !(recorder = pagedit::ScriptRecorder::Create(record_file, error))) {
    std::fprintf(stderr, "pagedit: the session cannot be recorded: %s\n",
                 pagedit::TerminalSafe(error).c_str());
    return UsageExitCode;
  }
  if (!EnterPageFolder(line)) return 1;
  pagedit::Surface screen;
  auto device = pagedit::WindowDevice::Open(screen, error);
  if (!device) {
    std::fprintf(stderr, "pagedit: no window can be opened: %s\n",
                 pagedit::TerminalSafe(error).c_str());
    return 1;
  }
  device->SetRecorder(recorder.get());
  pagedit::EditorState state(screen, *device, pagedit::PaintToolsInCycle);
  pagedit::SdlPictureDecoder decoder;
  state.Documents.Decoder = &decoder;
  pagedit::EditingSession session(state, SessionOptionsOf(line, true));
  // The session's end writes files only, so it can still keep the page once the display is gone.
  pagedit::WhenDisplayLost([&session] { session.End(); });
  const int code = pagedit::RunEditingSession(session, DefaultOptions());
  pagedit::WhenDisplayLost({});
  return code;
}

int RunScript(const std::string& file, pagedit::CommandLine line) {
  std::string error;
  auto script = pagedit::LoadScript(file, error);
  if (!script) {
    std::fprintf(stderr, "%s\n", pagedit::TerminalSafe(error).c_str());
    return UsageExitCode;
  }
  if (!EnterPageFolder(line)) return 1;
  pagedit::Surface screen;
  pagedit::ScriptDevice device(screen, std::move(*script));
  pagedit::EditorState state(screen, device, pagedit::PaintToolsInCycle);
  pagedit::SdlPictureDecoder decoder;
  state.Documents.Decoder = &decoder;
  pagedit::EditingSession session(state, SessionOptionsOf(line, false));
  device.SetStateSource([&state, &session] {
    auto variables = pagedit::ListStateVariables(state);
    for (auto& variable : session.StateVariables()) variables.push_back(std::move(variable));
    return variables;
  });
  return pagedit::RunEditingSession(session, DefaultOptions());
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit then fails like a full disk, with a message, instead of
  // ending the program and losing the page.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string error;
  const auto line = pagedit::ParseCommandLine(argc, argv, error);
  if (!line) {
    std::fprintf(stderr, "pagedit: %s (see pagedit --help)\n",
                 pagedit::TerminalSafe(error).c_str());
    return UsageExitCode;
  }
  switch (line->Mode) {
    case pagedit::ProgramMode::Window: return RunInWindow("", *line);
    case pagedit::ProgramMode::Record: return RunInWindow(line->File, *line);
    case pagedit::ProgramMode::Script: return RunScript(line->File, *line);
    case pagedit::ProgramMode::Render: return pagedit::RenderPages(line->Render);
    case pagedit::ProgramMode::Import: {
      pagedit::SdlPictureDecoder decoder;
      return pagedit::ImportPictures(line->Import, decoder);
    }
    case pagedit::ProgramMode::Text: return pagedit::PrintPageTexts(line->TextPages);
    case pagedit::ProgramMode::Help: std::fputs(pagedit::UsageText, stdout); return 0;
    case pagedit::ProgramMode::Version:
      std::fputs(pagedit::VersionText().c_str(), stdout);
      return 0;
  }
  return UsageExitCode;
}
