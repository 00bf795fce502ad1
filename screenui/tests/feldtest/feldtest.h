// FELDTEST: a small menu program for trying the field input end to end (a test fixture, not a
// program of the system). It asks a text field, a number field, a choice list, a multiple
// choice and a yes/no question in the two-pass protocol, waits at the continue key and writes
// the answers to FELDTEST.TXT in the current directory. Up and PgUp go back a field, Down and
// Enter on, PgDn straight to the continue key, a click elsewhere to the field clicked:
//
//   NAME=<text>  MENGE=<number>  FARBE=<value of the chosen colour>  EXTRAS=<marks, e.g. 101>
//   SPEICHERN=<J or N>  ENDE=<exit class of the continue key, or ESC when the dialog was left>
//
// One word of the command tail chooses the pointing device: MAUS (the default), TABLETT1 (the
// tablet's text protocol), TABLETT3 (its binary protocol) or KEINE.
#pragma once

#include <functional>
#include <memory>

#include "platform/shell/program.h"
#include "screenui/shell_hooks.h"

namespace screenui::testing {

// hooks: the shell services the program installs (the readers of the installation's files
// behind the information window); none gives the answers of a program without the shell.
int feldtest_main(platform::shell::ProgramContext& program, ShellHooks* hooks = nullptr);

// Registers FELDTEST in a machine's program registry; each run gets the hooks make_hooks gives.
using ShellHooksFactory = std::function<std::unique_ptr<ShellHooks>()>;
void register_feldtest(platform::shell::ProgramRegistry& registry,
                       ShellHooksFactory make_hooks = {});

// Where the fields lie (rows and columns of the screen), for the tests that click on them.
struct FeldtestLayout {
  static constexpr int kNameRow = 4, kNameCol = 12, kNameLength = 20;
  static constexpr int kMengeRow = 6, kMengeCol = 3;     // "MENGE:   #####": digits at 12..16
  static constexpr int kFarbeRow = 8, kFarbeCol = 3;     // "FARBE:   ##": digits at 12..13
  static constexpr int kListCol = 30, kListWidth = 10;   // the items of FARBE and EXTRAS
  static constexpr int kExtrasRow = 13, kExtrasCol = 3;  // "EXTRAS:  #"
  static constexpr int kJaNeinRow = 18, kJaNeinCol = 3;  // "SPEICHERN:  #": answer at 15
};

}  // namespace screenui::testing
