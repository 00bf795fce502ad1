// MASKTEST EINGABE: a mask of seven fields answered by the user: an integer, a real, a real
// in exponent form, a text, a position from a scrolling list of twelve, a multiple choice of
// building materials and a yes/no answer. The values taken are written to MASKTEST.TXT, one
// NAME=VALUE line each.
#pragma once

#include "masklib/mask_context.h"

namespace masklib::testing {

void masktest_input(MaskContext& ctx);

}  // namespace masklib::testing
