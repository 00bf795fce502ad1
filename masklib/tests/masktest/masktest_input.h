// MASKTEST EINGABE: a mask of seven fields answered by the user: an integer, a real, a real
// in exponent form, a text, a position from a scrolling list of twelve, a multiple choice of
// building materials and a yes/no answer. The values taken are written to the file
// (MASKTEST.TXT unless named), one NAME=VALUE line each.
#pragma once

#include <string>

#include "masklib/mask_context.h"

namespace masklib::testing {

void masktest_input(MaskContext& ctx, const std::string& file = "MASKTEST.TXT");

}  // namespace masklib::testing
