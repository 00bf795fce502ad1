/*
 * Keeps a pointer position clamped to its ranges and, separately, motion counters that take the
 * unclamped distance. Host moves feed both through move_by; driver calls read them, set the
 * position alone or reset both. Without a mouse, reset, status and read_motion return zeroed
 * results.
 */
#include "platform/io/mouse.h"

#include <cstdint>

namespace platform::io {
namespace {
// Pixels to mickeys: 8 mickeys per 8 pixels on both axes.
constexpr int kMickeysPer8Pixels = 8;
// The counters are 16-bit and wrap like the driver's.
int16_t wrap16(int v) {
  return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}
}  // namespace

Mouse::ResetResult Mouse::reset() {
  if (!present_) return {};
  x_min_ = 0, x_max_ = 639, y_min_ = 0, y_max_ = 349;
  x_ = 320, y_ = 175;
  cursor_level_ = -1;
  mickey_x_ = mickey_y_ = 0;
  return {0xFFFF, 2};
}

Mouse::Status Mouse::status() const {
  if (!present_) return {};
  return {int16_t(x_), int16_t(y_), buttons_};
}

void Mouse::set_position(int x, int y) {
  x_ = clamp(x, x_min_, x_max_);
  y_ = clamp(y, y_min_, y_max_);
}

void Mouse::set_x_range(int min, int max) {
  if (min > max) std::swap(min, max);
  x_min_ = min, x_max_ = max;
  x_ = clamp(x_, x_min_, x_max_);
}

void Mouse::set_y_range(int min, int max) {
  if (min > max) std::swap(min, max);
  y_min_ = min, y_max_ = max;
  y_ = clamp(y_, y_min_, y_max_);
}

Mouse::Motion Mouse::read_motion() {
  if (!present_) return {};
  Motion m{wrap16(mickey_x_), wrap16(mickey_y_)};
  mickey_x_ = mickey_y_ = 0;
  return m;
}

void Mouse::move_to(int x, int y) {
  move_by(x - x_, y - y_);
}

void Mouse::move_by(int dx, int dy) {
  if (!present_) return;
  // The counter takes the full dx even when the range stops the pointer: at x = 630 with the
  // default range, dx = 20 adds 20 mickeys while x ends at 639.
  mickey_x_ = wrap16(mickey_x_ + dx * kMickeysPer8Pixels / 8);
  mickey_y_ = wrap16(mickey_y_ + dy * kMickeysPer8Pixels / 8);
  set_position(x_ + dx, y_ + dy);
}

}  // namespace platform::io
