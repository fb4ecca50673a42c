// The editor in a window: the screen shown with square pixels at the largest whole scale that
// fits the desktop, the keyboard and mouse from SDL events, real time for waits. F11 toggles
// full screen; F12 and PrintScreen save the screen as a PNG file in the current directory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/device.h"
#include "platform/surface.h"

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

  // Shows the page, then takes in events as they come until the time is up.
  void WaitMilliseconds(int milliseconds) override;

  // The SDL id of the window, for events made up by tests.
  std::uint32_t WindowId() const;

 protected:
  void CollectInput() override;
  void WaitForInput() override;

 private:
  WindowDevice(Surface& screen, SDL_Window* window, std::unique_ptr<FramePresenter> presenter);
  void Present();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void MovePointer(int x, int y);
  void ToggleFullScreen();
  void SaveScreenshot();
  void ShowSystemPointerAsDriverDoes();

  Surface& screen_;
  SDL_Window* window_;
  std::unique_ptr<FramePresenter> presenter_;
  std::unique_ptr<KeyTranslator> keys_;
  bool system_pointer_shown_ = true;
};

}  // namespace pagedit
