/*
 * Gets one number or text from the user in a mask field. A value becomes its display text,
 * edit_mask_field works on that text, and what comes back is read, checked and redrawn. NUMEIN and
 * ALFEIN repeat this until the input is accepted, with a beep for a refused one. Both work on the
 * shared ctx.request: its list kind is normalised first, and the request is cleared at the end
 * unless a list action is pending. input_field chooses between them, and after_input turns ESC
 * into the confirm dialog and its answer into the exit.
 */
#include "masklib/field_input.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "masklib/choice_lists.h"
#include "masklib/field_drawing.h"
#include "masklib/field_editor.h"
#include "masklib/front_end_routines.h"
#include "masklib/key_line.h"
#include "masklib/text_routines.h"
#include "runtime/formatted.h"

namespace masklib {
namespace {

struct NumberFormat {
  char kind = 'I';
  int width = 0;
  int decimals = 0;
};

// An empty text gives false, which is how a missing width or missing decimals is caught. The cast
// is needed because isdigit is undefined for negative char values.
bool all_digits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Trailing blanks are dropped, then a real format is cut at its point: F8.3 gives w = 8 and d = 3.
// Without a point d stays empty and the run stops.
NumberFormat parse_number_format(std::string_view format_text) {
  const std::string f = padded(format_text, len_trim(int32_t(format_text.size()), format_text));
  NumberFormat nf;
  nf.kind = char(std::toupper(static_cast<unsigned char>(f.empty() ? ' ' : f[0])));
  if (nf.kind == 'I') {
    if (f.size() > 3) throw RunStop("*F*NUMEIN: NCH>3");
    if (!all_digits(std::string_view(f).substr(1))) throw RunStop("NUMEIN: F/I-FMT");
    nf.width = std::stoi(f.substr(1));
  } else {
    if (nf.kind != 'F' && nf.kind != 'E') throw RunStop("NUMEIN: F/I-FMT");
    const size_t point = f.find('.');
    const std::string_view w =
        std::string_view(f).substr(1, point == std::string::npos ? f.npos : point - 1);
    const std::string_view d =
        point == std::string::npos ? std::string_view() : std::string_view(f).substr(point + 1);
    if (!all_digits(w) || w.size() > 2 || !all_digits(d)) throw RunStop("NUMEIN: F/I-FMT");
    nf.width = std::stoi(std::string(w));
    nf.decimals = std::stoi(std::string(d));
  }
  // Keeps the field inside the 20 characters that write_with returns and NUMEIN cuts from.
  if (nf.width > 19) throw RunStop("*F*NUMEIN: NFW>19");
  if (nf.width < 1) throw RunStop("NUMEIN: F/I-FMT");
  return nf;
}

std::string write_with(const NumberFormat& nf, float value) {
  std::string t;
  if (nf.kind == 'I') {
    // Fractions are cut toward zero, so -2.7 shows as -2. The range test must precede the cast,
    // which is undefined for values outside 32 bits.
    const double v = std::trunc(double(value));
    if (v > double(std::numeric_limits<int32_t>::max()) ||
        v < double(std::numeric_limits<int32_t>::min()))
      t = std::string(size_t(nf.width), '*');
    else
      t = runtime::write_integer(int32_t(v), nf.width);
  } else if (nf.kind == 'E' && std::fabs(value) < 100000.0f) {
    // Magnitudes below 100000 are shown in plain form, 10 places with 3 decimals, whatever width
    // the E format has.
    t = runtime::write_fixed(value, 10, 3);
  } else if (nf.kind == 'E') {
    t = runtime::write_exponent(value, nf.width, nf.decimals);
  } else {
    t = runtime::write_fixed(value, nf.width, nf.decimals);
  }
  return padded(t, 20);
}

// The list kind as the caller left it: requested := it, the kind its magnitude, 6 becomes 4,
// a binding kind above 10 loses 10.
void apply_list_kind_rule(MaskFieldRequest& r) {
  // The raw kind is kept because its sign and its 10 are still asked for later, by ALFEIN and
  // binding_list. Example: -16 is kept as -16, while list_kind goes 16, 6, 4.
  r.requested_list_kind = r.list_kind;
  int32_t k = std::abs(r.list_kind);
  if (k > 10) k -= 10;
  if (k == 6) k = 4;
  r.list_kind = k;
}

bool binding_list(const MaskFieldRequest& r) {
  return std::abs(r.requested_list_kind) > 10;
}

void draw_shown_value(MaskContext& ctx, int32_t column, int32_t row, const std::string& text,
                      int32_t count) {
  MaskFieldRequest& r = ctx.request;
  // A list standing on the field's own cell takes its place, so the value is not drawn there.
  if (r.list_kind != 0 && r.list_column == column && r.list_row == row) return;
  r.list_kind = 0;
  draw_text_small(ctx, row, column, text, count, ctx.screen.colour[4], ctx.screen.colour[5]);
  r.list_kind = std::abs(r.requested_list_kind);
}

// After a field input: ESC read in the field opens the confirm dialog; " Nein " gives exit
// 2 (the field is asked again), "  Ja  " or the dialog's plain end exit 3.
void after_input(MaskContext& ctx, int32_t& exit) {
  ConfirmBlock& c = ctx.work.confirm;
  c.input_ran = 1;
  if (c.esc_flag != 3) return;
  // False means the dialog is already open: its own input field comes through here too, and this
  // ends the recursion with exit unchanged.
  if (!confirm_return_to_main_menu(ctx)) return;
  if (c.dialog_exit == 3) exit = 2;
  // Tested last so that it overrides the 2 above: when the input ends, the result is 1 although
  // dialog_exit may still be 3.
  const int32_t result = confirm_result(ctx);
  if (result == 1 || result == 2) exit = 3;
}

}  // namespace

std::string number_display_text(std::string_view format, float value) {
  return write_with(parse_number_format(format), value);
}

// The first letter is dropped whatever it is: N5.0 gives I5, N8.2 gives F8.2. The picture must
// come without trailing blanks, since a blank after the zeros would make it an F format.
std::string picture_format(std::string_view picture) {
  const std::string p(picture);
  const size_t point = p.find('.');
  const std::string decimals = point == std::string::npos ? "" : p.substr(point + 1);
  const bool integer = !decimals.empty() && decimals.find_first_not_of('0') == std::string::npos;
  if (integer) return "I" + p.substr(1, point - 1);
  return "F" + p.substr(1);
}

void NUMEIN(MaskContext& ctx, int32_t column, int32_t row, int32_t format_length,
            std::string_view format, float value, float default_value, int32_t& exit, int32_t mode,
            float& result, float lower, float upper) {
  EditorState& e = ctx.editor;
  MaskFieldRequest& r = ctx.request;
  ChoiceTexts& t = ctx.choices;
  e.text_field = 0;
  ctx.work.picked_value = value;
  ctx.work.field_value = value;
  apply_list_kind_rule(r);
  const NumberFormat nf = parse_number_format(padded(format, std::max(format_length, 1)));
  e.integer_field = nf.kind == 'I' ? 1 : 0;
  const int32_t width = nf.width;
  std::string display = write_with(nf, value);
  if (mode == 1) {
    exit = exit_number(MaskExitClass::Forward);
    draw_shown_value(ctx, column, row, display, width);
    reset_field_request(ctx);
    return;
  }
  // A yes/no field replaces the caller's list by two entries worth 1 and 0. Kind 1 is not binding,
  // so another typed number within the limits is accepted too.
  if (r.yes_no == 1) {
    r.list_kind = r.requested_list_kind = 1;
    r.entry_count = 2;
    r.entry_width = 6;
    t.entry[1] = padded("  JA  ", 50);
    t.entry[2] = padded(" NEIN ", 50);
    r.entry_value[1] = 1.0f;
    r.entry_value[2] = 0.0f;
    r.entry_mark[1] = r.entry_mark[2] = 0;
    r.list_column = column + 3;
    r.list_row = row;
  }
  for (;;) {
    // The limit test comes after display has been overwritten, so a refused pass needs the old
    // text to start again.
    const std::string kept_display = display;
    const float kept_value = value;
    std::string edited(size_t(width), ' ');
    // The cursor starts on the last cell, column + width - 1, where the units digit of a
    // right-justified number stands.
    edit_mask_field(ctx, column + width - 1, column, edited, display.substr(0, size_t(width)),
                    width, row);
    // Leaves without clearing the request, so the list settings survive for the caller.
    if (r.list_action > 0) return;
    exit = e.exit_class;
    bool refused = false;
    // These exits drop the typed text and return the default or the old value; the list and limit
    // tests are skipped.
    if (exit == exit_number(MaskExitClass::TakeDefault) || exit > 0) {
      result = exit == exit_number(MaskExitClass::TakeDefault) ? default_value : value;
      if (exit == exit_number(MaskExitClass::TakeDefault)) exit = 0;
      display = write_with(nf, result);
    } else {
      exit = 0;
      double number = 0;
      try {
        number = runtime::read_real(edited.substr(0, size_t(width)), 0);
      } catch (const runtime::FormatError&) {
        refused = true;
      }
      if (!refused) {
        // With hover at -1 the number comes from picked_value instead of the text and needs no
        // search in the list.
        if (r.hover == -1) {
          number = ctx.work.picked_value;
        } else if (binding_list(r)) {
          bool in_list = false;
          // The tolerance is needed because entry values are floats: 0.1 as a float differs
          // slightly from the 0.1 read as a double.
          for (int32_t i = 1; i <= std::min(r.entry_count, MaskFieldRequest::kEntries); ++i)
            in_list = in_list || std::fabs(r.entry_value[size_t(i)] - number) < 0.001;
          refused = !in_list;
        }
      }
      if (!refused && nf.kind == 'I') {
        // Outside the 32-bit range, or too wide for the field: no whole number it can show.
        const double whole = std::trunc(number);
        // Going through float makes the field show what result will hold: 16777217 becomes
        // 16777216.
        const std::string shown = write_with(nf, float(whole));
        if (std::fabs(whole) > 2147483647.0 || shown[0] == '*') {
          refused = true;
        } else {
          display = shown;
          result = float(whole);
        }
      } else if (!refused) {
        // The result is read back from the display text, so it has no more digits than the user
        // sees: 3.14159 in F6.2 gives 3.14.
        const float through = float(runtime::read_real(runtime::write_exponent(number, 20, 8), 8));
        const std::string shown = write_with(nf, through);
        if (shown.find('*') != std::string::npos) {
          refused = true;
        } else {
          display = shown;
          result =
              float(runtime::read_real(shown.substr(0, size_t(nf.kind == 'E' ? 20 : width)), 0));
        }
      }
      if (!refused && (result < lower || result > upper)) refused = true;
    }
    if (!refused) break;
    beep(ctx, 1);
    apply_list_kind_rule(r);
    display = kept_display;
    value = kept_value;
  }
  const ScreenSettings& s = ctx.screen;
  if (s.input_mode < 2 || exit == 1 || (s.input_mode == 2 && r.picker == 1))
    draw_text_small(ctx, row, column, display, width, s.colour[6], s.colour[5]);
  reset_field_request(ctx);
}

void ALFEIN(MaskContext& ctx, int32_t column, int32_t row, int32_t count, std::string_view text,
            std::string_view default_text, int32_t& exit, int32_t mode, std::string& result,
            int32_t /*user*/) {
  if (count <= 0) throw RunStop("*F*ALFEIN: NCH<0");
  // The drawing routines do not clip: a field must start inside the screen.
  if (column <= 0) throw RunStop("*F*ALFEIN: NSPALT<0");
  if (row <= 0) throw RunStop("*F*ALFEIN: NZEIL<0");
  EditorState& e = ctx.editor;
  MaskFieldRequest& r = ctx.request;
  ChoiceTexts& t = ctx.choices;
  EditorWork& w = ctx.work;
  e.text_field = 1;
  apply_list_kind_rule(r);
  r.yes_no = 0;
  const std::string shown = padded(text, count);
  if (mode == 1) {
    exit = exit_number(MaskExitClass::Forward);
    draw_shown_value(ctx, column, row, shown, count);
    // Must follow draw_shown_value, which changes the list kind, and precede the reset, which
    // clears the request.
    if (r.requested_list_kind < 0) {
      show_choice_list(ctx, 1);
      show_choice_list(ctx, 0);
    }
    reset_field_request(ctx);
    return;
  }
  const int32_t entries = std::min(r.entry_count, MaskFieldRequest::kEntries);
  // The second text is what the field receives for an entry; a blank one falls back to the entry
  // itself.
  auto second_or_entry = [&](int32_t i) {
    const std::string second = padded(t.second[size_t(i)], count);
    return second.find_first_not_of(' ') == std::string::npos ? padded(t.entry[size_t(i)], count)
                                                              : second;
  };
  for (;;) {
    // Finds the entry that the field text stands for, the first match winning and 0 meaning none.
    // A negative picked_value skips the search and is used by its magnitude.
    if (r.list_kind != 0 && w.picked_value >= 0) {
      int32_t picked = 0;
      const int32_t n = len_trim(count, shown);
      for (int32_t i = 1; i <= entries && picked == 0; ++i) {
        const std::string entry = padded(t.entry[size_t(i)], 50);
        // The hundreds of the entry value give the highlight start: 305 gives 3, so for the entry
        // "1 ROT" the comparison begins at "ROT".
        const int32_t s = int32_t(r.entry_value[size_t(i)]) / 100;
        bool match = padded(t.second[size_t(i)], count) == shown || padded(entry, count) == shown;
        // Without a highlight (start 0) there is no part of the entry to compare.
        if (!match && s >= 1 && s <= 50)
          match = padded(entry.substr(size_t(s - 1)), n) == shown.substr(0, size_t(n));
        if (match) picked = i;
      }
      w.picked_value = float(picked);
    } else {
      w.picked_value = std::fabs(w.picked_value);
    }
    result = shown;
    edit_mask_field(ctx, column, column, result, shown, count, row);
    if (r.list_action > 0) return;
    // Negative classes count as a normal end, 0.
    exit = std::max(e.exit_class, 0);
    if (exit == exit_number(MaskExitClass::TakeDefault)) {
      exit = 0;
      result = padded(default_text, count);
    }
    // Here picked_value is an entry number, not a value as in NUMEIN; outside 1 to entries the
    // edited text stays.
    if (r.hover == -1) {
      const int32_t i = int32_t(w.picked_value);
      if (i >= 1 && i <= entries) result = second_or_entry(i);
      break;
    }
    // The default has exit 0 by now, so a binding list must contain it as well; other exits pass
    // unchecked.
    if (!binding_list(r) || exit != 0) break;
    bool in_list = false;
    for (int32_t i = 1; i <= entries && !in_list; ++i)
      in_list = second_or_entry(i) == padded(result, count);
    if (in_list) break;
    beep(ctx, 1);
  }
  result = padded(result, count);
  const ScreenSettings& s = ctx.screen;
  // After an exit other than 0 the field shows its old text again, while result is left as it is.
  if (s.input_mode == 1)
    draw_text_small(ctx, row, column, exit == 0 ? result : shown, count, s.colour[6], s.colour[5]);
  if (r.list_kind == 4 && !(r.list_column == column && r.list_row == row) && s.edit_row == row &&
      s.edit_column == column) {
    r.list_kind = 0;
    draw_text_small(ctx, row, column, shown, count, s.colour[6], s.colour[5]);
    draw_edit_cursor(ctx, row, column, count, 2, 0);
    r.list_kind = 4;
  }
  // The request is cleared before the dialog can open, because the dialog's own field uses the
  // same request and would inherit this list.
  reset_field_request(ctx);
  after_input(ctx, exit);
}

void input_field(MaskContext& ctx, int32_t column, int32_t row, int32_t length,
                 std::string_view picture, float value, std::string_view type, float default_value,
                 std::string_view default_text, int32_t& exit, int32_t mode, float& result,
                 std::string& result_text) {
  if (!type.empty() && (type[0] == 'N' || type[0] == 'n')) {
    const std::string p = padded(picture, std::max(length, 1));
    const std::string format = picture_format(p.substr(0, size_t(len_trim(int32_t(p.size()), p))));
    NUMEIN(ctx, column, row, int32_t(format.size()), format, value, default_value, exit, mode,
           result, -kNoLimit, kNoLimit);
    if (mode == 1) return;
    // NUMEIN reports ESC just by its exit, so the flag that after_input tests is set here. ALFEIN
    // calls after_input itself.
    if (exit == 3) ctx.work.confirm.esc_flag = 3;
    after_input(ctx, exit);
    return;
  }
  // For a text field the picture is the text to edit, and the numeric arguments are not used.
  ALFEIN(ctx, column, row, length, picture, default_text, exit, mode, result_text);
}

}  // namespace masklib
