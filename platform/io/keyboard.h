// The BIOS keyboard buffer: 16 keys, each a scan code and a character (CP437; 0 for an
// extended key), as INT 16h and the DOS keyboard functions read them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace platform::io {

struct Key {
  uint8_t scan = 0;
  uint8_t ascii = 0;
  uint16_t word() const { return uint16_t(scan << 8 | ascii); }
};

class Keyboard {
 public:
  static constexpr size_t kCapacity = 16;
  // Puts a key into the buffer; a full buffer drops it (and beeps on a real PC).
  bool push(Key key);
  std::optional<Key> peek() const;
  std::optional<Key> pop();
  void flush();
  bool empty() const { return buffer_.empty(); }
  // Shift state byte as INT 16h 02h reports it (bit 0 right shift ... bit 3 Alt).
  uint8_t shift_state = 0;

 private:
  std::deque<Key> buffer_;
};

}  // namespace platform::io
