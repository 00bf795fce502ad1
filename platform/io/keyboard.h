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
  size_t size() const { return buffer_.size(); }
  // Shift state byte as INT 16h 02h reports it (bit 0 right shift ... bit 3 Alt).
  uint8_t shift_state = 0;

  // The scan code a DOS read owes after it returned 0 for an extended key; emptied by a
  // flush along with the buffer.
  std::optional<uint8_t> dos_pending_scan;

 private:
  std::deque<Key> buffer_;
};

}  // namespace platform::io
