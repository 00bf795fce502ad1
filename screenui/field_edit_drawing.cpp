// The field engine's drawing: the edited field's cells, its cursor cell, its outline, and
// the field as it ends or as the set-up shows it.
#include <string>

#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/field_edit.h"
#include "screenui/field_engine.h"
#include "screenui/field_lists.h"
#include "screenui/scroll_bars.h"

namespace screenui {
namespace field_edit {
namespace {

// Takes the outline of the edited field away (drawn again with exclusive-or).
void remove_edit_outline(ProgramContext& ctx) {
  FieldEngineStatics& f = ctx.field_engine;
  if (f.EditOutline != 1) return;
  f.EditOutline = 0;
  if (!drawable_row(ctx)) return;
  const SharedCommon& sc = ctx.common;
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  cells_to_pixel_rect(ctx, sc.engine.FieldFirstCol, sc.request.FieldWidth, x1, x2,
                      sc.engine.FieldLine, y1, y2);
  const int16_t left = int16_t(x1 - 1), right = int16_t(x2 + 1);
  PointerGuard guard(ctx, left, y1, right, y2);
  draw_rectangle_outline(ctx, left, y1, right, y2, f.EditOutlineColour);
}

}  // namespace

void field_colours(ProgramContext& ctx, int fg, int bg, int frame, int frame_entry) {
  FieldEngineStatics& f = ctx.field_engine;
  f.FieldFg = colour_entry(ctx, fg);
  f.FieldBg = colour_entry(ctx, bg);
  f.FieldFrame = int16_t(frame);
  f.FieldFrameColour = frame_entry ? colour_entry(ctx, frame_entry) : 0;
}

bool drawable_row(const ProgramContext& ctx) {
  const int16_t line = ctx.common.engine.FieldLine;
  return line >= 1 && line < ctx.common.pointer.TextRows;
}

void draw_cursor_cell(ProgramContext& ctx) {
  const SharedCommon& sc = ctx.common;
  const FieldEngineState& e = sc.engine;
  if (sc.request.FieldWidth <= 1 || !drawable_row(ctx)) return;
  const int m = sc.request.ListMode;
  if (m != 0 && m != 1 && m != 5) return;
  const int at = e.CursorCol - e.FieldFirstCol;
  if (at < 0 || at >= int(e.FieldBuffer.size())) return;
  const int16_t one = 1;
  show_field_value_plain(ctx, e.CursorCol, e.FieldLine, one, colour_entry(ctx, 6),
                         colour_entry(ctx, 5), e.FieldBuffer.substr(size_t(at), 1));
}

void draw_plain_cell(ProgramContext& ctx, int16_t col) {
  const SharedCommon& sc = ctx.common;
  const FieldEngineState& e = sc.engine;
  const int m = sc.request.ListMode;
  if (!drawable_row(ctx) || (m != 0 && m != 1 && m != 5)) return;
  const int at = col - e.FieldFirstCol;
  if (at < 0 || at >= int(e.FieldBuffer.size())) return;
  const int16_t one = 1;
  show_field_value_plain(ctx, col, e.FieldLine, one, colour_entry(ctx, 5), colour_entry(ctx, 6),
                         e.FieldBuffer.substr(size_t(at), 1));
}

// The field's cells drawn in fg on bg. An outline asked for (frame 1) is the outline of the
// field being edited: drawn with exclusive-or, it is drawn by the first such draw of the field
// only and left alone by the redraws after it, which would otherwise switch it off and on.
void show_edited_field(ProgramContext& ctx, int16_t fg, int16_t bg, const std::string& text,
                       int16_t frame, int16_t frame_colour) {
  const SharedCommon& sc = ctx.common;
  FieldEngineStatics& f = ctx.field_engine;
  int16_t outline = frame;
  if (frame == 1 && sc.request.ListMode != 3) {
    if (f.EditOutline == 1) {
      outline = 0;
    } else {
      f.EditOutline = 1;
      f.EditOutlineColour = frame_colour;
    }
  }
  show_field_value(ctx, sc.engine.FieldFirstCol, sc.engine.FieldLine, sc.request.FieldWidth, fg,
                   bg, text, outline, frame_colour);
}

void finish_field(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  const int m = r.ListMode;
  if (f.Finished != 1 && (m == 0 || m == 1 || m == 5)) {
    if (e.FieldKind == 2) {
      // The field shows its value as the mask formats it (the previous text when it does not
      // fit), and FieldText is that text.
      std::string shown;
      if (format_value(ctx, r.FieldValue, shown)) r.FieldText = shown;
      e.FieldBuffer = fitted(r.FieldText, r.FieldWidth);
    }
    const int16_t frame = e.FieldLine < sc.pointer.TextRows ? 1 : 0;
    remove_edit_outline(ctx);
    if (drawable_row(ctx))
      show_field_value(ctx, e.FieldFirstCol, e.FieldLine, r.FieldWidth, colour_entry(ctx, 6),
                       colour_entry(ctx, 5), e.FieldBuffer, frame, colour_entry(ctx, 2));
    f.Finished = 1;
  }
  f.EditOutline = 0;
  f.KeysRead = 0;
  e.ListOpen = 0;
  f.ListWanted = 0;
  switch_field_list(ctx);
}

}  // namespace field_edit

using namespace field_edit;

void redraw_field_text(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  const FieldEngineState& e = sc.engine;
  const FieldEngineStatics& f = ctx.field_engine;
  const int m = sc.request.ListMode;
  if ((m != 0 && m != 1 && m != 5) || !drawable_row(ctx)) return;
  show_edited_field(ctx, f.FieldFg, f.FieldBg, e.FieldBuffer, f.FieldFrame, f.FieldFrameColour);
  draw_cursor_cell(ctx);
}

void show_field_at_setup(ProgramContext& ctx) {
  SharedCommon& sc = ctx.common;
  FieldRequest& r = sc.request;
  FieldEngineState& e = sc.engine;
  FieldEngineStatics& f = ctx.field_engine;
  if (sc.InputSource != 1 || !drawable_row(ctx)) return;
  const KeyTexts& t = sc.key_texts;
  if (sc.MK != 1 && f.Key.empty()) {
    field_colours(ctx, 5, 6, 1, 1);
    redraw_field_text(ctx);
    f.Finished = 0;
    return;
  }
  if (e.FieldKind == 2 && f.DrawAtSetup == 1) {
    const size_t at = r.FieldFormat.find('#');
    const std::string prompt = r.FieldFormat.substr(0, at == std::string::npos ? 0 : at);
    const int16_t row = e.FieldLine, col = column_of(r.FieldCol), mode = 0, none = 0;
    draw_coloured_text(ctx, row, col, prompt + r.FieldText, mode, none, none);
  }
  const bool taken =
      f.Key == t.KeyEnter || f.Key == t.KeyTab || (e.FieldKind == 2 && f.Key == t.KeyPlus);
  const int16_t fg = colour_entry(ctx, taken ? 6 : 4), bg = colour_entry(ctx, 5);
  const int16_t frame = sc.MK == 1 ? 0 : 1;
  if (f.DrawAtSetup == 1) show_edited_field(ctx, fg, bg, r.FieldText, frame, colour_entry(ctx, 1));
}

}  // namespace screenui
