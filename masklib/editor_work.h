// The field editor's own words besides the shared blocks: the exit classes a field input ends
// with, the copy buffer of the pointer's copy and paste, the press state of the pointer
// between polls, the confirm dialog's block, and the hooks through which the editor reaches
// the routines that other parts of the library fill in (help window, program information,
// value take-over).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace masklib {

struct MaskContext;

// How a mask field input ended. The calling program steps through its fields by it. The
// internal classes (Typed, Unchanged, Help) never leave the editor.
enum class MaskExitClass : int32_t {
  Accepted = 0,
  PageForward = 1,  // PgDn, the right-hand scroll mark of the key line
  Back = 2,         // Up (arrow mode 0), Left at the first position
  Esc = 3,
  Forward = 4,        // Down, Right at the end, a click elsewhere, a hotkey, copy or paste
  PageBack = 5,       // PgUp; Forward of a field on the key line
  ArrowUp = 6,        // Up in arrow mode 1
  ArrowDown = 7,      // Down in arrow mode 1
  TakeDefault = 999,  // Tab, or "+" in a number field
  Typed = 1000,       // a character to store
  Unchanged = -1,     // a key that ends nothing
  Help = -2,          // the help key was handled; the field is drawn again
};

constexpr int32_t exit_number(MaskExitClass c) {
  return static_cast<int32_t>(c);
}

// The text of the last field copied with the pointer (80 characters); its length is
// ScreenSettings::copy_length (0 = nothing copied).
struct CopyBuffer {
  std::string text = std::string(80, ' ');
  uint8_t copied_kind = 0;  // the text-field flag of the field it came from
};

// The pointer button between polls: the press counter 0-3, the time of the first press
// (seconds of the day), the motion of the last read, the button code as a real and the code
// of the previous poll.
struct PressState {
  int32_t counter = 0;
  float press_time = 0;
  int32_t motion_x = 0, motion_y = 0;
  float button = 0;
  int32_t previous = 0;
  bool spent = false;  // the press was moved before the hold time: no hold until released
};

// The confirm dialog that ESC opens in a field input.
struct ConfirmBlock {
  int32_t result = 0;     // 1 "  Ja  ", 2 the dialog field's plain end, 3 " Nein "
  int32_t input_ran = 0;  // 1 once a field input ran in a mode other than 1
  int32_t setting1 = 0, setting2 = 0;
  int32_t busy = 0;                // 1 while the dialog is open
  int32_t drawing_suppressed = 0;  // not 0: draw_frame_lines and draw_text_small draw nothing
  int32_t esc_flag = 0;            // 3 when the last event wait read or clicked ESC
  int32_t dialog_exit = 0;         // exit class of the dialog's own field input
};

// Routines of other parts of the library that the editor calls. An empty hook answers as
// "nothing there": no help text, no information window; the value take-over only beeps.
struct EditorHooks {
  // The help window of the field being edited.
  std::function<void(MaskContext&)> show_field_help;
  // The program-information window; the text names the caller.
  std::function<void(MaskContext&, const std::string&)> show_program_information;
  // The value take-over picker: edit text, length, result.
  std::function<void(MaskContext&, std::string&, int32_t, int32_t&)> pick_takeover_value;
};

// The editor's working words across one field and across fields.
struct EditorWork {
  CopyBuffer copy;
  PressState press;
  ConfirmBlock confirm;
  EditorHooks hooks;
  bool waited = false;            // the current edit has waited for an event
  int32_t pending_list_mode = 1;  // how the next full redraw shows the choice list
  bool list_shown = false;        // the choice list is on the screen
  int32_t list_hidden_draws = 0;  // a multi-choice list of another field counts as none
  bool confirm_ran = false;       // the confirm dialog ran in the current field input
  // The field's value on entry, then the picked entry's value (number fields) or number
  // (text fields).
  float picked_value = 0;
  float field_value = 0;  // the number field's value on entry
  int32_t move_step = 0;  // items the last move of a scrolling list covered
  // A click on the title field ended the last field as its hotkey: the next field waits.
  bool title_click_spent = false;
};

}  // namespace masklib
