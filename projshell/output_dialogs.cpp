/*
 * Asks where output goes, to the screen, the printer or nowhere, with page numbering and first
 * page for the printer, and takes in five lines of text. One loop, output_dialog, serves three
 * kinds of output question through thin wrappers that only choose the kind. The loops go through
 * their fields with MK 1 to draw them and then with MK 2 to ask them. Fields get their place and
 * value through the shared request and key table, and the exit class read after a field decides
 * the next step. Answers go back through the reference arguments.
 */
#include "projshell/output_dialogs.h"

#include <algorithm>
#include <cmath>

#include "projshell/calculation_window.h"
#include "projshell/dialog_fields.h"
#include "projshell/position_messages.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/frame_service.h"
#include "screenui/input_routines.h"
#include "screenui/key_line.h"
#include "screenui/pulldown_keys.h"
#include "screenui/screen_header.h"
#include "screenui/scroll_bars.h"

namespace projshell {

namespace {

// The value is what the caller gets as its answer; it need not equal the key's number in the
// table, which counts from 1.
struct OptionKey {
  const char* text;
  int16_t value, col, row;
};

// The order matters: the results dialog uses this table from its second entry on, so "no output"
// must stay first and the values consecutive. Values from 3 on are the printer column, which the
// tests for a printer answer rely on.
constexpr OptionKey kCalculationKeys[] = {
    {" KEINE AUSGABE       0 ", 0, 11, 10}, {" OHNE EINGABEDATEN   1 ", 1, 11, 11},
    {" MIT  EINGABEDATEN   2 ", 2, 11, 12}, {" OHNE EINGABEDATEN   3 ", 3, 50, 10},
    {" MIT  EINGABEDATEN   4 ", 4, 50, 11}};
// Here 1 is the printer and 2 the screen, the reverse of the calculation keys, where the screen
// has the lower values.
constexpr OptionKey kListingKeys[] = {{" AUF DRUCKER         1 ", 1, 29, 12},
                                      {" AUF BILDSCHIRM      2 ", 2, 29, 13}};

// The service takes its argument by reference; a local one serves, and what comes back in it is
// dropped.
void call(screenui::ProgramContext& ctx, float code) {
  float arg = 0;
  screenui::frame_service(ctx, code, arg);
}

}  // namespace

// Draws the option keys and gives back the number of the one under the pointer, or
// kNoOptionUnderPointer. In the draw pass it sets that marker and draws nothing, so a caller must
// keep its own copy of the answer.
void output_option_choice(screenui::ProgramContext& ctx, int16_t& choice) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::PulldownKeyTable& k = sc.keys;
  const int16_t saved = choice;
  choice = kNoOptionUnderPointer;
  if (sc.MK != 2) return;
  const bool device = sc.pointer.PtrDevice != 0;
  const int16_t count = std::min<int16_t>(sc.request.ItemCount, screenui::PulldownKeyTable::kItems - 1);
  for (int16_t i = 1; i <= count; ++i) {
    const size_t n = size_t(i);
    // mode is both input and result of the rectangle test, so it starts at 1 again for each key.
    // Without a pointer device the test is left out and inside stays false.
    int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0, mode = 1;
    const int16_t width = int16_t(k.KeyText[n].size());
    screenui::cells_to_pixel_rect(ctx, k.KeyCol[n], width, x1, x2, k.KeyRow[n], y1, y2);
    // The pointer is taken off before the key is painted and shown again after it; the two calls
    // must stay a pair around the drawing.
    if (device) screenui::pointer_io::remove(ctx);
    bool inside = false;
    if (device) {
      screenui::pointer_in_rectangle(ctx, x1, y1, x2, y2, mode);
      inside = mode == 1;
    }
    if (inside) {
      // The loop goes on after a hit, because the remaining keys still have to be drawn raised.
      choice = i;
      int16_t sunken = 1;
      screenui::draw_key_sunken(ctx, k.KeyHotkey[n], sunken, k.KeyRow[n], k.KeyCol[n], k.KeyText[n]);
    } else {
      screenui::draw_key_raised(ctx, k.KeyHotkey[n], 1, k.KeyRow[n], k.KeyCol[n], k.KeyText[n]);
    }
    if (device) screenui::show_mouse(ctx, sc.pointer.PtrX, sc.pointer.PtrY);
  }
  // Without a hit the earlier choice is shown sunken again, but the marker is still returned, so
  // the caller can tell this from a choice by pointer.
  if (choice == kNoOptionUnderPointer && saved >= 1 && saved <= count) {
    const size_t n = size_t(saved);
    int16_t sunken = 1;
    screenui::draw_key_sunken(ctx, k.KeyHotkey[n], sunken, k.KeyRow[n], k.KeyCol[n], k.KeyText[n]);
  }
}

