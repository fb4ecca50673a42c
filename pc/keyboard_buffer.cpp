/*
 * Keeps typed and pasted bytes in two queues and merges them on reading, by a count of the typed
 * bytes that go first. Room is measured in keys, over the typed queue alone.
 */
#include "pc/keyboard_buffer.h"

#include <algorithm>

namespace pagedit {
namespace {

// A key is one byte, or 0 and the scan code after it.
std::size_t KeyLength(std::uint8_t first, std::size_t bytes_left) {
  return first == 0 && bytes_left > 1 ? 2 : 1;
}

}  // namespace

void KeyboardBuffer::PushKey(std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) bytes_.push_back(byte);
}

void KeyboardBuffer::PushPasted(std::string_view bytes) {
  // A further paste joins the one still waiting, so keys typed between the two are read after
  // both.
  if (pasted_.empty()) typed_before_paste_ = bytes_.size();
  pasted_.insert(pasted_.end(), bytes.begin(), bytes.end());
}

std::uint8_t KeyboardBuffer::Pop() {
  const bool pasted_next = !pasted_.empty() && typed_before_paste_ == 0;
  std::deque<std::uint8_t>& from = pasted_next || bytes_.empty() ? pasted_ : bytes_;
  // With 2 typed bytes ahead of a paste, two reads count down to 0, then pasted_ is read until
  // empty.
  if (!pasted_next && typed_before_paste_ > 0) --typed_before_paste_;
  const std::uint8_t byte = from.front();
  from.pop_front();
  ++bytes_taken_;
  return byte;
}

std::size_t KeyboardBuffer::KeysWaiting() const {
  std::size_t keys = 0;
  for (std::size_t index = 0; index < bytes_.size(); ++keys)
    index += KeyLength(bytes_[index], bytes_.size() - index);
  return keys;
}

std::size_t KeyboardBuffer::KeyboardRoom() const {
  return KeyboardKeyLimit - std::min(KeysWaiting(), KeyboardKeyLimit);
}

std::string KeyboardBuffer::FitKeys(std::string_view bytes, std::size_t& room) {
  std::size_t end = 0;
  for (; end < bytes.size() && room > 0; --room)
    end += KeyLength(static_cast<std::uint8_t>(bytes[end]), bytes.size() - end);
  return std::string(bytes.substr(0, end));
}

}  // namespace pagedit
