/*
 * Moves a window of ItemCount visible lines over a list of EntryCount entries and keeps data,
 * screen and scroll bar in step. scroll_list_command reads the command word and SCROLL selects the
 * source: 1 to 990 a table list, 991 and 992 a list of the provider. For a scroll command the step
 * is first limited to the list, then the line contents are shifted, the pixels moved and the
 * uncovered lines redrawn, and top changes last. Marks of visible lines live in the key table and,
 * for some table lists, are packed into ListMarks before the lines move.
 */
#include "projshell/scroll_engine.h"

#include "devices/graphics.h"
#include "projshell/table_lists.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/pulldown_keys.h"
#include "screenui/scroll_bars.h"

namespace projshell {

using screenui::ProgramContext;

namespace {

// A command shorter than the prefix compares as different, so short words need no length check.
bool starts(const std::string& command, const char* prefix) {
  return command.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool provider_list(const ProgramContext& ctx) { return ctx.common.request.SCROLL > 990; }
bool table_list(const ProgramContext& ctx) {
  const int16_t s = ctx.common.request.SCROLL;
  return s >= 1 && s <= 990;
}

// The provider of SCROLL 991 or 992 moves its own lines; a table list moves them in the table.
void shift(ProgramContext& ctx, ListProviders& providers, int16_t top, int16_t step,
           const std::string& command) {
  if (provider_list(ctx)) {
    if (ctx.common.request.SCROLL == 991) providers.library_list(ctx, top, command);
    if (ctx.common.request.SCROLL == 992) providers.value_takeover_list(ctx, top, command);
  } else if (table_list(ctx)) {
    // Has to run before the shift: KeyMark is indexed by visible line, and the marks are stored
    // under entries counted from the old top.
    scroll_list_mode4_action(ctx, top, command);
    shift_list_lines(ctx, top, step);
  }
}

// The scroll bar of the list moved by step lines from first line top.
void move_bar(ProgramContext& ctx, int16_t top, int16_t step) {
  const screenui::FieldRequest& r = ctx.common.request;
  // The bar stands one column inside the right edge: ListCol 10 and ListWidth 30 give column 38.
  // scroll_list_command repeats this formula for the pointer test, so both must change together.
  const int16_t col = int16_t(r.ListCol + r.ListWidth - 2), toprow = int16_t(r.ListRow + 1);
  // first is the top line before the move and delta the distance, so top must not be advanced
  // before this call.
  int16_t first = top, delta = step, mode = 3;
  screenui::draw_list_window(ctx, col, toprow, r.EntryCount, r.ItemCount, first, delta, mode);
}

}  // namespace

int16_t list_mark(const std::string& marks, int entry, int width) {
  if (entry < 1) return 0;
  std::string text = marks;
  // Direction 1 reads and the -1 of set_list_mark writes. The access works on a copy, which leaves
  // marks untouched, and a negative result counts as no mark.
  int16_t n = int16_t(entry), w = int16_t(width), value = 0, dir = 1;
  screenui::packed_field_access(text, n, w, value, dir);
  return value < 0 ? 0 : value;
}

void set_list_mark(std::string& marks, int entry, int width, int16_t value) {
  if (entry < 1) return;
  int16_t n = int16_t(entry), w = int16_t(width), dir = -1;
  screenui::packed_field_access(marks, n, w, value, dir);
}

// The count follows the four-letter word: "SCRD5" gives 5, a bare "SCRD" gives 0.
int16_t command_count(const std::string& command) {
  if (command.size() <= 4) return 0;
  return runtime::cint(runtime::val(command.substr(4)));
}

int16_t command_step(const ProgramContext& ctx, int16_t top, const std::string& command) {
  const screenui::FieldRequest& r = ctx.common.request;
  int step = 0;
  bool down = false;
  // The half-window words must be tested before SCRD and SCRU, which are their prefixes; otherwise
  // the P would be read as a count. With 15 visible lines the step is 7.
  if (starts(command, "SCRDP")) {
    step = int(r.ItemCount * 0.5), down = true;
  } else if (starts(command, "SCRUP")) {
    step = -int(r.ItemCount * 0.5);
  } else if (starts(command, "SCRD") || starts(command, "PUSD")) {
    step = command_count(command), down = true;
  } else if (starts(command, "SCRU") || starts(command, "PUSU")) {
    step = -command_count(command);
  } else {
    return 0;
  }
  if (down) {
    // Stops at the last full window: 50 entries, 10 lines, top 38 and step 5 would end at 52, so
    // the step becomes 3 and the window shows 41 to 50.
    if (top + step + r.ItemCount - 1 > r.EntryCount) step = r.EntryCount - top - r.ItemCount + 1;
  } else if (top + step < 1) {
    // Top 3 with step -5 is cut to -2, which puts the first entry at the top.
    step = 1 - top;
  }
  return int16_t(step);
}

void scroll_list_mode4_action(ProgramContext& ctx, int16_t top, const std::string& command) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  const bool marks = starts(command, "SAVE") || starts(command, "SCRD") ||
                     starts(command, "SCRU") || starts(command, "PUSD") ||
                     starts(command, "PUSU");
  if (r.ListMode == 4 && marks && (r.SCROLL == 1 || r.SCROLL == 2)) {
    for (int i = 1; i <= r.ItemCount && i < screenui::PulldownKeyTable::kItems; ++i)
      set_list_mark(r.ListMarks, top + i - 1, 4, sc.keys.KeyMark[size_t(i)]);
  }
  // Set for every command, also where no marks are stored.
  r.SelectedLine = top;
}

void draw_list_line(ProgramContext& ctx, int16_t i) {
  screenui::SharedCommon& sc = ctx.common;
  if (i < 1 || i > sc.request.ItemCount || i >= screenui::PulldownKeyTable::kItems) return;
  const size_t k = size_t(i);
  screenui::PulldownKeyTable& t = sc.keys;
  // In ListMode 4 the sunken key shows a marked line. ListMode 5 draws nothing here.
  if (sc.request.ListMode == 4 && t.KeyMark[k] == 1) {
    int16_t mode = 3;
    screenui::draw_key_sunken(ctx, t.KeyHotkey[k], mode, t.KeyRow[k], t.KeyCol[k], t.KeyText[k]);
  } else if (sc.request.ListMode != 5) {
    screenui::draw_key_raised(ctx, t.KeyHotkey[k], 1, t.KeyRow[k], t.KeyCol[k], t.KeyText[k]);
  }
}

void scroll_window_down(ProgramContext& ctx, int16_t& n) {
  const screenui::FieldRequest& r = ctx.common.request;
  if (n == 0) return;
  // At least one line must remain to be moved, so n is cut to ItemCount - 1; the caller goes on
  // with the reduced value.
  if (r.ItemCount - n < 1) n = int16_t(r.ItemCount - 1);
  if (n <= 0) return;
  // Text rows are 14 pixels high: with ListRow 5, 10 lines and n = 2, a block of 112 pixels moves
  // from y 84 up to y 56.
  devices::move_screen_rows(ctx.gfx(), int16_t(r.ListCol - 1), int16_t(14 * (r.ListRow + n - 1)),
                            int16_t(14 * (r.ListRow - 1)), int16_t(r.ListWidth - 2),
                            int16_t(14 * (r.ItemCount - n)));
  for (int16_t i = int16_t(r.ItemCount - n); i <= r.ItemCount; ++i) draw_list_line(ctx, i);
}

void scroll_window_up(ProgramContext& ctx, int16_t& n) {
  const screenui::FieldRequest& r = ctx.common.request;
  if (n == 0) return;
  if (n > r.ItemCount) n = r.ItemCount;
  // A step of the whole window leaves nothing to move, and the lines are just redrawn.
  if (r.ItemCount - n > 0)
    devices::move_screen_rows(ctx.gfx(), int16_t(r.ListCol - 1), int16_t(14 * (r.ListRow - 1)),
                              int16_t(14 * (r.ListRow + n - 1)), int16_t(r.ListWidth - 2),
                              int16_t(14 * (r.ItemCount - n)));
  const int16_t last = int16_t(std::min<int>(n + 1, r.ItemCount));
  for (int16_t i = 1; i <= last; ++i) draw_list_line(ctx, i);
}

void scroll_list_command(ProgramContext& ctx, ListProviders& providers, int16_t& top,
                         const std::string& command) {
  screenui::SharedCommon& sc = ctx.common;
  const screenui::FieldRequest& r = sc.request;
  if (starts(command, "INIT")) {
    // A bare INIT does not reach the providers; they are called for the longer words that name a
    // list kind.
    if (r.SCROLL == 991 && command != "INIT") providers.library_list(ctx, top, command);
    if (r.SCROLL == 992 && command != "INIT") providers.value_takeover_list(ctx, top, command);
    if (table_list(ctx)) build_scroll_list(ctx, top, 0);
    return;
  }
  if (starts(command, "SAVE")) {
    if (r.SCROLL == 991) providers.library_list(ctx, top, command);
    if (r.SCROLL == 992) providers.value_takeover_list(ctx, top, command);
    if (table_list(ctx)) scroll_list_mode4_action(ctx, top, command);
    return;
  }
  const bool down = starts(command, "SCRD") || starts(command, "PUSD");
  const bool up = starts(command, "SCRU") || starts(command, "PUSU");
  if (!down && !up) return;
  int16_t step = command_step(ctx, top, command);
  // Comes before the drawing, because draw_list_line takes texts and marks from the key table,
  // which must already describe the new lines.
  shift(ctx, providers, top, step, command);
  // PUSD and PUSU move the lines without touching the bar.
  const bool bar = starts(command, "SCR");
  if (down) {
    scroll_window_down(ctx, step);
    if (bar) move_bar(ctx, top, step);
  } else {
    int16_t n = int16_t(-step);
    scroll_window_up(ctx, n);
    // scroll_window_up may have reduced n, so the signed step is taken from it again before bar
    // and top use it.
    step = int16_t(-n);
    if (bar) {
      // A held button that already acted: the pointer is taken off the slider's new place
      // while the bar moves under it.
      bool hidden = false;
      if (sc.pointer.PtrEvent == -1 && sc.pointer.PtrDevice != 0) {
        const int16_t col = int16_t(r.ListCol + r.ListWidth - 2), toprow = int16_t(r.ListRow + 1);
        int16_t x1 = 0, y2 = 0, x2 = 0, y1 = 0, mode = 0;
        // Measured for top + step, the slider's place after the move, while top still holds the
        // old line.
        screenui::scrollbar_geometry(ctx, col, toprow, r.EntryCount, r.ItemCount,
                                     int16_t(top + step), x1, y2, x2, y1);
        screenui::pointer_in_rectangle(ctx, x1, y1, x2, y2, mode);
        hidden = mode == 1;
        if (hidden) screenui::pointer_io::remove(ctx);
      }
      move_bar(ctx, top, step);
      if (hidden) screenui::show_mouse(ctx, sc.pointer.PtrX, sc.pointer.PtrY);
    }
  }
  // Changed last, since the shift, the slider geometry and move_bar all count from the old first
  // line.
  top = int16_t(top + step);
}

}  // namespace projshell
