// The events of a mask field while it is edited: keys from the BIOS, the configured pointer
// device (mouse, or a digitizer tablet with either serial protocol) with the software pointer,
// clicks on the key line turned into keys, click against hold by the virtual clock (a hold
// of 0.35 s on the field copies it, releasing after the carry pastes), and the clicks, hover
// and drags of the field's choice list. Also the library's wait for any key or click.
#pragma once

#include <cstdint>
#include <string>

#include "masklib/mask_context.h"

namespace masklib {

// Waits for the next event of the field being edited: a key for the editing keys (key, with
// the scan code in ScreenSettings::last_scan) or an exit class in EditorState::exit_class
// with ScreenSettings::input_mode 2 or more. When no input can come any more the wait ends as
// ESC from the keyboard would, without the confirm dialog.
void wait_edit_event(MaskContext& ctx, int32_t& key, std::string& text, int32_t length);

// One poll of the device with the press states: motion (mouse) or position, and the button
// code (0 none, 1 left, 2-4 others, 30 a hold on the field: copy, 31 the release after a
// carry: paste).
void read_pointer_event(MaskContext& ctx, int32_t& x, int32_t& y, int32_t& button);
// Removes the pointer, selects shape n and draws it at the pointer position.
void switch_pointer_shape(MaskContext& ctx, int32_t shape);
// Moves the pointer position by the mouse motion, or to the tablet point.
void update_pointer_position(MaskContext& ctx, int32_t x, int32_t y);
// One reading of the device: mouse motion, or a tablet point in tablet units.
void read_pointer_device(MaskContext& ctx, int32_t& x, int32_t& y, int32_t& button);
// The BIOS tick count in seconds of the day.
float seconds_of_day(MaskContext& ctx);
// Keeps the pointer position inside the screen limits.
void clamp_pointer(ScreenSettings& s);
// The pointer cell of the pointer position (ScreenSettings pointer row and column).
void pointer_cell(MaskContext& ctx);
// Draws the pointer at the pointer position. A pointer that was removed starts from a clean
// save, so that the drawing done meanwhile under its old place is kept.
void draw_pointer_now(MaskContext& ctx);
// Draws the pointer where it moved since it was last drawn.
void follow_pointer(MaskContext& ctx);

// Keeps what the second video page holds across a window that saves and restores the screen
// itself, so that a window opened over another window gives back the right screen.
class SavedPageGuard {
 public:
  explicit SavedPageGuard(MaskContext& ctx);
  ~SavedPageGuard();
  SavedPageGuard(const SavedPageGuard&) = delete;
  SavedPageGuard& operator=(const SavedPageGuard&) = delete;

 private:
  MaskContext& ctx_;
  std::string planes_;
};

}  // namespace masklib
