// The item list of the field being edited: opening and closing it over the saved screen,
// drawing its items, the hit test of the pointer cell against the item keys and the lighting of
// the item under the pointer or the list cursor. The project shell's choice redisplay calls the
// same routines.
//
// Without a pointing device the pointer cell (PtrRow, PtrCol) stands for the list cursor: the
// engine moves it onto an item's key and the tracking step lights the key under it.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace screenui {

// Opens the list when the reader wants it and it is closed; closes it when it is not wanted.
// Only in the input pass with ListMode above 0.
void switch_field_list(ProgramContext& ctx);

// Draws the items, lights the chosen (or pointed) item and, for a scroll list, opens it at line
// and draws its arrows and scroll bar. hidden comes back 1 when the pointer was removed.
void draw_field_list(ProgramContext& ctx, int16_t& hidden, int16_t& line);

// OnKey 1 and KeyUnderPointer the first item 1..ItemCount whose key covers the pointer cell;
// else OnKey 0.
void find_key_under_pointer(ProgramContext& ctx);

// One tracking step: lights the item under the pointer, or keeps the chosen one lit when the
// pointer is off the keys, and sets the lit item's value texts. current and lit are the list
// cursor and the item lit before; key is the key just handled (Up or Down move the pointer
// cell onto the current key with the tablet's text protocol).
void track_pointer_over_keys(ProgramContext& ctx, int16_t& current, int16_t& lit,
                             const std::string& key);
// The same on the shared words CurrentItem and PreviousItem.
void track_pointer_over_keys(ProgramContext& ctx);

// Sets the pointer cell (and the pointer's pixel place) onto item's key.
void point_at_item(ProgramContext& ctx, int16_t item);

// A command of the scroll list named by SCROLL ("INIT", "SCRD1", "SCRUP", "SAVE", ...).
void field_list_command(ProgramContext& ctx, const std::string& command);

}  // namespace screenui
