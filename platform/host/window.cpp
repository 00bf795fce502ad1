#include "platform/host/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "platform/cp437.h"
#include "platform/host/bare_display.h"
#include "platform/host/bios_keys.h"
#include "platform/host/stop.h"
#include "platform/host/window_scale.h"
#include "platform/machine.h"

namespace platform::host {
namespace {

constexpr int kAudioRate = 22050;
constexpr uint32_t kMaxQueuedAudio = kAudioRate * 2 * 2;  // two seconds of 16-bit samples
constexpr auto kFrameInterval = std::chrono::milliseconds(15);

// Names of the keys that are not characters, as the BIOS key table knows them.
const char* key_name(SDL_Keycode k) {
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "enter";
    case SDLK_ESCAPE:
      return "esc";
    case SDLK_TAB:
      return "tab";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_HOME:
      return "home";
    case SDLK_END:
      return "end";
    case SDLK_PAGEUP:
      return "pgup";
    case SDLK_PAGEDOWN:
      return "pgdn";
    case SDLK_INSERT:
      return "ins";
    case SDLK_DELETE:
      return "del";
    case SDLK_F1:
      return "f1";
    case SDLK_F2:
      return "f2";
    case SDLK_F3:
      return "f3";
    case SDLK_F4:
      return "f4";
    case SDLK_F5:
      return "f5";
    case SDLK_F6:
      return "f6";
    case SDLK_F7:
      return "f7";
    case SDLK_F8:
      return "f8";
    case SDLK_F9:
      return "f9";
    case SDLK_F10:
      return "f10";
    default:
      return nullptr;
  }
}

}  // namespace

struct Window::Impl {
  Machine& machine;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  PictureScaler scaler;  // the picture at the size of its area in the window
  bool cursor_shown = true;
  SDL_AudioDeviceID audio = 0;
  std::vector<uint32_t> pixels;
  uint64_t shown_generation = 0;
  bool dirty = true;  // the window needs a frame whatever the picture (exposed, resized)
  std::chrono::steady_clock::time_point last_frame{};
  bool swallow_text = false;  // the key press just handled must not type its character too
  uint16_t buttons = 0;
  double phase = 0;
  std::unique_ptr<BareDisplay> bare;  // set on an X display without a window manager

  explicit Impl(Machine& m) : machine(m), pixels(size_t(vga::kWidth) * vga::kHeight) {}

  ~Impl() {
    machine.speaker().set_sink(nullptr);
    if (audio) SDL_CloseAudioDevice(audio);
    scaler.release();
    bare.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();  // also ends SDL's session-bus connection
  }

