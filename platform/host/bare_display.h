// A window on an X display that has no window manager. Nobody there gives a window the keyboard
// focus or answers the activation requests of desktop tools (a tool that activates the window
// before it types into it gives up when the root window announces no support for it). While no
// window manager runs, the window does that small part of the work itself: it takes the focus,
// announces itself as the active window on the root window, and takes the focus again when a
// client asks for its activation. It takes its announcements back when it closes.
#pragma once

#include <memory>

union SDL_Event;
struct SDL_Window;

namespace platform::host {

class BareDisplay {
 public:
  // nullptr unless the window is on an X display without a window manager.
  static std::unique_ptr<BareDisplay> attach(SDL_Window* window);
  ~BareDisplay();
  BareDisplay(const BareDisplay&) = delete;
  BareDisplay& operator=(const BareDisplay&) = delete;

  // A window-system event: an activation request for this window gives it the focus.
  void handle(const SDL_Event& e);

  struct Impl;

 private:
  explicit BareDisplay(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::host
