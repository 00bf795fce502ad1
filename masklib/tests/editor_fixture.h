// A computation program's context whose input is played from a list of steps: keys (one
// at a time, as a person types) and pointer actions at given virtual times. Every wait of
// the program lets one timer tick pass. When the steps are used up the input ends, which
// ends a waiting field as ESC would. Beeps are counted.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "devices/mouse.h"
#include "masklib/tests/mask_fixture.h"
#include "platform/host/bios_keys.h"

namespace masklib::testing {

using platform::io::Key;
using Keys = std::vector<Key>;

inline Keys typed(const std::string& text) {
  Keys keys;
  for (char c : text) keys.push_back(platform::host::key_for_char(uint8_t(c)));
  return keys;
}
inline Key named(const std::string& name) {
  return *platform::host::named_key(name, platform::host::Modifier::None);
}
inline Key alt(char c) {
  return *platform::host::char_key(uint8_t(c), platform::host::Modifier::Alt);
}
inline Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Keys operator+(Keys a, Key b) {
  a.push_back(b);
  return a;
}
inline const Key kEnter{0x1C, 0x0D}, kEsc{0x01, 0x1B}, kTab{0x0F, 0x09}, kBackspace{0x0E, 0x08},
    kLeft{0x4B, 0}, kRight{0x4D, 0}, kUp{0x48, 0}, kDown{0x50, 0}, kHome{0x47, 0}, kEnd{0x4F, 0},
    kIns{0x52, 0}, kDel{0x53, 0}, kPgUp{0x49, 0}, kPgDn{0x51, 0}, kCtrlRight{0x74, 0}, kF1{0x3B, 0},
    kF5{0x3F, 0};

class EditorTest : public MaskTest {
 public:
  static constexpr double kTick = 1.0 / 18.2065;

  struct Step {
    double at = 0;  // virtual seconds after the start; keys go whenever the buffer is empty
    std::function<void(platform::Machine&)> act;
    bool is_key = false;
  };

  EditorTest() {
    standard_screen();
    machine.speaker().set_sink([this](const platform::io::Tone&) { ++beeps; });
    machine.set_idle_handler([this] { idle(); });
  }

  void idle() {
    machine.clock().advance_ticks(1);
    elapsed += kTick;
    if (!armed || !machine.keyboard().empty()) return;
    if (!steps.empty() && steps.front().at <= elapsed) {
      Step s = steps.front();
      steps.pop_front();
      s.act(machine);
      return;
    }
    if (steps.empty()) {
      if (waiting_screen.empty()) waiting_screen = text();
      machine.set_input_ended(true);
    }
  }

  void keys(const Keys& list) {
    armed = true;
    for (const Key& k : list)
      steps.push_back({0, [k](platform::Machine& m) { m.keyboard().push(k); }, true});
  }
  void at(double seconds, std::function<void(platform::Machine&)> act) {
    armed = true;
    steps.push_back({seconds, std::move(act), false});
  }

  // The mouse as the pointer device, the program's pointer and the driver's at (x, y).
  void use_mouse(int x = 320, int y = 175) {
    int16_t present = 0, buttons = 0;
    devices::reset_mouse(machine, present, buttons);
    machine.mouse().move_to(x, y);
    machine.mouse().read_motion();
    ctx.screen.pointer_device = PointerDevice::Mouse;
    ctx.screen.pointer_x = x;
    ctx.screen.pointer_y = y;
  }
  // The pixel of the middle of a text cell.
  static int cell_x(int column) { return (column - 1) * 8 + 4; }
  static int cell_y(int row) { return (row - 1) * 14 + 7; }

  // A click at the cell: move there, press, release one tick later.
  void click_cell(double when, int row, int column) {
    const int x = cell_x(column), y = cell_y(row);
    at(when, [x, y](platform::Machine& m) { m.mouse().move_to(x, y); });
    at(when, [](platform::Machine& m) { m.mouse().set_buttons(platform::io::Mouse::kLeft); });
    at(when, [](platform::Machine& m) { m.mouse().set_buttons(0); });
  }

  bool armed = false;  // the steps have begun; the input ends only after them
  int beeps = 0;
  double elapsed = 0;
  std::deque<Step> steps;
  std::vector<std::string> waiting_screen;
};

}  // namespace masklib::testing
