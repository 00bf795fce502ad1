#include "projshell/position_library.h"

#include <algorithm>

#include "devices/video.h"
#include "projshell/dialog_fields.h"
#include "projshell/file_io.h"
#include "projshell/records.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/frame_service.h"
#include "screenui/key_line.h"
#include "runtime/numbers.h"

namespace projshell {

namespace {

constexpr int kDirectoryFile = 1;
constexpr size_t kListItems = 15;

bool own_program(const screenui::ProgramContext& ctx, const std::string& entry_program) {
  const std::string p = program_digits(entry_program);
  return p == program_digits(ctx.common.ProgramId) || p == program_digits(ctx.common.PartnerProgramId);
}

void redraw_clock(screenui::ProgramContext& ctx) {
  const int16_t ignored = 0;
  ctx.field_engine.LastClock.clear();
  if (ctx.common.ClockMode != -1) screenui::show_clock_key(ctx, ignored, ctx.field_engine.LastClock);
}

void progress(screenui::ProgramContext& ctx, int16_t done, int16_t total) {
  std::string text = " ";
  screenui::progress_bar(ctx, done, total, text);
}

// Reads record r of the open directory; false past the end of the file.
bool read_record(screenui::ProgramContext& ctx, int16_t r, EntryTable& names, EntryTable& programs) {
  EntryTable rests;
  int16_t end = 0;
  unpack_position_record(ctx, r, names, programs, rests, end);
  return end == 0;
}

}  // namespace

bool has_wildcard(const std::string& name) {
  return (!name.empty() && name[0] == '*') || name.find('?') != std::string::npos;
}

SearchResult search_directory(screenui::ProgramContext& ctx, const std::string& name,
                              SearchRule rule, bool free_only, int16_t records) {
  SearchResult result;
  const std::string wanted = fitted(name, 16);
  const int32_t capacity = int32_t(records) * 20;
  int32_t counted = 0;
  bool counting = true;
  open_position_file(ctx);
  for (int16_t r = 1; r <= records; ++r) {
    EntryTable names, programs;
    const bool present = read_record(ctx, r, names, programs);
    progress(ctx, r, records);
    if (!present) {
      result.short_directory = true;
      break;
    }
    for (int16_t k = 1; k <= 20; ++k) {
      const bool free = programs[size_t(k)] == kFreeEntryId;
      if (counting) {
        ++counted;
        if (free) {
          counting = false;
          result.free_record = r;
          result.free_slot = k;
          result.first_free = int16_t(std::min<int32_t>(counted, 32767));
        }
      }
      if (!free_only && !free && names[size_t(k)] == wanted) {
        bool match = true;
        if (rule == SearchRule::OwnProgram) {
          match = own_program(ctx, programs[size_t(k)]);
        } else if (rule == SearchRule::AllButTextPositions &&
                   programs[size_t(k)] == kTextPositionId) {
          match = false;
          result.text_position = true;
        }
        if (match) {
          result.found = int16_t(20 * (r - 1) + k);
          result.found_record = r;
          result.found_slot = k;
          result.entry = wanted + programs[size_t(k)] + std::string(9, ' ');
          progress(ctx, records, records);
          ctx.files.close(kDirectoryFile);
          redraw_clock(ctx);
          return result;
        }
      }
    }
  }
  ctx.files.close(kDirectoryFile);
  redraw_clock(ctx);
  // Full: every entry of the capacity is taken, or the first free one has a number the file
  // stems cannot hold.
  if ((counting && counted >= capacity && !result.short_directory) ||
      (!counting && result.first_free >= kFirstPositionBeyondStems)) {
    result.found = kLibraryFull;
  }
  return result;
}

int16_t count_free_entries(screenui::ProgramContext& ctx, int16_t records) {
  int16_t free = 0;
  open_position_file(ctx);
  for (int16_t r = 1; r <= records; ++r) {
    EntryTable names, programs;
    // A record past the end of the file holds no entries (the tables would still hold the
    // previous record's).
    if (!read_record(ctx, r, names, programs)) break;
    for (int16_t k = 1; k <= 20; ++k)
      if (programs[size_t(k)] == kFreeEntryId) ++free;
  }
  ctx.files.close(kDirectoryFile);
  redraw_clock(ctx);
  return free;
}

namespace {

const char* kind_word(ListKind kind) {
  switch (kind) {
    case ListKind::OwnPrograms: return "FPG";
    case ListKind::AllButText: return "LVX";
    case ListKind::All: break;
  }
  return "ALL";
}

// The list field "Positions-Auswahl" of mode (-1 single, -4 multiple); whether the list had
// entries.
bool run_choice(screenui::ProgramContext& ctx, ListProviders& lists, ListKind kind,
                const std::string& name, const std::string& proposal, int16_t field_col,
                int16_t mode) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  screenui::MessageWindow& m = sc.message;
  r.FieldRow = 6;
  r.FieldCol = float(field_col);
  r.FieldLength = 16;
  r.FieldText = fitted(name, 16);
  r.DefaultText = proposal;
  r.FieldFormat = "#";
  r.ListMode = mode;
  r.ListRow = 9;
  r.ListCol = 58;
  r.ListWidth = 20;
  r.ItemCount = int16_t(kListItems);
  r.OwnLayout = 0;
  r.HotkeyHighlight = 0;
  r.SelectedLine = 1;
  r.SCROLL = 991;
  sc.engine.TopLine = 1;
  scroll_list_command(ctx, lists, sc.engine.TopLine,
                      std::string("INIT") + kind_word(kind) + fitted(name, 16));
  // A list of up to ItemCount lines is shown whole (EntryCount 0, no scrolling); none has
  // ItemCount 0.
  const bool had_entries = r.ItemCount > 0;
  sc.PointerTaken = 1;
  m.MsgLeft = 35, m.MsgTop = 6, m.MsgWidth = 45, m.MsgLines = 1;
  screenui::clear_message_area(ctx);
  m.MsgText[1] = "Positions-Auswahl";
  m.MsgLeft = 58, m.MsgTop = 7, m.MsgWidth = 19, m.MsgLines = 1;
  screenui::show_message(ctx);
  float code = 8, arg = 0;
  screenui::frame_service(ctx, code, arg);
  // A click on the continue key that left the list is not taken again by the dialog's next
  // field.
  if (sc.ExitKeyClass == screenui::ExitKeyClass::PgDn &&
      (sc.pointer.PtrEvent == 1 || sc.pointer.PtrEvent == 3))
    ctx.field_engine.ContinueState = 0;
  if (had_entries) {
    // A list of a negative mode stays on the screen: the screen under it comes back.
    const bool device = sc.pointer.PtrDevice != 0;
    if (device) screenui::pointer_io::remove(ctx);
    devices::copy_video_page(ctx.gfx(), 1);
    if (device) screenui::show_mouse(ctx, sc.pointer.PtrX, sc.pointer.PtrY);
  }
  // The screen came back as it was when the list opened: the field shows the text it ended
  // with (the line chosen) again.
  const int16_t row = 6, width = 16, framed = 1;
  screenui::show_field_value(ctx, field_col, row, width, screenui::colour_entry(ctx, 6),
                             screenui::colour_entry(ctx, 5), fitted(r.FieldText, 16), framed,
                             screenui::colour_entry(ctx, 2));
  m.MsgLeft = 58, m.MsgTop = 7, m.MsgWidth = 19, m.MsgLines = 1;
  screenui::clear_message_area(ctx);
  r.SCROLL = 0;
  r.ListMode = 0;
  sc.PointerTaken = 0;
  return had_entries;
}

}  // namespace

