// The headless front end: feeds a key script to the program and lets virtual time pass.
//
// It works from Machine::idle(), which the machine calls whenever a program waits. Each call
// lets one timer tick pass. When the keyboard is empty (the program waits for input) the next
// step is delivered: one character of a "type" text, one key, one pointer move, one button
// press (released at the next wait) or one tablet point a wait, so a dialog that empties the
// keyboard buffer loses nothing; "wait" lets its time pass at once; "snap" and a satisfied
// "expect" go on to the next step in the same wait. An "expect" whose text is not on the screen
// lets time pass wait by wait and fails the run (ExpectFailed) after 10 virtual seconds.
// Once the script is used up, a program that goes on waiting for input ends the run
// (ScriptEnded) when 5 virtual seconds pass without a change of the picture, so a pause or an
// animation after the last step still runs to its end. A program that ends before its script
// does fails the run (StepsLeft) unless only "wait" steps remain. Nothing here sleeps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/key_script.h"

namespace platform {
class Machine;
}

namespace platform::host {

struct HeadlessOptions {
  std::filesystem::path snap_dir;                // empty: no snapshots are written
  std::function<std::string()> program_name;     // names the program in the stop message
  std::function<void(const std::string&)> warn;  // a snapshot that could not be written
  bool script_given = true;  // false: a run without --keys and without a display
  double expect_seconds = 10;
  double end_grace_seconds = 5;
};

class HeadlessRunner {
 public:
  HeadlessRunner(Machine& machine, std::vector<Step> steps, HeadlessOptions options = {});
  ~HeadlessRunner();  // takes the idle handler back off the machine
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

  // The idle handler's work (also callable directly). Throws ScriptEnded or ExpectFailed.
  void on_idle();

  // After the program ended: throws StepsLeft naming the first step it did not take when steps
  // other than "wait" remain.
  void check_steps_reached() const;

  // Writes the final snapshot (final.png, final.txt) once; later calls do nothing.
  void final_snapshot();
  // Virtual seconds this runner let pass.
  double virtual_seconds() const { return elapsed_; }
  size_t steps_done() const { return next_; }
  bool script_used_up() const { return next_ >= steps_.size(); }

 private:
  void advance(double seconds);
  void snapshot(const std::string& name);
  std::string program() const;
  bool expect_satisfied(const std::string& text);

  Machine& machine_;
  std::vector<Step> steps_;
  HeadlessOptions options_;
  size_t next_ = 0;  // the step to deliver next
  size_t sub_ = 0;   // the next character of a type step
  bool release_pending_ = false;
  bool shift_held_ = false;
  double elapsed_ = 0;
  std::optional<double> expect_since_;
  std::optional<double> idle_since_;     // script used up: when the picture last changed
  std::optional<double> used_up_since_;  // when the script was used up
  uint64_t idle_generation_ = 0;
  uint64_t text_generation_ = 0;  // the picture the cached text was read from
  std::vector<std::string> text_;
  bool final_written_ = false;
};

}  // namespace platform::host
