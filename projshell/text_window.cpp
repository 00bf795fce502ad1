// Code 15: the text input window "Texteingabe". The 25 lines of TextLines are edited 13 to a
// page (the second page holds lines 14 to 25) with the keys " PGUP " and " PGDN " below them.
#include "devices/pointer.h"
#include "platform/machine.h"
#include "projshell/dialog_fields.h"
#include "projshell/shell.h"
#include "screenui/boxes.h"
#include "screenui/frame_service.h"
#include "screenui/frames.h"
#include "screenui/screen_header.h"

namespace projshell {

namespace {

constexpr int kLines = 25;
constexpr int kPageLines = 13;
constexpr int16_t kFirstRow = 8, kLastRow = 20, kTextCol = 10, kNumberCol = 6, kTextLength = 66;
// PGDN starts at column 72 because the six characters of " PGUP " fill columns 66 to 71.
constexpr int16_t kKeyRow = 22, kPgUpCol = 66, kPgDnCol = 72, kKeyHotkey = 401;

int first_line(int page) {
  return kPageLines * page + 1;
}

int16_t line_row(int line, int page) {
  return int16_t(line - kPageLines * page + kFirstRow - 1);
}

// A key of its own as item 0 of the key table (code 26); true when it was chosen.
bool offer_key(screenui::ProgramContext& ctx, const std::string& text, int16_t col) {
  screenui::PulldownKeyTable& k = ctx.common.keys;
  // Reset before the call, so that a 1 left by an earlier offer is not taken for a choice.
  k.KeyValue[0] = 0;
  k.KeyLocked[0] = 0;
  k.KeyText[0] = text;
  k.KeyHotkey[0] = kKeyHotkey;
  ctx.common.request.FieldRow = kKeyRow;
  ctx.common.request.FieldCol = col;
  float code = 26, arg = 0;
  screenui::frame_service(ctx, code, arg);
  return k.KeyValue[0] == 1;
}

void clear_page(screenui::ProgramContext& ctx) {
  screenui::clear_text_area(ctx, kNumberCol, kFirstRow, 76, kLastRow);
}

}  // namespace

screenui::ShellOutcome Shell::text_input_window(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  ctx.console.print(screenui::draw_screen_header(ctx));
  sc.MK = 1;
  int page = 0;
  devices::restore_under_pointer(ctx.gfx(), ctx.soft_pointer);
  int16_t style = 102;
  screenui::draw_frame(ctx, 5, 3, 19, 75, style);
  if (sc.pointer.PtrDevice != 0) screenui::show_mouse(ctx, sc.pointer.PtrX, sc.pointer.PtrY);
  show_box(ctx, "Texteingabe", 34, 5, 13);

  // With MK at 1 the steps run down the page once to label its lines; End then sets MK to 2 and
  // starts again at the first line for editing. Every page turn sets MK back to 1 to repeat this.
  enum class Step { Page, Line, Down, End };
  Step step = Step::Page;
  int line = 1;
  for (;;) {
    switch (step) {
      case Step::Page:
        line = first_line(page);
        step = Step::Line;
        break;
      case Step::Line: {
        const int16_t row = line_row(line, page);
        if (sc.MK == 1)
          show_label(ctx, row, kNumberCol, screenui::number_text("##", float(line)));
        std::string& text = sc.TextLines[size_t(line)];
        // The result is stored in TextLines before the exit class is looked at, so no way out of
        // the window has edits left to save.
        text = ask_text(ctx, row, kTextCol, kTextLength, text, text, sc.PointerTaken);
        switch (exit_class(ctx)) {
          case 1:
            step = Step::End;
            break;
          case 2:
            if (line == 1) {
              sc.ExitKeyClass = screenui::ExitKeyClass::Down;
              break;
            }
            --line;
            if (line < first_line(page)) {
              --page;
              sc.MK = 1;
              sc.ExitKeyClass = screenui::ExitKeyClass::Down;
              step = Step::Page;
            }
            break;
          case 3:
            return ran();
          case 5:
            step = Step::Page;
            break;
          default:
            step = Step::Down;
            break;
        }
        break;
      }
      case Step::Down: {
        const bool first_of_page = line == first_line(page);
        if ((line > kPageLines && sc.MK == 2) || (first_of_page && sc.MK == 1)) {
          if (offer_key(ctx, " PGUP ", kPgUpCol)) {
            sc.InputSource = 1;
            --page;
            sc.MK = 1;
            step = Step::Page;
            break;
          }
        }
        // While editing, PGDN is offered only if another page exists: first_line(1) = 14 is within
        // 25, first_line(2) = 27 is not.
        if ((first_line(page + 1) <= kLines && sc.MK == 2) || (first_of_page && sc.MK == 1)) {
          if (offer_key(ctx, " PGDN ", kPgDnCol)) {
            sc.InputSource = 1;
            ++page;
            sc.MK = 1;
            clear_page(ctx);
            step = Step::Page;
            break;
          }
        }
        // Tested before the increment, so TextLines is not indexed past 25.
        if (line == kLines) {
          step = Step::End;
          break;
        }
        ++line;
        step = Step::Line;
        if (line >= first_line(page + 1)) {
          // In the labelling pass the page's end only finishes the pass. While editing, line is
          // already 14 here, so Step::Line carries on without going through Step::Page.
          if (sc.InputSource > 1 || sc.MK == 1) {
            step = Step::End;
          } else {
            ++page;
            sc.MK = 1;
            clear_page(ctx);
          }
        }
        break;
      }
      case Step::End: {
        if (sc.MK == 1) {
          sc.MK = 2;
          step = Step::Page;
          break;
        }
        // Up at the continue key waits again. A wait that cannot wait (output mode 2 answers
        // at once) or whose input has ended would ask for ever: the window ends there.
        for (;;) {
          ask_continue(ctx);
          if (exit_class(ctx) != 2) break;
          if (sc.OutputMode == 2 || ctx.machine.input_ended()) return ran();
        }
        // Back to the first line of the current page; MK is still 2, so it is edited without a new
        // labelling pass.
        if (exit_class(ctx) == 5) {
          step = Step::Page;
          break;
        }
        return ran();
      }
    }
  }
}

}  // namespace projshell