  // The 4:3 area of the window the picture fills.
  SDL_Rect picture_rect() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return picture_area(w, h);
  }

  void push(io::Key k) { machine.keyboard().push(k); }

  void update_shift_state() {
    const SDL_Keymod mod = SDL_GetModState();
    uint8_t s = 0;
    if (mod & KMOD_RSHIFT) s |= kShiftRight;
    if (mod & KMOD_LSHIFT) s |= kShiftLeft;
    if (mod & KMOD_CTRL) s |= kCtrlDown;
    if (mod & KMOD_LALT) s |= kAltDown;
    if (mod & KMOD_NUM) s |= 0x20;
    if (mod & KMOD_CAPS) s |= 0x40;
    machine.keyboard().shift_state = s;
  }

  // Keys that are not characters, and Alt and Ctrl combinations, come from key events;
  // characters come from text input, which knows the host's keyboard layout. The right Alt
  // key is the German layout's AltGr, which types characters.
  void key_down(const SDL_KeyboardEvent& e) {
    update_shift_state();
    const uint16_t mod = e.keysym.mod;
    const Modifier m = (mod & KMOD_LALT)    ? Modifier::Alt
                       : (mod & KMOD_CTRL)  ? Modifier::Ctrl
                       : (mod & KMOD_SHIFT) ? Modifier::Shift
                                            : Modifier::None;
    swallow_text = false;
    if (const char* name = key_name(e.keysym.sym)) {
      if (auto k = named_key(name, m)) push(*k);
      swallow_text = true;
      return;
    }
    if (m != Modifier::Alt && m != Modifier::Ctrl) return;
    // A character key with Alt or Ctrl: the layout's character names the key.
    const SDL_Keycode sym = e.keysym.sym;
    if (sym <= 0 || sym >= 0x10000) return;
    auto c = cp437::from_unicode(char32_t(sym), cp437::Controls::Glyphs);
    if (!c) return;
    if (auto k = char_key(*c, m)) push(*k);
    swallow_text = true;
  }

  void text_input(const char* text) {
    if (swallow_text) {
      swallow_text = false;
      return;
    }
    auto chars = cp437::decode_utf8(text);
    if (!chars) return;
    for (char32_t ch : *chars)
      if (auto c = cp437::from_unicode(ch, cp437::Controls::Glyphs)) push(key_for_char(*c));
  }

  void mouse_to(int wx, int wy) {
    // Window pixels (the renderer may scale them on high-density screens) to picture pixels.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const double sx = ww ? double(ow) / ww : 1, sy = wh ? double(oh) / wh : 1;
    const SDL_Rect r = picture_rect();
    const double px = wx * sx - r.x, py = wy * sy - r.y;
    // The host's cursor is hidden over the picture, where the program draws its own pointer.
    const bool over = px >= 0 && py >= 0 && px < r.w && py < r.h;
    if (over == cursor_shown) {
      SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
      cursor_shown = !over;
    }
    const int x = int(std::floor(px * vga::kWidth / r.w));
    const int y = int(std::floor(py * vga::kHeight / r.h));
    machine.mouse().move_to(std::clamp(x, 0, vga::kWidth - 1), std::clamp(y, 0, vga::kHeight - 1));
  }

  static uint16_t button_bit(uint8_t b) {
    return b == SDL_BUTTON_LEFT     ? io::Mouse::kLeft
           : b == SDL_BUTTON_RIGHT  ? io::Mouse::kRight
           : b == SDL_BUTTON_MIDDLE ? io::Mouse::kMiddle
                                    : 0;
  }

  // Handles one event; true when it was input for the program.
  bool handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        throw WindowClosed(kExitWindowClosed, "the window was closed");
      case SDL_KEYDOWN:
        key_down(e.key);
        return true;
      case SDL_KEYUP:
        update_shift_state();
        return true;
      case SDL_TEXTINPUT:
        text_input(e.text.text);
        return true;
      case SDL_MOUSEMOTION:
        mouse_to(e.motion.x, e.motion.y);
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        mouse_to(e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
          buttons |= button_bit(e.button.button);
        else
          buttons &= uint16_t(~button_bit(e.button.button));
        machine.mouse().set_buttons(buttons);
        return true;
      case SDL_WINDOWEVENT:
        dirty = true;
        return false;
      case SDL_SYSWMEVENT:
        if (bare) bare->handle(e);
        return false;
      default:
        return false;
    }
  }

  void present(bool force) {
    vga::Adapter& vga = machine.vga();
    const auto now = std::chrono::steady_clock::now();
    const bool changed = vga.generation() != shown_generation;
    if (!force && !dirty && !changed) return;
    // A program that draws between short waits gets a frame at most every 15 ms.
    if (!force && !dirty && now - last_frame < kFrameInterval) return;
    const bool new_picture = changed || force;
    if (new_picture) {
      vga.render(pixels.data());
      shown_generation = vga.generation();
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    scaler.draw(renderer, pixels.data(), new_picture, picture_rect());
    SDL_RenderPresent(renderer);
    dirty = false;
    last_frame = now;
  }

  // The speaker: a square wave of the tone queued to the audio device; never waits. Tones
  // beyond two seconds of queued sound are dropped rather than delayed.
  void tone(const io::Tone& t) {
    if (!audio || !(t.seconds > 0) || SDL_GetQueuedAudioSize(audio) > kMaxQueuedAudio) return;
    const size_t n = size_t(std::min(t.seconds, 2.0) * kAudioRate);
    std::vector<int16_t> samples(n, 0);
    if (t.frequency > 0 && t.frequency < kAudioRate / 2) {
      const double step = t.frequency / kAudioRate;
      for (size_t i = 0; i < n; ++i) {
        phase += step;
        phase -= std::floor(phase);
        samples[i] = phase < 0.5 ? 4000 : -4000;
      }
    }
    SDL_QueueAudio(audio, samples.data(), uint32_t(n * sizeof(int16_t)));
  }

  // Sound only where there is a device: without one the speaker stays silent, and the sound
  // library is not asked to open one (which would fill standard error with its complaints).
  static bool sound_device_present() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec))
      if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
    // A sound server reached through a socket has no device files here.
    const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime_dir || !*runtime_dir) return false;
    for (const char* server : {"pulse/native", "pipewire-0"})
      if (std::filesystem::exists(std::filesystem::path(runtime_dir) / server, ec)) return true;
    return false;
  }

  void open_audio() {
    if (!sound_device_present()) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound: the speaker stays silent
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio) return;
    SDL_PauseAudioDevice(audio, 0);
    machine.speaker().set_sink([this](const io::Tone& t) { tone(t); });
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() {
  if (impl_) impl_->machine.set_idle_handler(nullptr);
}

std::unique_ptr<Window> Window::open(Machine& machine, const std::string& title,
                                     std::string& error) {
  // No display named and no video driver chosen: nothing to try (trying prints the
  // libraries' complaints on standard error).
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    error =
        "cannot open the window: no display (DISPLAY and WAYLAND_DISPLAY are not set); "
        "run with --keys FILE instead";
    return nullptr;
  }
  // SIGINT and SIGTERM stay the front end's (an interrupted run), not a closed window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display the video library falls back to drivers that show nothing: a window
  // there would wait for ever for keys no one can type.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name.empty() || name == "offscreen" || name == "dummy") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "cannot open the window: no display to show it on" +
            (name.empty() ? std::string() : " (only the video driver '" + name + "')") +
            "; run with --keys FILE instead";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(machine);
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  640, 480, SDL_WINDOW_RESIZABLE);
  if (impl->window) impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
  if (!impl->renderer) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  impl->bare = BareDisplay::attach(impl->window);
  SDL_StartTextInput();
  impl->open_audio();
  std::unique_ptr<Window> w(new Window(std::move(impl)));
  Window* self = w.get();
  machine.set_idle_handler([self] { self->on_idle(); });
  w->present(true);
  return w;
}

void Window::present(bool force) {
  impl_->present(force);
}

namespace {
// A program polls the buttons' state, not their events: a press and its release handled in one
// go would never be seen. Handling stops after each button change; the rest waits in the queue.
bool button_change(const SDL_Event& e) {
  return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
}
}  // namespace

void Window::on_idle() {
  SDL_Event e;
  bool input = false;
  while (SDL_PollEvent(&e)) {
    input = impl_->handle(e) || input;
    if (button_change(e)) break;
  }
  impl_->present(false);
  if (input) return;
  // Nothing happened: sleep until an event comes or 10 ms pass.
  if (SDL_WaitEventTimeout(&e, 10)) {
    impl_->handle(e);
    if (button_change(e)) return;
    while (SDL_PollEvent(&e)) {
      impl_->handle(e);
      if (button_change(e)) break;
    }
  }
}

}  // namespace platform::host
