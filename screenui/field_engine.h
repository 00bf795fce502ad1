// The field services of frame_service: edit a text field (code 8), enter a number or choose an
// item, or answer a yes/no question (code 9), wait at the continue key (code 10) and the single
// key of PulldownKeyTable item 0 (code 26).
//
// A caller describes the field in the FieldRequest words of SharedCommon and finds the result
// in the same words and in ExitKeyClass. In the draw pass (MK 1) a service draws its field and
// returns at once with class 0; in the input pass it reads keys (and pointer actions) until the
// field is accepted (class 0) or left (PgDn 1, Up 2, ESC 3, Down 4, PgUp 5). A refused key
// sounds the bell and the field keeps its previous content.
#pragma once

#include "screenui/program_context.h"

namespace screenui {

// Code 8: the text field of FieldLength characters at FieldRow, FieldCol. Out: FieldText
// (trailing blanks removed), DefaultText (the accepted text), FieldValue (the item's value
// when a list key answered), ExitKeyClass.
void edit_field(ProgramContext& ctx);
// Code 9: the number field whose "#" mask is the part of FieldFormat from its first "#", or
// with YesNo 1 a yes/no question answered on the last character of FieldFormat. Out:
// FieldValue, FieldText (formatted), PreviousValue, DefaultText ("L": the value take-over list
// was asked for), ExitKeyClass.
void choose_item(ProgramContext& ctx);
// Code 10: waits at the continue key of the key line. With OutputMode 2 it returns at once.
void prompt_and_wait(ProgramContext& ctx);
// Code 26: the single key of PulldownKeyTable item 0, hit by the pending Alt key.
void read_key_service(ProgramContext& ctx);

// The field drawn as the set-up shows it; the reader calls it when input returns to the
// keyboard.
void show_field_at_setup(ProgramContext& ctx);
// The field's buffer drawn in the current field colours, then its cursor cell.
void redraw_field_text(ProgramContext& ctx);
// The continue key that code 10 left sunken is drawn raised again, once.
void raise_continue_key_left_sunken(ProgramContext& ctx);

}  // namespace screenui
