// The SDL2 window front end: shows the 640 x 350 picture stretched to a 4:3 window, turns
// the host keyboard and mouse into BIOS keys and mouse-driver input, and plays the speaker.
//
// It works from Machine::idle(): each call takes the pending events, presents a new frame when
// the picture changed, and, when no input came, sleeps until an event arrives or 10 ms pass,
// so a program that waits for a key costs almost no processor time. Closing the window ends
// the run (WindowClosed, exit code 130).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/speaker.h"

namespace platform {
class Machine;
}

namespace platform::host {

class Window {
 public:
  // Opens the window (640 x 480, resizable) and installs the idle handler; nullptr with a
  // message in error when there is no display to open it on.
  static std::unique_ptr<Window> open(Machine& machine, const std::string& title,
                                      std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The idle handler's work. Throws WindowClosed.
  void on_idle();
  // Presents the picture now when it changed since the last frame (or when forced).
  void present(bool force = false);

  struct Impl;

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::host
