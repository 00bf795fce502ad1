// The value take-over of a number field: "L" typed in a field whose request allows it opens
// the list of the project's positions that have results, Enter on a position lists that
// position's result values, and Enter on a value ends the field with it. The positions are
// collected once into the work file pos_dum in the current directory; the project is found
// through the path in NAMPR.TXT.
//
// The project files are read here by their byte layouts (the shell's readers lie above the
// library): NAMPR.TXT line 1 the project path; STEUERN line 1 the number of POSITN records
// (I4); POSITN records of 600 bytes, 20 entries of 30 bytes whose first 16 are the position's
// name (16 "x" for an empty entry); PLANN records of 400 bytes, one per position number,
// byte 7 "1" when the position has results and bytes 367-370 its four value-kind bytes; the
// result file DAT<nnnn>.007 lines with the value's name in columns 1-15, its kind in 16-18
// and the value in 20-27 (F8.3).
#pragma once

#include <cstdint>
#include <string>

#include "masklib/mask_context.h"

namespace masklib {

// One step of the picker for the field being edited (see the field editor). result: 0
// nothing done, 1 a list is ready to be shown, 2 failed (one beep).
void pick_takeover_value(MaskContext& ctx, std::string& edit_text, int32_t length,
                         int32_t& result);

}  // namespace masklib
