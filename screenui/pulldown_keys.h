// Keys: the buttons, menu items, labels and list entries of the menu programs. A key is one row
// of text cells (row r, column c, its text's length in cells wide), drawn raised or sunken; a
// part of its text may be highlighted as its hotkey.
//
// Hotkey code: 100 x (position of the first highlighted character, from 1) + the number of
// highlighted characters; 1701 highlights the 17th character, 102 the first two. A code below
// 100 (no first position) is no hotkey: nothing is highlighted and no key matches it. The
// highlight is shown only while HotkeyHighlight is not 0.
//
// Raised modes: 1 the normal key (text, 3-D frame, outline); 3 a marked key (side lines in
// place of the outline); 4 is refused (the program stops with run-time error 5); any other
// value only the outline, which a second call removes again (the list cursor).
// Sunken modes: 0 and 2 only the outline; 1, 3, -1, -2, -3 filled with text, hotkey part and
// two outlines; 4 the text alone 9 pixels lower over whatever lies beneath; -4 the text alone
// at the normal place, after which the caller's mode reads 4; 5 and above, -5 and below filled
// with text and hotkey part but no outlines.
//
// An empty key text draws the error key " FEHLER IM BELEGEN DER PULLDOWNTASTEN  " at row 15,
// column 10 and the caller's text becomes " ERROR ", which is then drawn.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace screenui {

void draw_key_raised(ProgramContext& ctx, const int16_t& hotkey, const int16_t& mode,
                     const int16_t& row, const int16_t& col, std::string& text);
void draw_key_sunken(ProgramContext& ctx, const int16_t& hotkey, int16_t& mode, const int16_t& row,
                     const int16_t& col, std::string& text);
// The same with the software pointer removed before and drawn again after (input pass only).
void draw_key_raised_pointer(ProgramContext& ctx, const int16_t& hotkey, const int16_t& mode,
                             const int16_t& row, const int16_t& col, std::string& text);
void draw_key_sunken_pointer(ProgramContext& ctx, const int16_t& hotkey, int16_t& mode,
                             const int16_t& row, const int16_t& col, std::string& text);

// The single key of PulldownKeyTable item 0 at FieldRow, FieldCol. Draw pass (MK 1): draws it
// raised or, when selectable and pressed (value not 0), sunken. Input pass: a first-button
// click (or a pick-up) on the key, or key (the key just read, emptied when it is consumed) being
// Alt with the key's hotkey letter or digit, is a hit: the key is marked, a selectable key
// toggles between value 1 (sunken) and 0 (raised), a locked one is drawn sunken.
void pulldown_key_hit(ProgramContext& ctx, std::string& key);

// Fills the 18 key texts the field input compares keys with.
void set_key_texts(ProgramContext& ctx);

// Redraws a locked item 0 raised and clears its value; does nothing to a selectable one.
void release_key(ProgramContext& ctx);

// The letter or digit of an Alt key (character 0 and a scan code), or 0 when the key is none
// or its scan code stands for no letter.
char alt_key_letter(const std::string& key);

}  // namespace screenui
