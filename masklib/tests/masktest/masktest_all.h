// MASKTEST ALLES: the parts of the other words one after the other on one screen, each on a
// cleared work area: the fields of EINGABE (their values to EINGABE.TXT), the take-over, help
// and program information of HILFE (HILFE.TXT) and the table of TABELLE (TABELLE.TXT). The
// run then goes on as MASKTEST without a word: mask 1, printed pages, the command, the end.
#pragma once

#include "masklib/mask_context.h"

namespace masklib::testing {

void masktest_all_parts(MaskContext& ctx);

}  // namespace masklib::testing
