// The editor in a web page: the screen drawn into the page's canvas, the keyboard and the
// pointer from the page's events, real time for waits. A wait that puts the program's clock
// ahead of real time yields to the browser until its next frame, which delivers the page's
// events meanwhile; the program takes them in when the wait ends and at its poll point, as the
// window does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/device.h"
#include "pc/pc_keyboard.h"
#include "pc/surface.h"

namespace pagedit {

class BrowserDevice : public Device {
 public:
  explicit BrowserDevice(Surface& screen);

  // What the page asks of the program, done between passes, where the page holds no overlay;
  // the handler's answer goes back to the page.
  enum class PageRequest { WritePageFile = 1, DrawScreenFile = 2, DropPicture = 3 };

  using PageRequestHandler = std::function<std::string(PageRequest, const std::string& argument)>;
  void SetPageRequestHandler(PageRequestHandler handler) {
    page_request_handler_ = std::move(handler);
  }

  // The sum of the program's waits; it stands still while the tab is hidden.
  long long ClockMilliseconds() const override { return program_clock_; }
  // The page puts the text on the system's clipboard.
  void TextCopied(const EditorCommand& command, const std::string& utf8_text) override;

 protected:
  // Hands the page what changed, then gives the browser the time.
  void Wait(int milliseconds) override;
  void PollPointReached() override;
  void CollectInput() override;
  void WaitForInput() override;
  // The tab's title tells the page's state, as the window's does.
  void SetTitle(const std::string& utf8_title) override;
  void ShowSystemPointer(bool shown) override;

 private:
  void HandChangesToPage();
  void HandBack(HandBackPoint point);
  void KeepPace();
  void HandleEvent(const int* fields, const std::string& text, HandBackPoint point);

  Surface& screen_;
  KeyTranslator keys_;
  std::vector<std::uint32_t> pixels_;  // the page as RGBA bytes, one row after another
  bool whole_page_wanted_ = true;
  long long program_clock_ = 0;
  double clock_start_;  // real time when the program's clock stood at 0, moved on past stalls
  std::vector<std::pair<PageRequest, std::string>> page_requests_;
  PageRequestHandler page_request_handler_;
};

}  // namespace pagedit
