// The list providers of the shell (SCROLL 991 and 992) with the state they keep from one
// "INIT" to the next.
#pragma once

#include "projshell/library_list.h"
#include "projshell/scroll_engine.h"
#include "projshell/take_over_list.h"

namespace projshell {

struct ShellLists : ListProviders {
  void library_list(screenui::ProgramContext& ctx, int16_t top,
                    const std::string& command) override {
    library.command(ctx, top, command);
  }

  void value_takeover_list(screenui::ProgramContext& ctx, int16_t top,
                           const std::string& command) override {
    takeover.command(ctx, top, command);
  }

  LibraryList library;
  TakeOverList takeover;
};

}  // namespace projshell
