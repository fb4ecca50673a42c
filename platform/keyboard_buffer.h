// The keyboard buffer: key bytes wait here until the program reads them. A key without a
// character is two bytes, 0 and its scan code. Ctrl+Break is remembered until the next read.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <utility>

namespace pagedit {

class KeyboardBuffer {
 public:
  void Push(std::uint8_t byte) { bytes_.push_back(byte); }
  void PushKey(std::initializer_list<std::uint8_t> bytes);
  void PushBreak() { break_pending_ = true; }
  bool Available() const { return break_pending_ || !bytes_.empty(); }
  bool BreakPending() const { return break_pending_; }
  // Takes the pending break away, for a buffer that only stages keys for another.
  bool TakeBreak() { return std::exchange(break_pending_, false); }
  std::uint8_t Pop();  // only when a byte is waiting
  std::size_t Size() const { return bytes_.size(); }

 private:
  std::deque<std::uint8_t> bytes_;
  bool break_pending_ = false;
};

}  // namespace pagedit
