#include "masklib/help_windows.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "masklib/choice_lists.h"
#include "masklib/dos_services.h"
#include "masklib/field_drawing.h"
#include "masklib/input_wait.h"
#include "masklib/key_line.h"
#include "masklib/parameters.h"
#include "masklib/program_start.h"
#include "masklib/text_routines.h"
#include "masklib/windows.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "runtime/formatted.h"
#include "runtime/help_records.h"

namespace masklib {
namespace {

constexpr int32_t kHelpUnit = 1;
constexpr int32_t kBottomRow = 23;
constexpr int32_t kScreenColumns = 80;

struct Window {
  int32_t column = 0, row = 0, width = 0, height = 0;
};

// Why a help window could not be shown; the message names the file or the number.
struct HelpFailure {
  std::string message;
};

std::string trimmed(const std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

HelpFailure missing_file(const std::string& name) {
  return {"HILFEFILE \"" + name + "\" NICHT VORHANDEN"};
}

HelpFailure bad_number(int32_t help_number) {
  return {"HILFENR. " + runtime::help_number_field(help_number, 3) +
          " FALSCH BZW. NICHT BESCHRIEBEN"};
}

// Record n (from 1) of a file of fixed records. Only the record itself is read, so that a
// large help file costs no more than a small one.
bool read_fixed_record(platform::dos::Dos& dos, uint16_t handle, int32_t n, size_t length,
                       std::string& bytes) {
  if (n < 1) return false;
  bytes.assign(length, '\0');
  // Widened to 64 bits because a high record number times the length can exceed what the 32-bit
  // seek takes; such a record counts as not readable. Record 3 of length 80 would start at byte
  // 160.
  const int64_t at = int64_t(n - 1) * int64_t(length);
  if (at > INT32_MAX) return false;
  const auto moved = dos.seek(handle, int32_t(at), platform::dos::SeekFrom::Start);
  if (!moved.ok() || moved.value != uint32_t(at)) return false;
  const auto got = dos.read(handle, bytes.data(), uint32_t(length));
  // A short read fails, so a record cut off by the end of the file is not accepted.
  return got.ok() && got.value == length;
}

// Record n of the help index, or the failure to show.
std::optional<runtime::HelpIndexRecord> read_index(MaskContext& ctx, int32_t n,
                                                   int32_t help_number, HelpFailure& failure) {
  const std::string name = help_file_name(ctx.choices.help_base_name, ".num");
  platform::dos::Dos& dos = ctx.machine.dos();
  const auto handle = dos.open(trimmed(name), platform::dos::OpenMode::Read);
  if (!handle.ok()) {
    failure = missing_file(name);
    return std::nullopt;
  }
  std::string bytes;
  const bool read =
      read_fixed_record(dos, handle.value, n, runtime::kHelpIndexRecordLength, bytes);
  dos.close(handle.value);
  std::optional<runtime::HelpIndexRecord> record;
  if (read) record = runtime::unpack_help_index(bytes);
  if (!record) failure = bad_number(help_number);
  return record;
}

// Draws the text records of the help number into its window.
bool draw_help_text(MaskContext& ctx, int32_t mode, int32_t help_number, HelpFailure& failure) {
  // The sign chooses the window and the magnitude the record: -12 shows the lines of record 12 in
  // the window stored with it, 12 shows them in the bottom window.
  const int32_t n = help_number < 0 ? -help_number : help_number;
  const auto record = read_index(ctx, n, help_number, failure);
  if (!record) return false;
  int32_t first = record->first, last = record->last;
  Window w{record->column, record->row, record->width, record->height};
  if (help_number > 0) {
    // The bottom window ends on row 23; a text of more lines than fit above it keeps its
    // first 23 lines.
    last = std::min(last, first + kBottomRow - 1);
    w = Window{2, kBottomRow - (last - first), 78, last - first + 1};
  }
  if (mode <= 1) fill_cells(ctx, w.row, w.column, w.height, w.width, 18);
  const std::string name = help_file_name(ctx.choices.help_base_name, ".hlp");
  platform::dos::Dos& dos = ctx.machine.dos();
  const auto handle = dos.open(trimmed(name), platform::dos::OpenMode::Read);
  if (!handle.ok()) {
    failure = missing_file(name);
    return false;
  }
  // A line wider than the window (or than the screen right of its column) is cut there.
  const int32_t count =
      std::max(0, std::min({w.width, int32_t(runtime::kHelpTextRecordLength),
                            kScreenColumns - w.column + 1}));
  for (int32_t r = first; r <= last; ++r) {
    std::string bytes;
    if (!read_fixed_record(dos, handle.value, r, runtime::kHelpTextRecordLength, bytes)) {
      dos.close(handle.value);
      failure = bad_number(help_number);
      return false;
    }
    // The request belongs to the field being edited, so both values are 0 only while this line is
    // drawn and are set back right after it.
    const int32_t kind = ctx.request.list_kind, yes_no = ctx.request.yes_no;
    ctx.request.list_kind = 0;
    ctx.request.yes_no = 0;
    if (count > 0)
      draw_text_small(ctx, w.row + (r - first), w.column, bytes, count,
                      ctx.screen.real_colour(17), ctx.screen.real_colour(18));
    ctx.request.list_kind = kind;
    ctx.request.yes_no = yes_no;
  }
  dos.close(handle.value);
  if (mode <= 1) draw_window_frame(ctx, w.row, w.column, w.height, w.width, 1);
  return true;
}

// Line 5 of BCONF names the picture window; the file's other lines stay as they are, and the
// parameter table keeps its own state with line 5 and its six numbers as written.
void write_picture_window(MaskContext& ctx, const Window& w) {
  const bool table_read = !ctx.params.file_line.empty();
  const ParameterTable kept = ctx.params;
  int32_t status = 0;
  read_text_lines(ctx, status, kHelpUnit);
  const std::string line = picture_window_line(ctx.params.file_line.size() >= 5
                                                   ? ctx.params.file_line[4]
                                                   : std::string(),
                                               w.column, w.row, w.width, w.height);
  set_param_line(ctx, 5, int32_t(line.size()), line);
  int32_t position = 1;
  for (int32_t k = 1; k <= 6; ++k) {
    int32_t value = 0;
    parse_config_value(int32_t(line.size()), line, position, value);
    ctx.params.value[5 + k] = value;
  }
  write_param_file(ctx, status, kHelpUnit);
  ParameterTable written = ctx.params;
  if (table_read) {
    ctx.params = kept;
    ctx.params.line[5] = written.line[5];
    for (int32_t k = 6; k <= 11; ++k) ctx.params.value[k] = written.value[k];
  }
  ctx.params.as_read[5] = ctx.params.line[5];
  if (ctx.params.file_line.size() >= 5) ctx.params.file_line[4] = trimmed(line);
}

bool show_picture(MaskContext& ctx, int32_t mode, HelpFailure& failure) {
  const int32_t help_number = ctx.request.help_number[0];
  const auto record = read_index(ctx, ctx.request.help_number[1], help_number, failure);
  if (!record) return false;
  const Window w{record->column, record->row, record->width, record->height};
  // The frame is drawn only for a picture shown alone, not when a help text was drawn before it.
  if (mode <= 1 && help_number == 0) draw_window_frame(ctx, w.row, w.column, w.height, w.width, 0);
  // Must come before the command, which takes its window from that line.
  write_picture_window(ctx, w);
  run_dos_command(ctx, padded(record->metafile_name, 12), 12, 15);
  return true;
}

// The choice list is shown after the page is back, since restoring the page would overwrite it.
void wait_and_restore(MaskContext& ctx) {
  wait_input_event(ctx);
  swap_screen_page(ctx, 1);
  show_choice_list(ctx, 2);
}

}  // namespace

// With position 1 and value 23 the digits go to characters 1 and 2 and position becomes 4, leaving
// character 3 as the separator. The text grows when needed; a position below 1 writes nothing but
// still advances.
void append_number(std::string& text, int32_t& position, int32_t value) {
  const std::string field = runtime::help_number_field(value, 4);
  for (char c : field) {
    if (c == ' ') continue;
    if (position >= 1) {
      if (text.size() < size_t(position)) text.resize(size_t(position), ' ');
      text[size_t(position - 1)] = c;
    }
    ++position;
  }
  ++position;
}

// The extension must have four characters, as it replaces exactly four. "HELP" becomes "HELP.num"
// and six blanks; "ABCDEFGHIJ" has no blank and loses its last character, giving "ABCDEFGHI.num"
// and one blank.
std::string help_file_name(const std::string& base_name, const char* extension) {
  std::string name = padded(base_name, 10) + "    ";
  const size_t blank = name.find(' ');
  const size_t at = blank < 10 ? blank : 9;
  name.replace(at, 4, extension);
  return name;
}

std::string picture_window_line(const std::string& old_line, int32_t column, int32_t row,
                                int32_t width, int32_t height) {
  const std::string old = padded(old_line, 120);
  int32_t position = 1;
  int32_t values[7] = {};
  for (int32_t k = 1; k <= 6; ++k) {
    try {
      parse_config_value(120, old, position, values[k]);
    } catch (const runtime::FormatError&) {
      values[k] = 0;
    }
  }
  std::string line(120, ' ');
  position = 1;
  // The line stores left column, bottom row, right column and top row instead of a size: column 2,
  // row 5, width 30 and height 10 give 2 14 31 5, followed by the two kept numbers.
  for (int32_t v : {column, row + height - 1, column + width - 1, row, values[5], values[6]})
    append_number(line, position, v);
  return trimmed(line);
}

void show_field_help(MaskContext& ctx, int32_t mode) {
  const int32_t help_number = ctx.request.help_number[0];
  const int32_t picture = ctx.request.help_number[1];
  if (help_number == 0 && picture == 0) return;
  // Has to happen before anything is drawn, or the help window would be saved with the screen.
  if (mode == 0 && (ctx.request.list_kind == 0 || ctx.request.list_kind == 5))
    swap_screen_page(ctx, 0);
  HelpFailure failure;
  bool shown = true;
  if (help_number != 0) shown = draw_help_text(ctx, mode, help_number, failure);
  if (shown && picture > 0) shown = show_picture(ctx, mode, failure);
  if (!shown) {
    // The frame covers rows 11 to 13 and columns 18 to 61, which leaves the 42 characters from
    // column 19 for the message. A failure is waited on in every mode.
    draw_window_frame(ctx, 11, 18, 3, 44, 0);
    draw_text_small(ctx, 12, 19, padded(failure.message, 42), 42, ctx.screen.real_colour(17),
                    ctx.screen.real_colour(18));
    beep(ctx, 3);
    wait_and_restore(ctx);
    return;
  }
  if (mode != 0) return;
  wait_and_restore(ctx);
}

}  // namespace masklib
