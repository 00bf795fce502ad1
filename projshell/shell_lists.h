// The list providers of the shell (SCROLL 991 and 992) with the state they keep from one
// "INIT" to the next.
#pragma once

#include "projshell/library_list.h"
#include "projshell/scroll_engine.h"

namespace projshell {

struct ShellLists : ListProviders {
  void library_list(screenui::ProgramContext& ctx, int16_t top,
                    const std::string& command) override {
    library.command(ctx, top, command);
  }

  LibraryList library;
};

}  // namespace projshell
