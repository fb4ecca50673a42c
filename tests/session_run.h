// A session run from a script in a folder of the test's own, with what it said on standard error
// and the titles it gave the window; the script's state commands are where a test acts between
// passes (another program writing the page's file, say).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backends/script/script_device.h"
#include "drawing/paint_tools.h"
#include "loop/state_listing.h"
#include "session/editing_session.h"
#include "session/page_view.h"
#include "tests/kept_pages.h"

namespace pagedit {

namespace fs = std::filesystem;

// The script player with the titles the session gave the window, in order.
class TitledScriptDevice : public ScriptDevice {
 public:
  using ScriptDevice::ScriptDevice;
  std::vector<std::string> Titles;

 protected:
  void SetTitle(const std::string& utf8_title) override { Titles.push_back(utf8_title); }
};

class SessionRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("pagedit-session-test-" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  struct Run {
    int Code = 0;
    std::string Said;  // on standard error
    std::vector<std::string> Titles;
  };
  // The script in a session with options, in the test's folder; inspect runs at each state
  // and expect command.
  Run RunSession(
      const std::string& text, const SessionOptions& options,
      const std::function<void()>& inspect = [] {}) {
    std::string error;
    auto script = ParseScript(text, "session", error);
    EXPECT_TRUE(script) << error;
    if (!script) return {};
    Surface screen;
    TitledScriptDevice device(screen, std::move(*script));
    EditorState state(screen, device, PaintToolsInCycle);
    EditingSession session(state, options);
    device.SetStateSource([&state, &session, &inspect] {
      inspect();
      auto variables = ListStateVariables(state);
      for (auto& variable : session.StateVariables()) variables.push_back(std::move(variable));
      return variables;
    });
    StartupOptions startup;
    startup.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Run run;
    run.Code = RunEditingSession(session, startup);
    testing::internal::GetCapturedStdout();
    run.Said = testing::internal::GetCapturedStderr();
    run.Titles = device.Titles;
    fs::current_path(previous);
    return run;
  }

  static std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

}  // namespace pagedit
