// A digitizer tablet on a serial line at 9600 baud, 8 data bits. It speaks a text protocol or a
// binary one (chosen by configuration) and answers one-byte commands:
//   "D" reset (drops any answer not yet sent), "P" report the current point, "w" status (07h).
// Text point: "XXXX,YYYY,B" then CR LF (four digits each, B the button digit).
// Binary point: 80h | button, x & 7Fh, x >> 7, y & 7Fh, y >> 7.
// Bytes sent at another speed or word length arrive garbled and are ignored.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/io/uart.h"

namespace platform::io {

enum class TabletMode { None, Text, Binary };

class Tablet : public SerialPeer {
 public:
  // Configuration (--tablet none|text|binary); none by default. With none the tablet is
  // not on the line.
  void set_mode(TabletMode mode);
  TabletMode mode() const { return mode_; }
  // Parses "none", "text", "binary"; false for anything else.
  static bool parse_mode(const std::string& text, TabletMode& mode);

  // Host side: the pen position in tablet units (clamped to 0..9999 for the text protocol,
  // 0..16383 for the binary one) and the button: 0 none, 1 the first button, 2.. the others
  // (the text protocol sends it as a digit, the binary one in the low three bits).
  void point(int x, int y, uint8_t button);
  static constexpr uint8_t kStatus = 0x07;

  // SerialPeer
  void receive(uint8_t byte, const LineSettings& line) override;
  std::optional<uint8_t> transmit() override;
  uint8_t modem_status() const override { return mode_ == TabletMode::None ? 0 : 0x30; }

 private:
  void report();
  TabletMode mode_ = TabletMode::None;
  int x_ = 0, y_ = 0;
  uint8_t button_ = 0;
  std::deque<uint8_t> out_;
};

}  // namespace platform::io