// A loop over Step, where a case continues with the next step and a break ends the dialog. result
// becomes 2 when a field is left with class 3 or 5, or the continue key with class 3; otherwise it
// ends as 1.
void output_dialog(screenui::ProgramContext& ctx, OutputDialog kind, int16_t& answer,
                   int16_t printer_options, int16_t& page_numbering, int16_t& first_page,
                   int16_t& result) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  const bool listing = kind == OutputDialog::Listing;
  // The results dialog starts one entry later and so has four keys: there key i has the value i.
  const OptionKey* keys = listing ? kListingKeys
                          : kind == OutputDialog::Results ? kCalculationKeys + 1
                                                          : kCalculationKeys;
  const int16_t count = listing ? 2 : kind == OutputDialog::Results ? 4 : 5;
  const int16_t label_row = listing ? 16 : 14, label_col = listing ? 30 : 51;
  const int16_t yes_col = listing ? 50 : 68, page_row = listing ? 18 : 16,
                page_col = listing ? 47 : 65;
  auto printer = [&] { return listing ? answer == 1 : answer >= 3; };

  ctx.console.print(screenui::draw_screen_header(ctx));
  if (!listing) result = 1;
  switch (kind) {
    case OutputDialog::Calculation:
      show_box(ctx, "AUSGABE DER BERECHNUNG", 29, 4, 24);
      break;
    case OutputDialog::Results:
      show_box(ctx, "AUSGABE DER ERGEBNISSE", 29, 3, 24);
      break;
    case OutputDialog::Listing:
      show_box(ctx, "LISTEN DER EINGABE", 30, 9, 20);
      // The listing starts with the screen, whatever answer was passed in.
      answer = 2;
      break;
  }
  if (!listing) {
    show_box(ctx, "   auf Bildschirm    ", 11, 8, 23);
    show_box(ctx, "     auf Drucker     ", 50, 8, 23);
  }
  const int16_t area_left = listing ? 30 : 50;
  // The dialog runs its fields first in the draw pass (MK 1: the options pass through, a
  // printer answer shows its page numbering but in the listing), then asks them (MK 2).
  enum class Step { Restart, Options, Numbering, FirstPage, End };
  Step step = Step::Restart;
  auto leave = [&] { result = 2; };
  for (;;) {
    if (step == Step::Restart) {
      sc.InputSource = 1;
      sc.MK = 1;
      int16_t flag = 1;
      screenui::draw_continue_key(ctx, flag);
      step = Step::Options;
      continue;
    }
    if (step == Step::Options) {
      if (listing) result = 1;
      screenui::PulldownKeyTable& k = sc.keys;
      // The key table is shared through COMMON, so it is filled again each time the options are
      // entered.
      for (int16_t i = 1; i <= count; ++i) {
        const OptionKey& o = keys[i - 1];
        k.KeyText[size_t(i)] = o.text;
        k.KeyValue[size_t(i)] = o.value;
        k.KeyValueText[size_t(i)] = runtime::str_single(o.value);
        k.KeyHotkey[size_t(i)] = 2201;
        k.KeyCol[size_t(i)] = o.col;
        k.KeyRow[size_t(i)] = o.row;
        k.KeyLocked[size_t(i)] = 0;
        k.KeyMark[size_t(i)] = 0;
      }
      r.ListMode = -3;
      r.OwnLayout = 1;
      r.HotkeyHighlight = 1;
      r.ItemCount = count;
      r.FieldCol = keys[0].col;
      r.FieldRow = keys[0].row;
      r.FieldFormat = "#";
      r.FieldValue = answer;
      if (listing) {
        r.ListWidth = 23;
        // The outline goes with the keys, which only the input pass shows: drawn by exclusive
        // or in both passes it would take itself off again.
        if (sc.MK == 2) draw_double_outline(ctx, 29, 12, 23, 2);
      }
      // The option under the pointer is taken without a key.
      const int16_t remembered = answer;
      // Turns the answer into a key number. For the calculation, answer 3 is key 4, and
      // KeyValue[4] gives 3 again below; in the other two dialogs number and value are equal.
      int16_t item = kind == OutputDialog::Calculation ? int16_t(answer + 1) : answer;
      output_option_choice(ctx, item);
      if (item != kNoOptionUnderPointer && sc.MK == 2) {
        answer = int16_t(sc.keys.KeyValue[size_t(item)]);
        r.FieldValue = answer;
        // The service runs with MK 1 to draw the new value without asking for it. The exit class
        // is then cleared, so that no earlier key steers the next step.
        sc.MK = 1;
        call(ctx, 9);
        sc.MK = 2;
        sc.ExitKeyClass = screenui::ExitKeyClass::None;
      } else {
        answer = remembered;
        r.FieldValue = answer;
        call(ctx, 9);
      }
      const int cls = exit_class(ctx);
      if (cls == 0 || cls == 4) answer = int16_t(std::lround(r.FieldValue));
      // A screen answer takes the page settings of a printer answer off; the listing's two
      // answers both do, and a printer answer draws them again.
      if ((answer <= 2 && sc.MK == 2) || printer_options == 0)
        clear_place(ctx, area_left, label_row, 29, 3);
      // The layout settings belong to the options only; the fields that follow use the same
      // request and must not inherit them.
      r.HotkeyHighlight = 0;
      r.OwnLayout = 0;
      r.ListMode = 0;
      if (cls == 3 || cls == 5) {
        leave();
        break;
      }
      // Class 2 stays at the options, as no field comes before them. Class 4 skips ahead and stops
      // at the numbering only for a printer answer in the input pass.
      step = cls == 1   ? Step::End
             : cls == 2 ? Step::Options
             : cls == 4 ? (printer() && sc.MK == 2 ? Step::Numbering : Step::End)
                        : Step::Numbering;
      continue;
    }
    if (step == Step::Numbering) {
      // Without printer options the numbering is forced to 0, which also keeps the first-page
      // field from being asked.
      if (printer_options == 0) page_numbering = 0;
      if (!printer() || printer_options != 1 || (listing && sc.MK != 2)) {
        step = Step::FirstPage;
        continue;
      }
      print_text_at(ctx, label_row, label_col, "Seitenz\x84hlung");
      r.FieldRow = label_row;
      r.FieldCol = yes_col;
      r.FieldValue = page_numbering;
      screenui::INPUTJN(ctx);
      const int cls = exit_class(ctx);
      if (cls == 3 || cls == 5) {
        leave();
        break;
      }
      if (cls == 0) page_numbering = int16_t(std::lround(r.FieldValue));
      step = cls == 1   ? Step::End
             : cls == 2 ? Step::Options
             : cls == 4 ? (printer() && sc.MK == 2 && page_numbering == 1 ? Step::FirstPage
                                                                          : Step::End)
                        : Step::FirstPage;
      continue;
    }
    if (step == Step::FirstPage) {
      // The draw pass passes this field by, so the field makes up for its own drawing below once
      // numbering is chosen.
      if (!printer() || page_numbering != 1 || sc.MK != 2) {
        step = Step::End;
        continue;
      }
      // Drawn, then asked.
      for (int16_t pass = 1; pass <= 2; ++pass) {
        sc.MK = pass;
        print_text_at(ctx, page_row, label_col, "ab Seite");
        r.FieldRow = page_row;
        r.FieldCol = page_col;
        r.FieldFormat = "####";
        r.FieldValue = first_page;
        screenui::INPUTREAL(ctx);
      }
      sc.MK = 2;
      // The class belongs to the second run of the loop, the one that asked.
      const int cls = exit_class(ctx);
      if (cls == 3 || cls == 5) {
        leave();
        break;
      }
      if (cls == 0) first_page = int16_t(std::lround(r.FieldValue));
      step = cls == 2 ? Step::Numbering : Step::End;
      continue;
    }
    // The end of the fields: the draw pass hands over to the input pass at the options;
    // otherwise the continue key.
    if (sc.MK == 1) {
      sc.MK = 2;
      step = Step::Options;
      continue;
    }
    screenui::wait_key_prompt(ctx);
    const int cls = exit_class(ctx);
    if (cls == 3) {
      leave();
      break;
    }
    // Back leads to the last field that applies: a printer answer with numbering 1 to the first
    // page, one with numbering 0 to the numbering, a screen answer to the options.
    if (cls == 2) {
      step = printer() && page_numbering == 1 ? Step::FirstPage
             : printer()                      ? Step::Numbering
                                              : Step::Options;
      continue;
    }
    if (cls == 5) {
      // Again from the draw pass, the answer kept; title and headings stay.
      step = Step::Restart;
      continue;
    }
    // result still stands at 1 here, since leave() is followed at once by the end of the loop.
    if (cls == 1 || cls == 4) break;
    result = 1;
    break;
  }
  // Reached from every exit of the loop, so the next dialog finds the input pass set and no
  // highlight or pointer choice left over.
  sc.InputSource = 1;
  sc.PointerTaken = 0;
  r.HotkeyHighlight = 0;
  sc.MK = 2;
}

