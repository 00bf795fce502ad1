// MASKTEST RECHNEN: the computation of one position handed over by a menu program. It reads the
// work list ARBI of the current directory (line 4 the plan record, 6 the project line of the
// page header, 9 the position name, 10 its input file, 15 its result file, 18 the project
// directory, 19 the start batch of the menu program), starts through program_start with STEUERN
// and LPOSN from the project directory, shows mask 2 of MASKTEST.MSK and asks span and load of a
// single-span beam (proposals from the input file), computes the largest bending moment
// q * L * L / 8, writes the input file and the result file, marks the position calculated in
// PLANN (status character 3), prints the result page on the printer (not when STAPCOM line 4
// says compute only) and hands back through CHAIN.BAT to the program of the start batch (its
// name without extension). ESC in a field hands back without computing.
#pragma once

#include "masklib/mask_context.h"

namespace masklib::testing {

void masktest_compute(MaskContext& ctx);

// The largest bending moment of a single-span beam of span l under the uniform load q.
float single_span_moment(float l, float q);

}  // namespace masklib::testing
