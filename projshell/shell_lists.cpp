/*
 * Connects the frame service's hooks for lists, help windows and popups to the shell's own list
 * state. Each hook passes on the same lists object, so what one list command sets up is still
 * there for the next. Scrolling moves the engine's TopLine directly, while taking over a value
 * brackets a nested list with a copy of the field's request and keys.
 */
#include "projshell/choice_redisplay.h"
#include "projshell/help_viewer.h"
#include "projshell/shell.h"

namespace projshell {

bool Shell::scroll_list(screenui::ProgramContext& ctx, int16_t provider,
                        const std::string& command) {
  if (provider <= 0) return false;
  scroll_list_command(ctx, lists, ctx.common.engine.TopLine, command);
  return true;
}

bool Shell::help_viewer(screenui::ProgramContext& ctx, int16_t selector) {
  show_help_window(ctx, lists, help, selector);
  return true;
}

screenui::ShellOutcome Shell::help_viewer_service(screenui::ProgramContext& ctx,
                                                  int16_t selector) {
  show_help_window(ctx, lists, help, selector);
  return ran();
}

bool Shell::save_before_popup(screenui::ProgramContext& ctx) {
  projshell::save_before_popup(ctx, lists);
  return true;
}

void Shell::restore_after_popup(screenui::ProgramContext& ctx) {
  projshell::restore_after_popup(ctx, lists);
}

}  // namespace projshell

namespace projshell {

bool Shell::value_take_over(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  // The take-over opens lists of its own: the field's list comes back as it was.
  const screenui::FieldRequest kept = sc.request;
  const screenui::PulldownKeyTable keys = sc.keys;
  const std::string text = lists.takeover.start(ctx, lists);
  screenui::FieldRequest& r = sc.request;
  const std::string field_text = r.FieldText;
  const float value = r.FieldValue;
  r = kept;
  // Restoring the request also overwrites the number just chosen, so FieldValue is put back after
  // it.
  r.FieldValue = value;
  sc.keys = keys;
  r.FieldText = text.empty() ? std::string() : text;
  (void)field_text;
  return !text.empty();
}

}  // namespace projshell
