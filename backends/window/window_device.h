// The editor in a window: the screen shown with square pixels at the largest whole scale that
// fits the desktop, the keyboard and mouse from SDL events, real time for waits. F11 toggles
// full screen; F12 and PrintScreen save the screen as a PNG file in the current directory.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/recorder/script_recorder.h"
#include "backends/window/display_connection.h"
#include "pc/device.h"
#include "pc/surface.h"

struct SDL_Window;
union SDL_Event;

namespace pagedit {

class FramePresenter;
class KeyTranslator;

class WindowDevice : public Device {
 public:
  // Returns nullptr and a one-line reason when no window can be opened.
  static std::unique_ptr<WindowDevice> Open(Surface& screen, std::string& error);
  ~WindowDevice() override;

  // Everything the program takes in from now on is also written to the recorder.
  void SetRecorder(ScriptRecorder* recorder) { recorder_ = recorder; }

  // The SDL id of the window, for events made up by tests.
  std::uint32_t WindowId() const;

  long long ClockMilliseconds() const override { return program_clock_; }
  // Into the system's clipboard.
  void TextCopied(const EditorCommand& command, const std::string& utf8_text) override;

 protected:
  // Shows the page, then takes in events as they come until the time is up.
  void Wait(int milliseconds) override;
  void PollPointReached() override;
  void CollectInput() override;
  void WaitForInput() override;
  void SetTitle(const std::string& utf8_title) override;
  void ShowSystemPointer(bool shown) override;

 private:
  WindowDevice(Surface& screen, SDL_Window* window, std::unique_ptr<FramePresenter> presenter);
  void Present();
  void PresentNow();
  std::uint64_t NextFrameAt() const;
  bool NextEvent(std::uint64_t deadline, SDL_Event& event);
  void TakeIn(const SDL_Event& first);
  void TakeInWaitingEvents();
  void SettleKeys();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void StageCommand(EditorCommand command);
  void StagePaste();
  void Dropped(std::string path);
  void StageButton(MouseButton button, bool down);
  void ReleaseHeldButtons();
  void MovePointer(int x, int y);
  void ToggleFullScreen();
  void LeaveFullScreen();
  void ToggleCoverDisplay();
  void SaveScreenshot();
  void StageKeys();
  void HandBack(HandBackPoint point);
  void DropKeysBeyondRoom();

  // Input waits here until the program reaches a hand-back point: its next poll point or the
  // end of a wait. So what it sees depends only on where it is, and a recording replays exactly.
  struct StagedInput {
    enum Kind { Move, Press, Release, Keys, Break, Command } What;
    int X = 0, Y = 0;
    MouseButton Button = MouseButton::Left;
    std::string Bytes = {};
    EditorCommand Given = {};
  };
  void Give(const StagedInput& input, HandBackPoint point);

  Surface& screen_;
  SDL_Window* window_;
  std::unique_ptr<FramePresenter> presenter_;
  DisplayConnection display_;
  KeyboardBuffer staged_keys_;
  std::unique_ptr<KeyTranslator> keys_;
  std::vector<StagedInput> staged_;
  ScriptRecorder* recorder_ = nullptr;
  bool loop_started_ = false;
  std::array<bool, 3> buttons_down_{};  // as staged
  bool frame_held_back_ = false;
  long long last_frame_period_ = -1;  // SDL ticks / frame_milliseconds_ of the last frame shown
  int frame_milliseconds_;            // one refresh of the display
  long long program_clock_ = 0;       // the sum of the program's waits
  struct WindowPlace {
    int X = 0, Y = 0, Width = 0, Height = 0;
  };
  std::optional<WindowPlace> covered_from_;       // the window's place while it covers the display
  int windowed_width_ = 0, windowed_height_ = 0;  // its size before it went full screen
  bool windowed_maximised_ = false;
};

}  // namespace pagedit
