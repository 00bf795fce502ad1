// MASKTEST: a small computation program for trying the mask library end to end (a test
// fixture, not a program of the system). It starts through program_start (code MT066, the
// version from VERSV), loads mask 1 of MASKTEST.MSK and draws its blocks, shows the key line
// and the status line with the activity "BERECHNG", and waits for a key or click. Then:
//
//   (no word)  prints two pages of ten numbered lines on the printer, runs the command
//              "ECHO MASKTEST FERTIG>MASKTEST.OUT" and ends through program_end
//   FEHLT      opens the missing file FEHLT.DAT: the error window, then the end of the chain
//   KETTE      ends through the fatal end naming the next program STAT2
//   EINGABE    asks the fields of masktest_input.h instead and writes MASKTEST.TXT
//   HILFE      the take-over, help and program information of masktest_help.h; MASKTEST.TXT
//   TABELLE    the selection table of masktest_table.h instead; MASKTEST.TXT
//   ALLES      the parts of masktest_all.h first, then as without a word
//   RECHNEN    computes the position a menu program handed over (masktest_compute.h)
#pragma once

#include "masklib/program_start.h"
#include "platform/shell/program.h"

namespace masklib::testing {

// The identity MASKTEST starts with (code MT066, printer, list and screen units).
ProgramStartArgs masktest_start_args();

int masktest_main(platform::shell::ProgramContext& program);

// Registers MASKTEST in a machine's program registry.
void register_masktest(platform::shell::ProgramRegistry& registry);

}  // namespace masklib::testing
