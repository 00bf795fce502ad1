// The services of the project shell that the screen library calls. The screen library does not
// depend on the shell: a program that links the shell installs an object derived from
// ShellHooks in its ProgramContext. Every hook of this base class answers "nothing there" (no
// service ran, no list, no help, empty records), which is what a program without the shell
// gets; a shell overrides the hooks it provides.
#pragma once

#include <cstdint>
#include <string>

namespace screenui {

struct ProgramContext;

// The outcome of a shell dialog run through frame_service.
struct ShellOutcome {
  // False: no shell service answered the code (frame_service then treats it as done).
  bool ran = false;
  // True when the dialog ended with a return code for the calling program: frame_service then
  // leaves at once with that code, and the one-shot words keep their values.
  bool has_return_code = false;
  float return_code = 0;
  // True when the dialog hands the caller an arg for its re-entry (with return code 5).
  bool sets_arg = false;
  float arg = 0;
};

class ShellHooks {
 public:
  virtual ~ShellHooks() = default;

  // --- frame_service ---
  // A shell service code (3, 6, 7, 13, 14, 15, 17, 18, 19, 21, 22, 23, 24, 25).
  virtual ShellOutcome shell_service(ProgramContext&, int16_t /*code*/) { return {}; }
  // The re-entry of a shell dialog named by a non-zero arg.
  virtual ShellOutcome shell_reentry(ProgramContext&, float /*arg*/) { return {}; }
  // Shell value files and the plan record: codes 90, 91, 92 and 95.
  virtual void shell_values(ProgramContext&, int16_t /*code*/) {}
  // The same with the call's arg, from which codes 92 and 95 take a number; by default it is
  // the service above.
  virtual void shell_value_service(ProgramContext& ctx, int16_t code, float /*arg*/) {
    shell_values(ctx, code);
  }

  // --- field engine ---
  // A command of the scroll-list provider named by SCROLL ("SCRU1", "SCRDP", "PUSU3", ...);
  // false when there is no such list.
  virtual bool scroll_list(ProgramContext&, int16_t /*provider*/, const std::string& /*command*/) {
    return false;
  }
  // The help viewer with a selector; false when there is no help to show.
  virtual bool help_viewer(ProgramContext&, int16_t /*selector*/) { return false; }
  // The value take-over list; false when there is none (the field keeps its value).
  virtual bool value_take_over(ProgramContext&) { return false; }
  // Saves the screen before a popup window and restores it (with the choices redisplayed)
  // after it; false when nothing was saved.
  virtual bool save_before_popup(ProgramContext&) { return false; }
  virtual void restore_after_popup(ProgramContext&) {}

  // --- records the screens read ---
  // Reads record `record` of PRONAME into its four fields; a missing file or record, or a
  // record number of 0 or less, gives empty texts.
  virtual void read_program_name(ProgramContext&, int16_t /*record*/, std::string& field1,
                                 std::string& field2, std::string& title, std::string& field4) {
    field1.clear();
    field2.clear();
    title.clear();
    field4.clear();
  }
  // The data path of the installation status (the information window); empty when unknown.
  virtual std::string read_install_status(ProgramContext&) { return {}; }
  // The area directory name and the area's name line read from the area name file above path;
  // both empty when there is none.
  virtual void read_name_file(ProgramContext&, const std::string& /*path*/, std::string& area,
                              std::string& area_name) {
    area.clear();
    area_name.clear();
  }
};

}  // namespace screenui
