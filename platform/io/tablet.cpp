/*
 * Turns one-byte commands into answers queued in out_, which transmit hands out one byte per call.
 * The pen state is only stored by point, so a report carries whatever was stored last when its
 * command arrives.
 */
#include "platform/io/tablet.h"

#include <algorithm>
#include <cstdio>

namespace platform::io {

void Tablet::set_mode(TabletMode mode) {
  mode_ = mode;
  out_.clear();
}

bool Tablet::parse_mode(const std::string& text, TabletMode& mode) {
  if (text == "none")
    mode = TabletMode::None;
  else if (text == "text")
    mode = TabletMode::Text;
  else if (text == "binary")
    mode = TabletMode::Binary;
  else
    return false;
  return true;
}

void Tablet::point(int x, int y, uint8_t button) {
  // Negative values stop at 0, so the shifts and four-digit fields in report never see a sign.
  x_ = std::max(x, 0);
  y_ = std::max(y, 0);
  button_ = button;
}

void Tablet::receive(uint8_t byte, const LineSettings& line) {
  if (mode_ == TabletMode::None) return;
  if (line.baud != 9600 || line.data_bits != 8) return;
  switch (byte) {
    case 'D':
      out_.clear();
      break;
    case 'P':
      report();
      break;
    case 'w':
      out_.push_back(kStatus);
      break;
    default:
      break;
  }
}

void Tablet::report() {
  if (mode_ == TabletMode::Text) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d,%04d,%d\r\n", std::min(x_, 9999), std::min(y_, 9999),
                  button_ % 10);
    for (const char* p = text; *p; ++p) out_.push_back(uint8_t(*p));
  } else {
    // The 14-bit limit keeps both halves under 80h, so only the first byte has its top bit set: x
    // = 1000 goes out as 68h, 07h.
    const int x = std::min(x_, 16383), y = std::min(y_, 16383);
    for (int b : {0x80 | (button_ & 7), x & 0x7F, x >> 7, y & 0x7F, y >> 7})
      out_.push_back(uint8_t(b));
  }
}

std::optional<uint8_t> Tablet::transmit() {
  if (out_.empty()) return std::nullopt;
  const uint8_t b = out_.front();
  out_.pop_front();
  return b;
}

}  // namespace platform::io
