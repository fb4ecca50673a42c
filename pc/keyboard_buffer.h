// The keyboard buffer: key bytes wait here until the program reads them. A key without a
// character is two bytes, 0 and its scan code. Ctrl+Break is remembered until the next read.
// Like a PC's, the buffer has room for 15 keys from the keyboard; a script fills it at will.
// Pasted text waits beside it, as long as it is, and is read as if typed: after the keys that
// were waiting when it came and before those typed later.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace pagedit {

class KeyboardBuffer {
 public:
  void Push(std::uint8_t byte) { bytes_.push_back(byte); }
  void PushKey(std::initializer_list<std::uint8_t> bytes);
  void PushBreak() { break_pending_ = true; }
  // Key bytes that take none of the keyboard's room.
  void PushPasted(std::string_view bytes);
  bool Available() const { return break_pending_ || !bytes_.empty() || !pasted_.empty(); }
  bool BreakPending() const { return break_pending_; }
  // Takes the pending break away, for a buffer that only stages keys for another.
  bool TakeBreak() { return std::exchange(break_pending_, false); }
  std::uint8_t Pop();  // only when a byte is waiting
  // The bytes waiting, pasted ones included.
  std::size_t Size() const { return bytes_.size() + pasted_.size(); }
  // The bytes read so far: whether a pass took a key.
  std::uint64_t BytesTaken() const { return bytes_taken_; }

  // Keys typed on a full buffer are lost, so a held key stops soon after it is let go.
  static constexpr std::size_t KeyboardKeyLimit = 15;
  std::size_t KeysWaiting() const;
  std::size_t KeyboardRoom() const;
  // The first keys of the bytes that fit in the room; they take it up.
  static std::string FitKeys(std::string_view bytes, std::size_t& room);

 private:
  std::deque<std::uint8_t> bytes_;
  std::deque<std::uint8_t> pasted_;
  std::size_t typed_before_paste_ = 0;  // bytes_ read before pasted_
  bool break_pending_ = false;
  std::uint64_t bytes_taken_ = 0;
};

}  // namespace pagedit
