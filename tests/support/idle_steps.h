// A program's input given as steps: one step is delivered each time the program waits (a key, a
// pointer action, or a look at the screen as the user sees it then). When the steps are used up
// the input ends, which leaves every field and pause as ESC does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/bios_keys.h"
#include "platform/machine.h"

namespace testsupport {

class IdleSteps {
 public:
  explicit IdleSteps(platform::Machine& machine) : machine_(machine) {
    machine_.set_idle_handler([this] {
      machine_.clock().advance_ticks(1);
      if (steps.empty()) {
        machine_.set_input_ended(true);
        return;
      }
      std::function<void()> step = std::move(steps.front());
      steps.erase(steps.begin());
      step();
    });
  }
  IdleSteps(const IdleSteps&) = delete;
  IdleSteps& operator=(const IdleSteps&) = delete;

  void key(const platform::io::Key& k, int times = 1) {
    for (int i = 0; i < times; ++i) steps.push_back([this, k] { machine_.keyboard().push(k); });
  }
  // The text typed, then Enter.
  void type(const std::string& text) {
    for (char c : text) key(platform::host::key_for_char(uint8_t(c)));
    key(platform::io::Key{0x1C, 0x0D});
  }
  // A click on the middle of a text cell.
  void click(int col, int row) {
    const int x = (col - 1) * 8 + 4, y = (row - 1) * 14 + 7;
    steps.push_back([this, x, y] { machine_.mouse().move_to(x, y); });
    steps.push_back([this] { machine_.mouse().set_buttons(platform::io::Mouse::kLeft); });
    steps.push_back([this] { machine_.mouse().set_buttons(0); });
    steps.push_back([] {});
  }

  std::vector<std::function<void()>> steps;

 private:
  platform::Machine& machine_;
};

}  // namespace testsupport
