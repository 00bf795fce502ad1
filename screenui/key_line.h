// The keys of the key line that change while a program runs (the clock key at column 61, which
// is also the progress display, and the continue key at column 76), the pointer routines that
// keep PointerState current, and the wait for any key or click.
//
// Waiting polls the keyboard through the BIOS, which lets the machine's front end work while
// nothing is there (Machine::idle(): a window presents and sleeps, a headless run delivers its
// next step and lets virtual time pass). A wait also ends when the front end says that no input
// will ever come, so it can never hang.
#pragma once

#include <cstdint>
#include <string>

namespace screenui {

struct ProgramContext;

// Words the key-line routines keep between calls.
struct KeyLineStatics {
  std::string wait_clock_text;      // clock text wait_any_input showed last
  int16_t wait_done = 0;            // wait_any_input's done flag
  int16_t continue_key_inside = 0;  // draw_continue_key's last pointer test
  int16_t progress_hotkey = 0;      // hotkey code of the last bar of progress_bar
};

// The clock's time as hh:mm:ss and its date as mm-dd-yyyy.
std::string clock_time_text(ProgramContext& ctx);
std::string clock_date_text(ProgramContext& ctx);

// Redraws the clock key (row TextRows, column 61) when the time (ClockMode 0) or the date (any
// other mode but -1) differs from last; last receives the new text. The date is shown as
// " DD.MM.YY ". The first argument is not read.
void show_clock_key(ProgramContext& ctx, const int16_t& ignored, std::string& last);

// In the clock key's place: text (done and total both 0), padded with blanks in front or cut to
// 8 characters (the caller's text is changed), or a bar of 8 marks of which done out of total
// are filled, its filled part highlighted; done >= total shows an empty key.
void progress_bar(ProgramContext& ctx, const int16_t& done, const int16_t& total,
                  std::string& text);

// flag 1: draws the continue key " [" + arrow down + "] " at column 76 of the key line and the
// double screen border, and sets flag to 0. Any other flag: nothing.
void draw_continue_key(ProgramContext& ctx, int16_t& flag);

// One poll of the pointing device into PtrDX, PtrDY and PtrEvent, moving PtrX, PtrY.
void poll_pointer(ProgramContext& ctx);
// Keeps PtrX, PtrY within the pointer limits and computes the cell PtrRow, PtrCol under them.
void pointer_to_cell(ProgramContext& ctx);
// Draws the pointer at PtrX, PtrY when it moved (with a pointing device) and notes where it was
// drawn and the cell it was in.
void track_pointer(ProgramContext& ctx);

// Waits for a key or a button press (a button held on entry must be released first), keeping the
// pointer and the clock key current; the key is discarded. Afterwards InputSource is 1 and
// PointerTaken and HotkeyHighlight are 0.
void wait_any_input(ProgramContext& ctx);

}  // namespace screenui
