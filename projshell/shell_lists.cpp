#include "projshell/shell.h"

namespace projshell {

bool Shell::scroll_list(screenui::ProgramContext& ctx, int16_t provider,
                        const std::string& command) {
  if (provider <= 0) return false;
  scroll_list_command(ctx, lists, ctx.common.engine.TopLine, command);
  return true;
}

}  // namespace projshell
