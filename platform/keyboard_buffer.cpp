/*
 * Key bytes leave in arrival order; a break never enters this queue.
 */
#include "platform/keyboard_buffer.h"

namespace pagedit {

void KeyboardBuffer::PushKey(std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) bytes_.push_back(byte);
}

std::uint8_t KeyboardBuffer::Pop() {
  // Undefined on an empty deque, even with a break pending.
  const std::uint8_t byte = bytes_.front();
  bytes_.pop_front();
  return byte;
}

}  // namespace pagedit
