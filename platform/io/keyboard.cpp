/*
 * Queues keys first in, first out; peek and pop give nullopt when nothing waits.
 */
#include "platform/io/keyboard.h"

namespace platform::io {

bool Keyboard::push(Key key) {
  if (buffer_.size() >= kCapacity) return false;
  buffer_.push_back(key);
  return true;
}

std::optional<Key> Keyboard::peek() const {
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

std::optional<Key> Keyboard::pop() {
  if (buffer_.empty()) return std::nullopt;
  Key k = buffer_.front();
  buffer_.pop_front();
  return k;
}

void Keyboard::flush() {
  buffer_.clear();
  // Otherwise the next DOS read would still return the second half of an old extended key.
  dos_pending_scan.reset();
}

}  // namespace platform::io
