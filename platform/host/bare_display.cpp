/*
 * Fills in for a missing window manager on an X11 display: it announces on the root window that
 * _NET_ACTIVE_WINDOW is supported, names the SDL window as active, and answers activation requests
 * by giving that window the input focus. attach announces, handle needs the SDL events passed to
 * it, and the destructor withdraws the announcement. The window and the display connection come
 * from SDL and are used until destruction, so they must outlive the object.
 */
#include "platform/host/bare_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::host {

struct BareDisplay::Impl {
  SDL_Window* sdl_window = nullptr;
  Display* display = nullptr;
  ::Window window = 0;
  ::Window root = 0;
  Atom supported = 0;
  Atom active = 0;
};

namespace {

bool has_property(Display* d, ::Window w, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // A missing property also returns Success, but with type None, so the result needs both tests.
  const int r = XGetWindowProperty(d, w, property, 0, 1, False, AnyPropertyType, &type, &format,
                                   &items, &after, &data);
  if (data) XFree(data);
  return r == Success && type != None;
}

// The window a window property names, or 0.
::Window window_property(Display* d, ::Window w, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window value = 0;
  // Xlib hands back format 32 items as longs, even where a long has 64 bits, so the cast to Window
  // fits.
  if (XGetWindowProperty(d, w, property, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                         &data) == Success &&
      data && type == XA_WINDOW && format == 32 && items == 1)
    value = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return value;
}

}  // namespace

std::unique_ptr<BareDisplay> BareDisplay::attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to know which layout of info the caller was built with.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->sdl_window = window;
  impl->display = info.info.x11.display;
  impl->window = info.info.x11.window;
  Display* d = impl->display;
  impl->root = DefaultRootWindow(d);
  impl->supported = XInternAtom(d, "_NET_SUPPORTED", False);
  impl->active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  // A window manager (or what one left behind) speaks for the display: leave it alone.
  if (has_property(d, impl->root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False)) ||
      has_property(d, impl->root, impl->supported))
    return nullptr;
  XChangeProperty(d, impl->root, impl->supported, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&impl->active), 1);
  XChangeProperty(d, impl->root, impl->active, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&impl->window), 1);
  // Activation requests go to the root window as client messages.
  XWindowAttributes attributes;
  // XSelectInput replaces this client's whole mask, so the events already selected on the root are
  // kept.
  if (XGetWindowAttributes(d, impl->root, &attributes))
    XSelectInput(d, impl->root, attributes.your_event_mask | SubstructureNotifyMask);
  XFlush(d);
  // SDL leaves these events off by default; without this, handle would see no client messages.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetWindowInputFocus(window);
  return std::unique_ptr<BareDisplay>(new BareDisplay(std::move(impl)));
}

BareDisplay::BareDisplay(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

BareDisplay::~BareDisplay() {
  Display* d = impl_->display;
  // Only what still holds this window's announcement is taken back.
  if (window_property(d, impl_->root, impl_->active) == impl_->window) {
    XDeleteProperty(d, impl_->root, impl_->active);
    // If left behind, this property would make the next attach return null.
    XDeleteProperty(d, impl_->root, impl_->supported);
    XFlush(d);
  }
}

void BareDisplay::handle(const SDL_Event& e) {
  if (e.type != SDL_SYSWMEVENT || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  // xclient.window names the window to activate, not the root that received the message.
  if (x.type != ClientMessage || x.xclient.message_type != impl_->active ||
      x.xclient.window != impl_->window)
    return;
  SDL_SetWindowInputFocus(impl_->sdl_window);
}

}  // namespace platform::host
