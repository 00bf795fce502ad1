// The computation programs' field input: NUMEIN for a number in a mask field, ALFEIN for a
// text, and input_field, which takes a field description and calls one of them. Both show
// the value in its field, let the user edit it, convert and check the result and give the
// exit class (MaskExitClass). A field may carry a choice list (MaskFieldRequest, ChoiceTexts)
// set up by the caller before the call. ESC in a field asks " Rücksprung zum Hauptmenue ".
//
// Number formats: "I" with a width of one or two digits (an integer field), "F" or "E" with
// w.d (a real field); the width is at most 19. A format outside these is a run-time stop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "masklib/mask_context.h"

namespace masklib {

// The value 1.2E38 (bit pattern 7EB48E52h) stands for no limit.
inline constexpr float kNoLimit = 1.2E38f;

// Edits a number in the field at (column, row) with the format (format_length characters);
// mode 1 only shows the value (exit 4). An integer field gives a whole number.
void NUMEIN(MaskContext& ctx, int32_t column, int32_t row, int32_t format_length,
            std::string_view format, float value, float default_value, int32_t& exit, int32_t mode,
            float& result, float lower, float upper);

// Edits a text of count characters; mode 1 only shows it (exit 4). user is the caller's.
void ALFEIN(MaskContext& ctx, int32_t column, int32_t row, int32_t count, std::string_view text,
            std::string_view default_text, int32_t& exit, int32_t mode, std::string& result,
            int32_t user = 0);

// A field by its description: a type beginning with "N" is a number field whose picture is
// "N" w.d (decimals 0 give the integer format Iw, others Fw.d); any other type a text field
// of length characters showing the picture.
void input_field(MaskContext& ctx, int32_t column, int32_t row, int32_t length,
                 std::string_view picture, float value, std::string_view type, float default_value,
                 std::string_view default_text, int32_t& exit, int32_t mode, float& result,
                 std::string& result_text);

// The number format of a picture "Nw.d" ("I" w when d is all zeros, else "F" w.d).
std::string picture_format(std::string_view picture);

// The display text (20 characters) of a value in a number format, as the field shows it.
std::string number_display_text(std::string_view format, float value);

}  // namespace masklib
