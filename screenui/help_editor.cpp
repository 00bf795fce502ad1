/*
 * Runs the help editor's dialog as a chain of steps: each step asks one group of fields and
 * returns the step to run next, until End. The entries travel from step to step in one
 * EditorState, while field requests, the MK pass word and the message window go through
 * SharedCommon. A group is asked by run_group, whose pause class decides whether the dialog goes
 * on, goes back or ends. read_index overwrites the window held in the state, so a help window once
 * chosen lives in the message window words until help_text copies it back.
 */
#include "screenui/help_editor.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "runtime/fixed_text.h"
#include "runtime/help_records.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/frame_service.h"
#include "screenui/help_editor_state.h"

namespace screenui {

using help_editor::EditorState;

namespace {

using namespace help_editor;

constexpr int16_t kTopRow = 1;
constexpr int16_t kSecondRow = 2;
constexpr int16_t kBottomRow = 24;

// Placing a help window has no steps of its own: HelpLines or HelpFree does it whole, and only the
// metafile path can come back to its position fields.
enum class Step {
  TopLine,
  MetaRead,
  MetaName,
  MetaPick,
  MetaPosition,
  MetaRecord,
  HelpRead,
  HelpLines,
  HelpFree,
  HelpRecordsRead,
  HelpRecordFields,
  HelpText,
  HelpRecord,
  End,
};

// Which window the position fields place, with the limits each kind keeps to.
enum class WindowKind { Meta, Help };

// The result is read from ExitKeyClass and the return code is dropped. arg must be 0 here, since
// any other value would send frame_service into the re-entry of a shell dialog.
ExitKeyClass service(ProgramContext& ctx, FrameServiceCode code) {
  float c = float(code), arg = 0;
  frame_service(ctx, c, arg);
  return ctx.common.ExitKeyClass;
}

// frame_service does not clear YesNo and the ValueKinds words, so values set for another field
// would still hold here if they were not reset.
void plain_request(ProgramContext& ctx, int16_t row, int16_t col) {
  FieldRequest& r = ctx.common.request;
  r.FieldRow = row;
  r.FieldCol = col;
  r.ListMode = 0;
  r.YesNo = 0;
  r.ValueKinds1 = r.ValueKinds2 = -1;
}

// A text field; class 0 takes its text.
ExitKeyClass ask_text(ProgramContext& ctx, int16_t row, int16_t col, int16_t length,
                      std::string& value) {
  FieldRequest& r = ctx.common.request;
  plain_request(ctx, row, col);
  r.FieldLength = length;
  r.FieldText = value;
  r.DefaultText = value;
  const ExitKeyClass c = service(ctx, FrameServiceCode::EditField);
  // With any other class the caller's text stays as it was, so going down past a field with class
  // 4 keeps the old value.
  if (c == ExitKeyClass::None) value = r.FieldText;
  return c;
}

// A number field behind its label; class 0 takes its value.
ExitKeyClass ask_number(ProgramContext& ctx, int16_t row, int16_t col, const std::string& format,
                        int16_t& value) {
  FieldRequest& r = ctx.common.request;
  plain_request(ctx, row, col);
  r.FieldFormat = format;
  r.FieldValue = value;
  r.PreviousValue = value;
  const ExitKeyClass c = service(ctx, FrameServiceCode::ChooseItem);
  if (c == ExitKeyClass::None) value = runtime::cint(r.FieldValue);
  return c;
}

using Field = std::function<ExitKeyClass()>;

// How a group of fields ended: left backwards from its field (a group that leaves on 2 or 5), or
// at its pause with the pause's class.
struct GroupEnd {
  bool left = false;
  ExitKeyClass pause = ExitKeyClass::None;
};

// Runs fields from field `start`, then the pause. Classes: 0 takes the value and goes on, 4 goes
// on, 2 back one field, 5 to the first field, 1 to the pause, 3 to the pause too (only an ESC
// there ends the editor). With `leaves`, 2 and 5 leave the group instead. The pause of the draw
// pass starts the input pass at the first field. before_pause runs each time the pause comes.
GroupEnd run_group(ProgramContext& ctx, const std::vector<Field>& fields, size_t start, bool leaves,
                   const std::function<void()>& before_pause = {}) {
  SharedCommon& sc = ctx.common;
  // i equal to fields.size() stands for the pause: with four fields, 0 to 3 ask a field and 4 asks
  // the pause.
  size_t i = start;
  for (;;) {
    if (i < fields.size()) {
      switch (fields[i]()) {
        case ExitKeyClass::None:
        case ExitKeyClass::Down:
          ++i;
          break;
        case ExitKeyClass::Up:
          if (leaves) return {true, ExitKeyClass::Up};
          // Going up from the first field asks that field again.
          if (i > 0) --i;
          break;
        case ExitKeyClass::PgUp:
          if (leaves) return {true, ExitKeyClass::PgUp};
          i = 0;
          break;
        case ExitKeyClass::PgDn:
        case ExitKeyClass::Esc:
          i = fields.size();
          break;
      }
      continue;
    }
    // Runs before the pause is asked, in the draw pass as well as the input pass, so whatever it
    // does is already done when the user answers.
    if (before_pause) before_pause();
    // Taken before the call, because the service may change MK and the test below needs the pass
    // in which the pause was asked.
    const bool draw_pass = sc.MK == 1;
    sc.PointerTaken = 0;
    const ExitKeyClass c = service(ctx, FrameServiceCode::PromptAndWait);
    if (draw_pass && c == ExitKeyClass::PgUp) {
      // The input pass begins at the first field even if the group was entered at a later one;
      // start counts only for the first round.
      i = 0;
      continue;
    }
    return {false, c};
  }
}

bool back(ExitKeyClass c) {
  return c == ExitKeyClass::Up || c == ExitKeyClass::PgUp;
}

std::string two(int16_t v) {
  return runtime::help_number_field(v, 2);
}
std::string four(int16_t v) {
  return runtime::help_number_field(v, 4);
}

// Text made only of blanks comes back empty, which the tests for a missing name in start and
// top_line depend on.
std::string trimmed(const std::string& s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// read_index does not touch these words, so they carry the chosen window past the rereading of the
// index record in help_records_read.
void set_message_window(ProgramContext& ctx, const EditorState& st) {
  MessageWindow& w = ctx.common.message;
  w.MsgLeft = st.column;
  w.MsgTop = st.row;
  w.MsgWidth = st.width;
  w.MsgLines = st.height;
}

// The fixed help window: columns 2-79, ending on row 24.
void set_bottom_window(ProgramContext& ctx, int16_t lines) {
  MessageWindow& w = ctx.common.message;
  w.MsgLeft = 2;
  w.MsgWidth = 78;
  w.MsgLines = lines;
  // Three lines give 24 - 3 + 1 = 22, so the window covers rows 22 to 24; the full 24 lines start
  // on row 1.
  w.MsgTop = int16_t(kBottomRow - lines + 1);
}

class Editor {
 public:
  explicit Editor(ProgramContext& ctx) : ctx_(ctx), sc_(ctx.common) {}

  void run() {
    start();
    Step step = Step::TopLine;
    while (step != Step::End) step = next(step);
    finish();
  }

 private:
  void start() {
    st_.name = sc_.request.HelpFile;
    st_.metafile_number = sc_.MetafileNumber;
    st_.help_number = sc_.HelpNumber;
    // The sign has to be read before it is dropped below: -12 gives free = 1 and number 12, while
    // 12 gives free = 0. Zero counts as free. If LASTHELP is read, its own flag replaces this one.
    st_.free = st_.help_number <= 0 ? 1 : 0;
    if (trimmed(st_.name).empty()) read_last_help(ctx_, st_);
    // Comes after read_last_help so that a negative number from LASTHELP loses its sign too.
    st_.help_number = int16_t(std::abs(st_.help_number));
    // A zero in any of the four means that no window is known; meta_read and pick test for it.
    st_.column = st_.row = st_.width = st_.height = 0;
  }

  void finish() {
    clear_line(ctx_, kTopRow);
    clear_line(ctx_, kSecondRow);
    // After an ESC the names are still written to LASTHELP, but with zeros for the help number,
    // the free flag and the metafile number.
    if (ended_by_esc_) st_.metafile_number = st_.help_number = st_.free = 0;
    write_last_help(ctx_, st_);
  }

  // The next group runs its draw pass first. The pointer comes off the screen for it: the
  // input pass draws it anew where it stands, which would leave its old image behind.
  void start_draw_pass() {
    sc_.MK = 1;
    if (sc_.pointer.PtrDevice != 0) pointer_io::remove(ctx_);
  }

  // The end through a pause's class: ESC there zeroes the three numbers.
  Step end_with(ExitKeyClass c) {
    // Other classes end the editor as well, but then finish keeps the numbers.
    ended_by_esc_ = c == ExitKeyClass::Esc;
    return Step::End;
  }

  // Maps each step to its function; the two window kinds share pick and position. run stops at End
  // before calling this, so the last return only completes the function.
  Step next(Step step) {
    switch (step) {
      case Step::TopLine:
        return top_line();
      case Step::MetaRead:
        return meta_read();
      case Step::MetaName:
        return meta_name();
      case Step::MetaPick:
        return pick(WindowKind::Meta);
      case Step::MetaPosition:
        return position(WindowKind::Meta);
      case Step::MetaRecord:
        return meta_record();
      case Step::HelpRead:
        return help_read();
      case Step::HelpLines:
        return help_lines();
      case Step::HelpFree:
        return help_free();
      case Step::HelpRecordsRead:
        return help_records_read();
      case Step::HelpRecordFields:
        return help_record_fields();
      case Step::HelpText:
        return help_text();
      case Step::HelpRecord:
        return help_record();
      case Step::End:
        break;
    }
    return Step::End;
  }

  Step top_line() {
    start_draw_pass();
    // The field where the next round begins: 3, the metafile number, after going up from the
    // pause, and 0 after a page up or a refused entry.
    size_t start = 0;
    clear_line(ctx_, kTopRow);
    prompt(ctx_, kTopRow, 2, "Help:");
    for (;;) {
      const std::vector<Field> fields = {
          [&] { return ask_text(ctx_, kTopRow, 8, 8, st_.name); },
          [&] { return ask_number(ctx_, kTopRow, 20, "Help-Nr.:  ####", st_.help_number); },
          [&] { return ask_number(ctx_, kTopRow, 40, "beliebig:  #", st_.free); },
          [&] { return ask_number(ctx_, kTopRow, 60, "Meta-Nr.:  ####", st_.metafile_number); },
      };
      const GroupEnd e = run_group(ctx_, fields, start, false);
      if (e.pause == ExitKeyClass::Esc) return end_with(e.pause);
      if (e.pause == ExitKeyClass::Up) {
        start = 3;
        continue;
      }
      if (e.pause == ExitKeyClass::PgUp) {
        start = 0;
        continue;
      }
      // The files need a name, and record numbers count from 1.
      st_.name = trimmed(st_.name);
      // A help number of 0 passes: with a metafile number only the metafile is edited, and
      // help_read then ends the dialog.
      if (st_.name.empty() || st_.help_number < 0 || st_.metafile_number < 0) {
        start = 0;
        continue;
      }
      // Any non-zero entry means free, so 7 is stored and later written to LASTHELP as 1.
      st_.free = st_.free != 0 ? 1 : 0;
      return st_.metafile_number != 0 ? Step::MetaRead : Step::HelpRead;
    }
  }

  // Loads the metafile's index record. A record without a complete window counts as new and gets
  // the whole screen, columns 1 to 80 and rows 1 to 24, as its starting window. new_entry must
  // last until help_read, which needs it when the help entry has the same number.
  Step meta_read() {
    st_.new_entry = 0;
    read_index(ctx_, st_, st_.metafile_number);
    if (st_.column == 0 || st_.row == 0 || st_.width == 0 || st_.height == 0) {
      st_.new_entry = 1;
      st_.column = st_.row = 1;
      st_.width = 80;
      st_.height = kBottomRow;
    }
    start_draw_pass();
    return Step::MetaName;
  }

  Step meta_name() {
    clear_line(ctx_, kTopRow);
    prompt(ctx_, kTopRow, 2, " Metafile:");
    const std::vector<Field> fields = {
        [&] { return ask_text(ctx_, kTopRow, 13, 12, st_.metafile_name); }};
    // Up and page up in the field itself return to the top line; at the pause they only ask the
    // name again.
    const GroupEnd e = run_group(ctx_, fields, 0, true);
    if (e.left) return restart_top_line();
    switch (e.pause) {
      case ExitKeyClass::PgDn:
        // Page down skips the placing of the window and goes to the record with the window as read
        // or defaulted.
        return Step::MetaRecord;
      case ExitKeyClass::Up:
      case ExitKeyClass::PgUp:
        return Step::MetaName;
      case ExitKeyClass::Esc:
        return end_with(e.pause);
      default:
        return Step::MetaPick;
    }
  }

  Step restart_top_line() {
    start_draw_pass();
    return Step::TopLine;
  }

  // Picks the window's corners; the position fields follow (or, with no corner and no stored
  // window, the record).
  Step pick(WindowKind kind) {
    const Corners c = pick_corners(ctx_);
    if (!c.first) {
      // Without a corner a stored window is kept and still goes through the position fields. A
      // help entry with no window gets one line on row 24, columns 2 to 79, and skips those
      // fields.
      if (st_.column == 0 || st_.row == 0 || st_.width == 0 || st_.height == 0) {
        if (kind == WindowKind::Meta) return Step::MetaRecord;
        st_.column = 2;
        st_.width = 78;
        st_.height = 1;
        st_.row = kBottomRow;
        return help_window_taken();
      }
    } else {
      // A single corner moves the window there and keeps its width and height.
      st_.column = c.col1;
      st_.row = c.row1;
      if (c.diagonal) {
        // The corners may be picked in any order: columns 10 and 3 with rows 5 and 8 give column
        // 3, row 5, width 8 and height 4, both corner cells included.
        st_.column = std::min(c.col1, c.col2);
        st_.row = std::min(c.row1, c.row2);
        st_.width = int16_t(std::abs(c.col2 - c.col1) + 1);
        st_.height = int16_t(std::abs(c.row2 - c.row1) + 1);
      }
    }
    show_outline(ctx_, st_);
    set_message_window(ctx_, st_);
    start_draw_pass();
    // The help kind asks its position at once within the same step, as Step has no value for it.
    return kind == WindowKind::Meta ? Step::MetaPosition : position(WindowKind::Help);
  }

  static bool window_fits(WindowKind kind, int16_t col, int16_t row, int16_t width,
                          int16_t height) {
    // A metafile window may use columns 1 to 80 from row 1 down. A help window keeps to columns 2
    // to 79 and starts at row 2 or lower: column 70 with width 10 ends at 79 and fits, width 11
    // does not.
    const int lo = kind == WindowKind::Meta ? 1 : 2, right = kind == WindowKind::Meta ? 80 : 79;
    return col >= lo && col <= right && row >= lo && row <= kBottomRow && width >= 0 &&
           col + width - 1 <= right && height >= 0 && row + height - 1 <= kBottomRow;
  }

  // The position fields of the window; a changed window is shown at its new place and gets one
  // more pause to be looked at.
  Step position(WindowKind kind) {
    // Needed when meta_record comes back here, since the outline was removed on the way out.
    if (!st_.outline_shown) show_outline(ctx_, st_);
    // Values asked again keep what was typed.
    int16_t col = st_.column, row = st_.row, width = st_.width, height = st_.height;
    clear_line(ctx_, kTopRow);
    prompt(ctx_, kTopRow, 2,
           kind == WindowKind::Meta ? "Position: Metawindow" : "Position: Helpwindow");
    for (;;) {
      sc_.PointerTaken = 1;
      const std::vector<Field> fields = {
          [&] { return ask_number(ctx_, kTopRow, 30, "Spalte: ##", col); },
          [&] { return ask_number(ctx_, kTopRow, 42, "Zeile: ##", row); },
          [&] { return ask_number(ctx_, kTopRow, 53, "Breite: ##", width); },
          [&] { return ask_number(ctx_, kTopRow, 66, "H\x94he: ##", height); },
      };
      const GroupEnd e = run_group(ctx_, fields, 0, false, [&] { sc_.PointerTaken = 1; });
      if (e.pause == ExitKeyClass::Esc) {
        remove_outline(ctx_, st_);
        return end_with(e.pause);
      }
      // Refused values stay in the local copies and are offered again; st_ takes only a window
      // that fits.
      if (back(e.pause) || !window_fits(kind, col, row, width, height)) continue;
      // st_ takes the new values before the extra pause, so if the user goes back and confirms the
      // same values, the comparison finds no change and the pause is not repeated.
      if (col != st_.column || row != st_.row || width != st_.width || height != st_.height) {
        st_.column = col;
        st_.row = row;
        st_.width = width;
        st_.height = height;
        show_outline(ctx_, st_);
        set_message_window(ctx_, st_);
        const ExitKeyClass c = service(ctx_, FrameServiceCode::PromptAndWait);
        if (back(c)) continue;
        if (c == ExitKeyClass::Esc) {
          remove_outline(ctx_, st_);
          return end_with(c);
        }
      }
      // Each way out of this function removes the outline first, so it does not stay on the screen
      // under the next group.
      remove_outline(ctx_, st_);
      return kind == WindowKind::Meta ? meta_record_start() : help_window_taken();
    }
  }

  Step meta_record_start() {
    start_draw_pass();
    return Step::MetaRecord;
  }

  // The record field (row 1, 28 characters) for the index record n, written after each pass.
  GroupEnd record_field(const char* label, std::string& record, int16_t n) {
    // The record goes to the index file before each pause. The draw pass therefore stores the
    // assembled record before the user can edit it, the input pass stores the edited one, and an
    // ESC at the pause does not take the write back.
    clear_line(ctx_, kTopRow);
    prompt(ctx_, kTopRow, 2, "Datensatz:");
    clear_line(ctx_, kSecondRow);
    prompt(ctx_, kSecondRow, 2, label);
    sc_.PointerTaken = 1;
    const std::vector<Field> fields = {[&] { return ask_text(ctx_, kTopRow, 14, 28, record); }};
    const GroupEnd e = run_group(ctx_, fields, 0, true, [&] { write_index(ctx_, st_, n, record); });
    clear_line(ctx_, kSecondRow);
    return e;
  }

  Step meta_record() {
    // Fills the 28 characters as 4 + 4 + 12 + 2 + 2 + 2 + 2, the order read_index takes apart. The
    // first eight are kept as read, so an entry that also holds help text does not lose its record
    // numbers.
    std::string record = st_.first_text + st_.last_text +
                         runtime::fixed_text(st_.metafile_name, 12) + two(st_.column) +
                         two(st_.row) + two(st_.width) + two(st_.height);
    const GroupEnd e = record_field("F\x81r Meta", record, st_.metafile_number);
    if (e.left) {
      start_draw_pass();
      return Step::MetaName;
    }
    // Only class 0 goes on to the help entry. Down and page down end the editor with the numbers
    // kept, ESC ends it with them zeroed.
    if (e.pause == ExitKeyClass::None) return Step::HelpRead;
    if (back(e.pause)) return Step::MetaPosition;
    return end_with(e.pause);
  }

  Step help_read() {
    if (st_.help_number == 0) return Step::End;
    const bool same = st_.help_number == st_.metafile_number;
    read_index(ctx_, st_, st_.help_number);
    st_.line_count = st_.height;
    // With a shared number meta_record has just written a window into this record, so its height
    // no longer shows that the entry is new; the flag from meta_read does. It stays 1 when this
    // step is run again.
    st_.new_entry = (st_.height == 0 || (same && st_.new_entry == 1)) ? 1 : 0;
    start_draw_pass();
    return st_.free == 0 ? Step::HelpLines : Step::HelpFree;
  }

  Step help_lines() {
    clear_line(ctx_, kTopRow);
    for (;;) {
      const std::vector<Field> fields = {[&] {
        const ExitKeyClass c =
            ask_number(ctx_, kTopRow, 2, "Anzahl der Zeilen: ##", st_.line_count);
        // The height follows only an accepted count; line_count alone drives the limit test and
        // the window below.
        if (c == ExitKeyClass::None) st_.height = st_.line_count;
        return c;
      }};
      const GroupEnd e = run_group(ctx_, fields, 0, true);
      if (e.left) return restart_top_line();
      if (back(e.pause)) return Step::HelpRead;
      if (e.pause == ExitKeyClass::Esc) return end_with(e.pause);
      // The window holds at most 24 lines of text.
      if (st_.line_count < 1 || st_.line_count > kMaxLines) continue;
      set_bottom_window(ctx_, st_.line_count);
      start_draw_pass();
      return Step::HelpRecordsRead;
    }
  }

  Step help_free() {
    // An entry that shares its number with the metafile uses the window already placed for it, so
    // nothing is picked.
    if (st_.help_number == st_.metafile_number) return help_window_taken();
    return pick(WindowKind::Help);
  }

  Step help_window_taken() {
    st_.line_count = st_.height;
    set_message_window(ctx_, st_);
    start_draw_pass();
    return Step::HelpRecordsRead;
  }

  Step help_records_read() {
    // Brings back the stored record numbers, and with them the stored window, which replaces the
    // one just chosen in st_. line_count and the message window words are not touched and carry
    // the new choice on.
    read_index(ctx_, st_, st_.help_number);
    // A new entry goes behind all others: if the highest last record is 41 it starts at 42, and in
    // an empty index at 1.
    if (st_.new_entry == 1) st_.first = int16_t(highest_last_record(ctx_, st_) + 1);
    return Step::HelpRecordFields;
  }

  Step help_record_fields() {
    const bool same = st_.help_number == st_.metafile_number;
    // The range as stored, kept before the fields change it; the length difference and the move of
    // later entries are worked out from it.
    const int16_t old_first = st_.first, old_last = st_.last;
    // The last record is proposed from the line count: first 42 with 3 lines gives 44.
    st_.last = int16_t(st_.first + st_.line_count - 1);
    clear_line(ctx_, kTopRow);
    for (;;) {
      const std::vector<Field> fields = {
          [&] { return ask_number(ctx_, kTopRow, 2, "Startsatznummer: ####", st_.first); },
          [&] {
            const ExitKeyClass c = ask_number(ctx_, kTopRow, 24, "Endsatznummer: ####", st_.last);
            if (c == ExitKeyClass::None) {
              // Typing the last record sets the length in turn: 42 to 46 makes 5 lines. With a
              // shared number the window height stays, as it belongs to the metafile too.
              st_.line_count = int16_t(st_.last - st_.first + 1);
              if (!same) st_.height = st_.line_count;
            }
            return c;
          },
      };
      const GroupEnd e = run_group(ctx_, fields, 0, false);
      if (e.pause == ExitKeyClass::Esc) return end_with(e.pause);
      // The text must fit MsgText and the record numbers their 4-character fields.
      if (back(e.pause) || st_.first < 1 || st_.last < 1 || st_.line_count < 1 ||
          st_.line_count > kMaxLines || st_.last > kMaxRecord)
        continue;
      break;
    }
    // Compares lengths, not positions: 10 to 12 changed to 10 to 14 gives 4 - 2 = 2. Moving an
    // entry without changing its length gives 0 and shifts nothing.
    const int delta = (st_.last - st_.first) - (old_last - old_first);
    if (st_.new_entry == 0 && delta != 0) {
      // Must come before the text is read and written, or a longer entry would overwrite the first
      // records of the next one.
      shift_entries(ctx_, st_, old_first, old_last, int16_t(delta));
      st_.last = int16_t(st_.first + st_.line_count - 1);
    }
    if (!same) {
      // The window follows the new length (at the bottom: it still ends on row 24).
      st_.height = st_.line_count;
      sc_.message.MsgLines = st_.line_count;
      // A freely placed window keeps its top row and only changes its number of lines.
      if (st_.free == 0) set_bottom_window(ctx_, st_.line_count);
    } else {
      set_message_window(ctx_, st_);
    }
    // Runs after the shift and takes the text from the new range. For a new entry nothing is read
    // and MsgText stays as it is.
    if (st_.new_entry == 0) read_text_records(ctx_, st_, st_.first, st_.last);
    start_draw_pass();
    return Step::HelpText;
  }

  Step help_text() {
    const MessageWindow& w = sc_.message;
    // Takes back the window that read_index replaced in st_, so that the text is typed into it and
    // help_record stores it.
    st_.column = w.MsgLeft;
    st_.row = w.MsgTop;
    st_.width = w.MsgWidth;
    st_.height = w.MsgLines;
    clear_line(ctx_, kTopRow);
    int16_t k = 1;
    for (;;) {
      if (k <= st_.line_count) {
        std::string& line = sc_.message.MsgText[size_t(k)];
        switch (ask_text(ctx_, int16_t(st_.row + k - 1), st_.column, st_.width, line)) {
          case ExitKeyClass::None:
          case ExitKeyClass::Down:
            ++k;
            break;
          case ExitKeyClass::Up:
            // Leaving upwards rereads the index record, so the record number fields start from the
            // stored values again.
            if (k == 1) return Step::HelpRecordsRead;
            --k;
            break;
          case ExitKeyClass::PgUp:
            if (k == 1) return Step::HelpRecordsRead;
            k = 1;
            break;
          case ExitKeyClass::PgDn:
          case ExitKeyClass::Esc:
            k = int16_t(st_.line_count + 1);
            break;
        }
        continue;
      }
      const bool draw_pass = sc_.MK == 1;
      sc_.PointerTaken = 0;
      const ExitKeyClass c = service(ctx_, FrameServiceCode::PromptAndWait);
      if (c == ExitKeyClass::PgUp) {
        k = 1;
      } else if (c == ExitKeyClass::Up && !draw_pass) {
        k = st_.line_count;
      } else if (c == ExitKeyClass::Esc) {
        // ESC ends without writing the typed text; a shift of later entries made before stays in
        // the files.
        return end_with(c);
      } else {
        // The text is written before the index record that refers to it is offered in the next
        // step.
        write_text_records(ctx_, st_, st_.first, st_.last);
        start_draw_pass();
        return Step::HelpRecord;
      }
    }
  }

  Step help_record() {
    // Same layout as in meta_record, but the record numbers come from the edited range instead of
    // the text as read.
    std::string record = four(st_.first) + four(st_.last) +
                         runtime::fixed_text(st_.metafile_name, 12) + two(st_.column) +
                         two(st_.row) + two(st_.width) + two(st_.height);
    const GroupEnd e = record_field("F\x81r Help", record, st_.help_number);
    if (e.left) return Step::HelpRecordFields;
    // Back at the pause rereads the index, while leaving the field backwards keeps the numbers
    // held in st_.
    if (back(e.pause)) return Step::HelpRecordsRead;
    return end_with(e.pause);
  }

  ProgramContext& ctx_;
  SharedCommon& sc_;
  EditorState st_;
  bool ended_by_esc_ = false;
};

}  // namespace

void help_window_editor(ProgramContext& ctx) {
  // The Editor lives for this one call; its entries reach a later call only through LASTHELP and
  // the files of the help base.
  Editor(ctx).run();
}

}  // namespace screenui
