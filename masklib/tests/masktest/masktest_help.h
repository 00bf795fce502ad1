// MASKTEST HILFE: a number field that takes a value over from another position of the
// project, F1 on a field with a help text and on one with a picture, and the title key's
// program information; the values go to the file (MASKTEST.TXT unless named).
#pragma once

#include <string>

#include "masklib/mask_context.h"

namespace masklib::testing {

void masktest_help(MaskContext& ctx, const std::string& file = "MASKTEST.TXT");

}  // namespace masklib::testing
