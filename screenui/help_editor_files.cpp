// The help editor's file work: index and text records of a help base, the move of later
// entries when one changes its length, and LASTHELP.
#include <algorithm>

#include "runtime/errors.h"
#include "runtime/fixed_text.h"
#include "runtime/help_records.h"
#include "runtime/numbers.h"
#include "screenui/help_editor_state.h"

namespace screenui::help_editor {

namespace {

// All functions here share this unit, so each file must be closed before the next is opened;
// shift_entries closes the index before it opens the texts.
constexpr int kUnit = 3;
// Offsets into the index record. They must agree with the order and widths in which the editor's
// meta_record and help_record put the record together.
constexpr size_t kFirstAt = 0, kLastAt = 4, kNameAt = 8, kColumnAt = 20, kRowAt = 22, kWidthAt = 24,
                 kHeightAt = 26;

std::string index_path(const EditorState& st) {
  return st.name + ".NUM";
}
std::string text_path(const EditorState& st) {
  return st.name + ".HLP";
}

void open(ProgramContext& ctx, const std::string& path, int record_length) {
  ctx.common.ScratchPath = path;
  ctx.files.open(kUnit, path, runtime::FileMode::Random, record_length);
}

// A record's bytes with the zero bytes of a record never written read as blanks.
std::string blanked(std::string bytes, size_t length) {
  std::replace(bytes.begin(), bytes.end(), '\0', ' ');
  return runtime::fixed_text(bytes, length);
}

int16_t field(const std::string& record, size_t at, size_t width) {
  const auto v = runtime::help_field_value(std::string_view(record).substr(at, width));
  // A field without a number counts as 0, which is how a record never written shows up as having
  // no window. The clamp keeps the narrowing to 16 bits in range.
  return int16_t(std::clamp<int32_t>(v.value_or(0), INT16_MIN, INT16_MAX));
}

int32_t records_in(ProgramContext& ctx, size_t length) {
  // Rounds up, so a partly written last record counts: 57 bytes at a length of 28 give (57 + 27) /
  // 28 = 3.
  return int32_t((ctx.files.lof(kUnit) + int32_t(length) - 1) / int32_t(length));
}

}  // namespace

void read_index(ProgramContext& ctx, EditorState& st, int16_t n) {
  open(ctx, index_path(st), int(runtime::kHelpIndexRecordLength));
  const std::string r = blanked(ctx.files.get(kUnit, n), runtime::kHelpIndexRecordLength);
  ctx.files.close(kUnit);
  // The record numbers are kept as text beside their values so that meta_record can write them
  // back unchanged, blanks included.
  st.first_text = r.substr(kFirstAt, 4);
  st.last_text = r.substr(kLastAt, 4);
  st.first = field(r, kFirstAt, 4);
  st.last = field(r, kLastAt, 4);
  st.metafile_name = r.substr(kNameAt, runtime::kHelpMetafileNameLength);
  st.column = field(r, kColumnAt, 2);
  st.row = field(r, kRowAt, 2);
  st.width = field(r, kWidthAt, 2);
  st.height = field(r, kHeightAt, 2);
}

void write_index(ProgramContext& ctx, const EditorState& st, int16_t n, const std::string& record) {
  open(ctx, index_path(st), int(runtime::kHelpIndexRecordLength));
  // The record is padded or cut to the full length, so an edited text of another length cannot
  // leave old bytes behind it.
  ctx.files.put(kUnit, n, runtime::fixed_text(record, runtime::kHelpIndexRecordLength));
  ctx.files.close(kUnit);
}

void read_text_records(ProgramContext& ctx, const EditorState& st, int16_t first, int16_t last) {
  open(ctx, text_path(st), int(runtime::kHelpTextRecordLength));
  // Reads no more than kMaxLines records even if the range is longer. Record first goes to
  // MsgText[1]. The int counter can step past last even at the top of the 16-bit range.
  for (int r = first; r <= last && r - first < kMaxLines; ++r)
    ctx.common.message.MsgText[size_t(r - first + 1)] =
        blanked(ctx.files.get(kUnit, r), runtime::kHelpTextRecordLength);
  ctx.files.close(kUnit);
}

void write_text_records(ProgramContext& ctx, const EditorState& st, int16_t first, int16_t last) {
  open(ctx, text_path(st), int(runtime::kHelpTextRecordLength));
  // Same bounds and numbering as in read_text_records, so a text read and written with the same
  // range returns to its own records.
  for (int r = first; r <= last && r - first < kMaxLines; ++r)
    ctx.files.put(kUnit, r,
                  runtime::pack_help_text(ctx.common.message.MsgText[size_t(r - first + 1)]));
  ctx.files.close(kUnit);
}

int16_t highest_last_record(ProgramContext& ctx, const EditorState& st) {
  open(ctx, index_path(st), int(runtime::kHelpIndexRecordLength));
  // Blank index records give 0 and do not raise the maximum; an empty index returns 0.
  int16_t highest = 0;
  const int32_t count = records_in(ctx, runtime::kHelpIndexRecordLength);
  for (int32_t n = 1; n <= count; ++n) {
    const std::string r = blanked(ctx.files.get(kUnit, n), runtime::kHelpIndexRecordLength);
    highest = std::max(highest, field(r, kLastAt, 4));
  }
  ctx.files.close(kUnit);
  return highest;
}

// Works in two passes: the index first, which also finds how far the texts reach, then the text
// records themselves.
void shift_entries(ProgramContext& ctx, const EditorState& st, int16_t first, int16_t old_last,
                   int16_t delta) {
  open(ctx, index_path(st), int(runtime::kHelpIndexRecordLength));
  int highest = 0;
  const int32_t count = records_in(ctx, runtime::kHelpIndexRecordLength);
  for (int32_t n = 1; n <= count; ++n) {
    std::string r = blanked(ctx.files.get(kUnit, n), runtime::kHelpIndexRecordLength);
    const int16_t f = field(r, kFirstAt, 4), l = field(r, kLastAt, 4);
    // Entries that end at or before the edited entry's first record stay, and so do blank ones
    // with their 0. With first = 10 and delta = 2, an entry 5 to 9 is left alone and 13 to 15
    // becomes 15 to 17.
    if (l <= first) continue;
    r.replace(kFirstAt, 4, runtime::help_number_field(f + delta, 4));
    r.replace(kLastAt, 4, runtime::help_number_field(l + delta, 4));
    ctx.files.put(kUnit, n, r);
    highest = std::max(highest, l + delta);
  }
  ctx.files.close(kUnit);

  // The texts of the later entries, old positions old_last + 1 .. highest - delta, move by
  // delta; the far end first when they move up, so no record is overwritten before it moved.
  open(ctx, text_path(st), int(runtime::kHelpTextRecordLength));
  // highest is in the new numbering, so delta is taken off again. An entry 10 to 12 grown by 2
  // with a last entry 13 to 15 gives highest 17, low 13 and high 15.
  const int low = old_last + 1, high = highest - delta;
  if (delta > 0) {
    // In that example 15 goes to 17, 14 to 16 and 13 to 15. If no entry was shifted, high lies
    // below low and nothing is copied.
    for (int p = high; p >= low; --p) ctx.files.put(kUnit, p + delta, ctx.files.get(kUnit, p));
  } else if (delta < 0) {
    // Moving down starts at the near end for the same reason. The records left over at the far end
    // keep their old text.
    for (int p = low; p <= high; ++p) ctx.files.put(kUnit, p + delta, ctx.files.get(kUnit, p));
  }
  ctx.files.close(kUnit);
}

void read_last_help(ProgramContext& ctx, EditorState& st) {
  try {
    ctx.files.open(kUnit, "LASTHELP", runtime::FileMode::Input);
  } catch (const runtime::RuntimeError&) {
    return;  // nothing remembered yet: the dialog starts empty
  }
  try {
    // The order must match write_last_help. Values read before an error stay in st, the others
    // keep what start gave them, and the file is closed either way.
    st.name = ctx.files.line_input(kUnit);
    st.metafile_name = ctx.files.line_input(kUnit);
    st.help_number = runtime::cint(ctx.files.input_number(kUnit));
    st.free = runtime::cint(ctx.files.input_number(kUnit));
    st.metafile_number = runtime::cint(ctx.files.input_number(kUnit));
  } catch (const runtime::RuntimeError&) {
    // A short LASTHELP gives what it holds.
  }
  ctx.files.close(kUnit);
}

void write_last_help(ProgramContext& ctx, const EditorState& st) {
  // Output mode replaces the old file, so all five values are written each time, one per print
  // call.
  ctx.files.open(kUnit, "LASTHELP", runtime::FileMode::Output);
  ctx.files.print(kUnit, {st.name});
  ctx.files.print(kUnit, {st.metafile_name});
  ctx.files.print(kUnit, {int(st.help_number)});
  ctx.files.print(kUnit, {int(st.free)});
  ctx.files.print(kUnit, {int(st.metafile_number)});
  ctx.files.close(kUnit);
}

}  // namespace screenui::help_editor