void calculation_output_dialog(screenui::ProgramContext& ctx, int16_t& answer,
                               int16_t printer_options, int16_t& page_numbering,
                               int16_t& first_page, int16_t& result) {
  output_dialog(ctx, OutputDialog::Calculation, answer, printer_options, page_numbering,
                first_page, result);
}
// There is no key for 0 here: answers run from 1 to 4.
void results_output_dialog(screenui::ProgramContext& ctx, int16_t& answer, int16_t printer_options,
                           int16_t& page_numbering, int16_t& first_page, int16_t& result) {
  output_dialog(ctx, OutputDialog::Results, answer, printer_options, page_numbering, first_page,
                result);
}
void input_listing_dialog(screenui::ProgramContext& ctx, int16_t& answer, int16_t printer_options,
                          int16_t& page_numbering, int16_t& first_page, int16_t& result) {
  output_dialog(ctx, OutputDialog::Listing, answer, printer_options, page_numbering, first_page,
                result);
}

// Lines count from 1 to 5, and 6 stands for the continue prompt. An accepted line goes straight
// into TextLines, so leaving later with class 3 does not take it back. result is the exit class of
// the last field or prompt.
void text_entry_dialog(screenui::ProgramContext& ctx, int16_t& result) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  constexpr int kLines = 5, kWait = kLines + 1;
  auto start = [&] {
    ctx.console.print(screenui::draw_screen_header(ctx));
    sc.MK = 1;
    show_box(ctx, "TEXTEINGABE", 33, 3, 13);
    print_text_at(ctx, 9, 10, "Es k\x94nnen 5 Zeilen Text mit 60 Zeichen eingegeben werden");
  };
  start();
  int line = 1;
  for (;;) {
    if (line == kWait) {
      screenui::wait_key_prompt(ctx);
      if (exit_class(ctx) != 5) break;
      line = 3;
      continue;
    }
    r.FieldLength = 60;
    r.FieldCol = 10;
    r.FieldRow = float(10 + 2 * line);
    r.FieldText = sc.TextLines[size_t(line)];
    r.DefaultText = r.FieldText;
    screenui::INPUTSTRING(ctx);
    const int cls = exit_class(ctx);
    if (cls == 3) break;
    if (cls == 0) {
      sc.TextLines[size_t(line)] = r.FieldText;
      if (line < kLines) {
        ++line;
      } else if (sc.MK == 1) {
        sc.MK = 2;
        line = 1;
      } else {
        line = kWait;
      }
    } else if (cls == 2) {
      // Back on the first line draws the whole dialog again and returns to MK 1, so the five lines
      // pass once more before they are asked.
      if (line == 1) start();
      else --line;
    } else if (cls == 4) {
      // Goes on without storing the text of this line; only class 0 stores it.
      line = line < kLines ? line + 1 : kWait;
    } else {
      line = kWait;
    }
  }
  result = int16_t(exit_class(ctx));
}

}  // namespace projshell