std::string choose_position(screenui::ProgramContext& ctx, ListProviders& lists, ListKind kind,
                            const std::string& name, int16_t field_col) {
  screenui::SharedCommon& sc = ctx.common;
  run_choice(ctx, lists, kind, name, fitted(name, 16), field_col, -1);
  const std::string chosen = fitted(sc.request.FieldText, 16);
  if (sc.ExitKeyClass != screenui::ExitKeyClass::None || all_blank(chosen) ||
      has_wildcard(chosen))
    return std::string();
  sc.message.MsgText[0] = chosen;
  return chosen;
}

bool choice_left_by_pointer(const screenui::ProgramContext& ctx) {
  return ctx.common.ExitKeyClass == screenui::ExitKeyClass::Down && ctx.common.InputSource > 1;
}

std::string kept_name(screenui::ProgramContext& ctx) {
  ctx.common.InputSource = 1;
  return fitted(ctx.common.message.MsgText[0], 16);
}

std::vector<LibraryEntry> choose_positions(screenui::ProgramContext& ctx, ListProviders& lists,
                                           int16_t records, ListKind kind,
                                           const std::string& name, int16_t field_col) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::FieldRequest& r = sc.request;
  // One bit a position of the library, all clear before and after the choice.
  const size_t bytes = std::max<size_t>(125, size_t(std::max<int>(0, records)) * 20 / 8 + 1);
  r.ListMarks.assign(bytes, '\0');
  const bool had_entries =
      run_choice(ctx, lists, kind, name, fitted(name, 16), field_col, -4);
  std::vector<LibraryEntry> marked;
  if (had_entries) {
    // The lines on the screen keep their marks in the table until they are stored here (a list
    // shown whole keeps all of them there).
    for (int i = 1; i <= r.ItemCount && i < screenui::PulldownKeyTable::kItems; ++i)
      set_list_mark(r.ListMarks, int(sc.keys.KeyValue[size_t(i)]), 1, sc.keys.KeyMark[size_t(i)]);
    open_position_file(ctx);
    EntryTable names, programs;
    int16_t loaded = 0;
    for (int n = 1; n <= 20 * int(records); ++n) {
      if (list_mark(r.ListMarks, n, 1) == 0) continue;
      const int16_t record = int16_t((n - 1) / 20 + 1);
      if (record != loaded && !read_record(ctx, record, names, programs)) break;
      loaded = record;
      const size_t slot = size_t(n - 20 * (record - 1));
      if (programs[slot] == kFreeEntryId) continue;
      marked.push_back({int16_t(n), names[slot], programs[slot]});
    }
    ctx.files.close(kDirectoryFile);
    redraw_clock(ctx);
  }
  r.ListMarks.assign(bytes, '\0');
  return marked;
}

}  // namespace projshell
