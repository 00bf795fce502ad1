/*
 * Plays script steps into a machine, at most one piece of input per wait, and moves the virtual
 * clock by hand. The constructor hooks on_idle into the machine; each call returns to let the
 * program go on or throws to end the run. The position in the script, a pending button release and
 * a held modifier carry over from wait to wait, and elapsed_ measures the time limits. After the
 * program returns, check_steps_reached judges what is left of the script.
 */
#include "platform/host/headless.h"

#include <cstdio>
#include <utility>

#include "platform/cp437.h"
#include "platform/host/snapshot.h"
#include "platform/host/stop.h"
#include "platform/machine.h"

namespace platform::host {

namespace {
constexpr double kTickSeconds = 86400.0 / io::Clock::kTicksPerDay;
// Virtual seconds a run may go on after its script is used up, however the picture changes.
constexpr double kEndLimitSeconds = 30.0;
}  // namespace

HeadlessRunner::HeadlessRunner(Machine& machine, std::vector<Step> steps, HeadlessOptions options)
    : machine_(machine), steps_(std::move(steps)), options_(std::move(options)) {
  // The handler captures this, so the runner must stay at its address until the destructor takes
  // the handler off.
  machine_.set_idle_handler([this] { on_idle(); });
  // Headless, the speaker's tones are written to standard error instead of being played.
  machine_.speaker().set_sink([](const io::Tone& t) {
    std::fprintf(stderr, "korvine-pc: tone %.0f Hz %.2f s\n", t.frequency, t.seconds);
  });
}

HeadlessRunner::~HeadlessRunner() {
  machine_.set_idle_handler(nullptr);
  machine_.speaker().set_sink(nullptr);
}

// Clock and elapsed_ move together, so the limits below count the same time that the program sees
// pass.
void HeadlessRunner::advance(double seconds) {
  machine_.clock().advance(seconds);
  elapsed_ += seconds;
}

std::string HeadlessRunner::program() const {
  std::string name = options_.program_name ? options_.program_name() : std::string();
  return name.empty() ? "the program" : name;
}

// A failed write is a warning, not a stop: the script goes on.
void HeadlessRunner::snapshot(const std::string& name) {
  if (options_.snap_dir.empty()) return;
  std::string error;
  if (!write_snapshot(machine_, options_.snap_dir, name, error) && options_.warn)
    options_.warn(error);
}

void HeadlessRunner::final_snapshot() {
  if (final_written_) return;
  // Set before the write, so a failed final snapshot is not tried a second time.
  final_written_ = true;
  snapshot("final");
}

// A text typed halfway counts as not reached, because next_ moves on after its last character.
// With "wait 2" and then "key Enter" left over, the message names the line of the key.
void HeadlessRunner::check_steps_reached() const {
  for (size_t i = next_; i < steps_.size(); ++i) {
    if (steps_[i].kind == Step::Kind::Wait) continue;
    throw StepsLeft(kExitStepsLeft, "key script line " + std::to_string(steps_[i].line) +
                                        " was not reached: " + program() +
                                        " ended before the key script did");
  }
}

bool HeadlessRunner::expect_satisfied(const std::string& text) {
  const uint64_t g = machine_.vga().generation();
  // Reading the screen is repeated when the picture has changed or no text is cached; a long
  // expect on a standing picture uses the cached text.
  if (text_.empty() || g != text_generation_) {
    text_ = screen_text(machine_);
    text_generation_ = g;
  }
  return screen_contains(text_, text);
}

void HeadlessRunner::on_idle() {
  advance(kTickSeconds);
  io::Keyboard& keyboard = machine_.keyboard();
  // The release takes a wait of its own, so the program gets one wait with the button down before
  // it comes up. It comes before the keyboard test and so is not held up by unread keys.
  if (release_pending_) {
    machine_.mouse().set_buttons(0);
    release_pending_ = false;
    return;
  }
  // Keys still waiting: the program waits for time, not for input.
  if (!keyboard.empty()) return;
  // The modifier is dropped once the keyboard is empty, so it still reads as held while its key
  // waits in the buffer.
  if (shift_held_) {
    keyboard.shift_state = 0;
    shift_held_ = false;
  }
  while (next_ < steps_.size()) {
    const Step& s = steps_[next_];
    switch (s.kind) {
      case Step::Kind::Type:
        // For "ab" the first wait pushes a and leaves sub_ at 1; the second pushes b, sets sub_
        // back to 0 and moves to the next step.
        if (sub_ < s.keys.size()) {
          keyboard.push(s.keys[sub_++]);
          if (sub_ == s.keys.size()) sub_ = 0, ++next_;
          return;
        }
        sub_ = 0, ++next_;  // an empty text
        continue;
      case Step::Kind::Key:
        keyboard.shift_state = s.shift_state;
        shift_held_ = s.shift_state != 0;
        keyboard.push(s.keys.front());
        ++next_;
        return;
      case Step::Kind::Mouse:
        machine_.mouse().move_to(s.x, s.y);
        ++next_;
        return;
      case Step::Kind::Click:
        // The pointer moves first, so the press happens at the new place.
        if (s.has_position) machine_.mouse().move_to(s.x, s.y);
        machine_.mouse().set_buttons(s.buttons);
        release_pending_ = true;
        ++next_;
        return;
      case Step::Kind::Tablet:
        machine_.tablet().point(s.x, s.y, static_cast<uint8_t>(s.buttons));
        ++next_;
        return;
      case Step::Kind::Wait:
        advance(s.seconds);
        ++next_;
        return;
      case Step::Kind::Snap:
        snapshot(s.text);
        ++next_;
        continue;
      case Step::Kind::Expect:
        // The time starts when the step is first looked at: with the default of 10 seconds, an
        // expect first seen at 3.0 fails at the first check from 13.0 on.
        if (!expect_since_) expect_since_ = elapsed_;
        if (expect_satisfied(s.text)) {
          expect_since_.reset();
          ++next_;
          continue;
        }
        if (elapsed_ - *expect_since_ >= options_.expect_seconds) {
          final_snapshot();
          throw ExpectFailed(kExitExpectFailed,
                             "key script line " + std::to_string(s.line) + ": the text \"" +
                                 cp437::to_utf8(s.text, cp437::Controls::Glyphs) +
                                 "\" did not appear on the screen of " + program() + " within " +
                                 std::to_string(int(options_.expect_seconds)) + " virtual seconds");
        }
        return;
    }
  }
  // The script is used up and the program waits for input.
  // It gets a few virtual seconds of standing picture to finish what the last key started;
  // a picture that never stands still (a ticking clock) ends the run after a fixed limit.
  const uint64_t g = machine_.vga().generation();
  // Two times run here: used_up_since_ is set once, while idle_since_ restarts with each change of
  // the picture. With the default grace of 5 seconds, a script used up at 20 whose picture last
  // changes at 23 ends the run at about 28; a picture that keeps changing ends it at about 50.
  if (!used_up_since_) used_up_since_ = elapsed_;
  if (!idle_since_ || g != idle_generation_) {
    idle_since_ = elapsed_;
    idle_generation_ = g;
  }
  if (elapsed_ - *idle_since_ >= options_.end_grace_seconds ||
      elapsed_ - *used_up_since_ >= kEndLimitSeconds) {
    final_snapshot();
    if (!options_.script_given)
      throw ScriptEnded(kExitScriptEnded, program() +
                                              " waits for input, but there is no key script "
                                              "(--keys) and no display for a window");
    throw ScriptEnded(kExitScriptEnded,
                      "the key script is used up and " + program() + " waits for input");
  }
}

}  // namespace platform::host
