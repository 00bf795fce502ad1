// The PC speaker: tones as events (frequency, duration). Nothing here blocks or sleeps; the
// front end logs the tones (headless) or plays them (window).
#pragma once

#include <functional>

namespace platform::io {

struct Tone {
  double frequency = 0;  // Hz; 0 is a rest
  double seconds = 0;
};

class Speaker {
 public:
  void set_sink(std::function<void(const Tone&)> sink) { sink_ = std::move(sink); }
  void tone(double frequency, double seconds) {
    if (sink_) sink_(Tone{frequency, seconds});
  }

 private:
  std::function<void(const Tone&)> sink_;
};

}  // namespace platform::io
