// Main-menu item 4: the list of positions to calculate, the calculation list STAP and the
// hand-over, to the calling program for one position of its own (return code 6) or of its
// partner (7), to the batch calculation "STAPEL" for any other list.
#include <vector>

#include "projshell/config_files.h"
#include "projshell/dialog_fields.h"
#include "projshell/file_io.h"
#include "projshell/hand_over.h"
#include "projshell/output_dialogs.h"
#include "projshell/position_messages.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "runtime/files.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/field_display.h"
#include "screenui/frame_service.h"
#include "screenui/screen_header.h"

namespace projshell {

namespace {

constexpr int kCalcListFile = 5;
// Thirty entries are also what the two columns of 15 drawn by add hold; a higher limit needs
// another column there.
constexpr size_t kMostPositions = 30;
// Twice kMostPositions, so records 31 to 60 are filler even behind a full list.
constexpr int kCalcListRecords = 60;
// The sum of the field widths put together below: 16 + 5 + 4 + 4 + 7 = 36. A changed width must be
// changed here and in the filler record too.
constexpr int kCalcListRecordLength = 36;


// Writes all 60 records, first the list in its order, then filler made of x: with two entries,
// records 3 to 60 begin with 16 x. The name has to stay the first field, because
// show_calculation_window takes its position from the first 16 characters of record 1.
void write_calculation_list(screenui::ProgramContext& ctx, const std::vector<LibraryEntry>& list) {
  const screenui::SharedCommon& sc = ctx.common;
  // Written anew: a list left by another project never lends records to this one.
  if (file_found(ctx, "STAP")) runtime::kill(ctx.machine.dos(), "STAP");
  ctx.files.open(kCalcListFile, "STAP", runtime::FileMode::Random, kCalcListRecordLength);
  // The same test by which calculation returns code 6 or 7 instead of starting the batch; just
  // this case gets "   0" in the fourth field, and the two tests must stay alike.
  const bool single_own =
      list.size() == 1 && (program_digits(list[0].program) == program_digits(sc.ProgramId) ||
                           program_digits(list[0].program) == program_digits(sc.PartnerProgramId));
  for (int i = 1; i <= kCalcListRecords; ++i) {
    std::string record;
    if (size_t(i) <= list.size()) {
      const LibraryEntry& e = list[size_t(i) - 1];
      record = fitted(e.name, 16) + fitted(e.program, 5) +
               right_aligned_number(e.number, 4) + (single_own ? "   0" : "    ") +
               std::string(7, ' ');
    } else {
      record = std::string(16, 'x') + "xxxxx" + "xxxx" + std::string(4, ' ') + std::string(7, ' ');
    }
    ctx.files.put(kCalcListFile, i, record);
  }
  ctx.files.close(kCalcListFile);
}

}  // namespace

// Gathers positions in a loop of steps, then writes the files for the calculation and leaves. The
// draw pass goes through Name, ListKey, Take and Wait with MK 1; Wait sets MK 2 and the same steps
// then take names into the list. A null result means the dialog was left, 6 or 7 hands over a
// single position, and any other list goes to the batch and ends the program.
DialogEnd Shell::calculation(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  screenui::FieldRequest& r = sc.request;
  ShellStatics& st = statics;
  ctx.console.print(screenui::draw_screen_header(ctx));
  s.PositionName = std::string(16, ' ');
  st.NameChanged = 1;
  if (program_digits(s.LastPositionLines[5]) == program_digits(sc.ProgramId))
    s.PositionName = fitted(s.LastPositionLines[2], 16);
  read_control_file(ctx, st.LibraryEntries, st.LibraryRecords);
  sc.MK = 1;
  show_box(ctx, "BERECHNUNG", 34, 3, 12);
  show_label(ctx, 5, 5, "Position");
  show_box(ctx, " Liste der zu berechnenden Positionen (max. 30) ", 3, 9, 50);
  // The list's title is no message to be cleared later.
  sc.message.MsgLeft = 0;
  // The name a choice left beside the library list comes back to.
  std::string field_text = r.DefaultText = sc.message.MsgText[0] = s.PositionName;

  std::vector<LibraryEntry> list;
  auto add = [&](const LibraryEntry& e) {
    list.push_back(e);
    const int16_t i = int16_t(list.size());
    // Integer division picks the column and the rest the row: entry 1 stands at column 8, row 10,
    // entry 15 at column 8, row 24, and entry 16 at column 29, row 10 again.
    show_box(ctx, e.name, int16_t(21 * ((i - 1) / 15) + 8), int16_t(9 + i - 15 * ((i - 1) / 15)),
             18);
    if (i == 1) {
      s.PlanRecordNumber = e.number;
      s.LastPositionLines[1] = runtime::str_integer(e.number);
      s.LastPositionLines[2] = e.name;
      s.LastPositionLines[5] = sc.ProgramId;
      if (st.LastPositionCount < 5) st.LastPositionCount = 5;
      write_last_position(ctx, st.LastPositionCount);
    }
    // The name is used up. Take passes on to Wait until a different name, a start or the list key
    // sets the mark again.
    st.NameChanged = 0;
  };
  // A value that stands for the start key in the field's text; comparing with it tells the key
  // from a typed name. It has the field's full 16 characters, so fitting leaves it whole.
  const std::string start_key_value(16, '\xff');
  // The name field with its start key " Start Berechnung [v] " below it (a one-line list of
  // the field's own layout); a name with a wildcard opens the library list of several choices.
  // The dialog is drawn (MK 1), then asked (MK 2).
  enum class Step { Name, ListKey, Take, Wait, Start };
  Step step = Step::Name;
  bool start_requested = false;
  int cls = 0;
  while (step != Step::Start) {
    switch (step) {
      case Step::Name: {
        // The key and the request are filled on each entry to this step, because the layout and
        // list words are set back to 0 after the call.
        screenui::PulldownKeyTable& k = sc.keys;
        k.KeyText[1] = " Start Berechnung [\x19] ";
        // In the coding that draw_text_key uses, 2001 is one character from the 20th on, here the
        // arrow between the brackets. A changed key text needs a new code.
        k.KeyHotkey[1] = 2001;
        k.KeyValueText[1] = start_key_value;
        k.KeyValue[1] = 0;
        k.KeyCol[1] = 20;
        k.KeyRow[1] = 7;
        k.KeyLocked[1] = 0;
        k.KeyMark[1] = 0;
        r.ListMode = 1;
        r.OwnLayout = 1;
        r.ItemCount = 1;
        r.ListCol = 20;
        r.ListRow = 7;
        r.FieldValue = 1;
        r.FieldFormat = "#";
        r.HotkeyHighlight = 1;
        r.FieldRow = 5;
        r.FieldCol = 20;
        r.FieldLength = 16;
        r.FieldText = r.DefaultText = field_text;
        sc.PointerTaken = 1;
        // Cut or filled to 16 like the text that comes back, so that the comparison below sees a
        // real change and not a difference in trailing blanks.
        const std::string proposal = fitted(field_text, 16);
        float code = 8, arg = 0;
        screenui::frame_service(ctx, code, arg);
        // The request is shared with the dialogs that follow, so the list and layout settings of
        // this field must not stay in it.
        r.OwnLayout = 0;
        r.ListMode = 0;
        r.SCROLL = 0;
        r.HotkeyHighlight = 0;
        sc.HelpNumber = sc.MetafileNumber = 0;
        ctx.frame.HelpSelector = 0;
        start_requested = false;
        cls = exit_class(ctx);
        const std::string typed = r.FieldText;
        field_text = fitted(typed, 16);
        const bool by_pointer = sc.pointer.PtrEvent == 1 || sc.pointer.PtrEvent == 3;
        // The step stays Name, so the field is asked again, before the change mark or the message
        // place is touched.
        if (cls == 4 && sc.InputSource == 1) break;
        if (field_text != proposal) st.NameChanged = 1;
        // A stray click on the key line does not leave an unchanged name.
        if (!all_blank(typed) && field_text == proposal && by_pointer &&
            (cls == 1 || cls == 2 || cls == 3 || cls == 5))
          break;
        clear_place(ctx, 42, 5, 38);
        if (sc.MK == 2 && cls == 4 && sc.InputSource == 2) {
          step = Step::ListKey;
          break;
        }
        // With positions in the list the start goes ahead at once. With an empty list the proposed
        // name first passes through Take like a typed one, and start_requested then leads from
        // there to Start.
        if (cls == 1 || field_text == start_key_value) {
          start_requested = true;
          if (list.empty()) {
            // The position proposed (PgDn leaves the field with its text as it was).
            field_text = s.PositionName;
            st.NameChanged = 1;
            step = Step::Take;
          } else {
            step = Step::Start;
          }
          break;
        }
        if (cls == 2 || cls == 3 || cls == 5) return std::nullopt;
        // A blank name in the input pass is asked again instead of being searched for.
        if (sc.MK == 2 && sc.InputSource == 1 && all_blank(field_text)) break;
        step = Step::ListKey;
        break;
      }

      case Step::ListKey:
        if (offer_list_key(ctx, 5, 38)) {
          // The list key acts like a typed "*": Take sees a wildcard and opens the library list.
          // Setting MK to 2 lets it through the test there even during the draw pass.
          field_text = fitted("*", 16);
          st.NameChanged = 1;
          cls = 0;
          sc.MK = 2;
          screenui::show_field_value(ctx, 20, 5, 16, screenui::colour_entry(ctx, 6),
                                     screenui::colour_entry(ctx, 5), "* ", 0, 0);
        }
        step = Step::Take;
        break;

      case Step::Take: {
        // Without a changed name in the input pass there is nothing to look up. The draw pass gets
        // to Wait this way, and so does an unchanged name.
        if (st.NameChanged != 1 || sc.MK != 2) {
          step = Step::Wait;
          break;
        }
        std::vector<LibraryEntry> results;
        const bool pattern = has_wildcard(field_text);
        if (pattern) {
          results = choose_positions(ctx, lists, st.LibraryRecords, ListKind::AllButText,
                                     field_text, 20);
          read_control_file(ctx, st.LibraryEntries, st.LibraryRecords);
          const int c = exit_class(ctx);
          if (c == 3 || c == 5) return std::nullopt;
          // Starts the dialog over with a new, empty list; the positions gathered so far are
          // dropped.
          if (c == 2) return calculation(ctx);
          if (choice_left_by_pointer(ctx) || results.empty()) {
            // Left beside the list, or nothing marked: the name kept comes back, drawn again.
            s.PositionName = field_text = kept_name(ctx);
            sc.MK = 1;
            step = Step::Name;
            break;
          }
          s.PositionName = s.PositionNameCopy = field_text;
        } else {
          s.PositionName = s.PositionNameCopy = field_text;
          const SearchResult res = directory_search(ctx);
          // Neither value is a usable record number, so nothing is added and the name is asked
          // again below the message.
          if (res.found == 0 || res.found == kLibraryFull) {
            PosNotAvaible(ctx, 42, 5, res.text_position ? 4 : 1);
            sc.CurrentPlanRecord = list.empty() ? 0 : list.back().number;
            sc.MK = 2;
            step = Step::Name;
            break;
          }
          // Characters 17 to 21 of the entry are the program. The entry must have at least 16
          // characters, or substr throws.
          results.push_back({res.found, field_text, res.entry.substr(16, 5)});
        }
        // The positions up to the list's end; a full list starts the calculation.
        for (size_t i = 0; i < results.size() && list.size() < kMostPositions; ++i)
          add(results[i]);
        // With 28 positions in the list and 5 marked, the first 2 are added and the other 3 are
        // left out; then the calculation starts.
        if (list.size() >= kMostPositions) {
          show_position_limit(ctx);
          step = Step::Start;
        } else if (start_requested || pattern) {
          // A choice from the library list starts the calculation without a further question,
          // while a single typed name clears the field for the next one.
          step = Step::Start;
        } else {
          field_text = std::string(16, ' ');
          step = Step::Name;
        }
        break;
      }

      case Step::Wait: {
        if (sc.MK == 1) {
          // The draw pass is complete: the input pass starts at the name.
          sc.MK = 2;
          sc.InputSource = 1;
          step = Step::Name;
          break;
        }
        ask_continue(ctx);
        const int c = exit_class(ctx);
        if (c == 3) return std::nullopt;
        // An empty list goes back to the name. Together with the other ways into Start, which all
        // follow an added entry or test the list, this is why list.front() below has an element.
        step = c == 2 || c == 5 || list.empty() ? Step::Name : Step::Start;
        break;
      }

      case Step::Start:
        break;
    }
  }
  // The wait for the continue key is passed by the start.
  ctx.field_engine.ContinueState = 0;

  // The start: every work-list line from the first position of the list.
  const LibraryEntry& first = list.front();
  s.CalcCount = int16_t(list.size());
  // write_environment copies this word, HandOverMark and PlanRecordNumber into environment numbers
  // 11, 1 and 13, so they must be set before it runs.
  s.HandOverCount = s.CalcCount;
  s.EnvironmentNumbers[6] = 0;
  s.HandOverMark = 1;
  s.PositionNumber = s.PlanRecordNumber = sc.CurrentPlanRecord = first.number;
  make_data_file_name(ctx);
  PlanTable plan;
  read_plan_record(ctx, first.number, plan);
  std::string a, b, title, d;
  read_program_name(ctx, int16_t(program_number(plan[7]) - 64), a, b, title, d);
  load_work_list(ctx);
  auto& w = s.WorkList;
  const std::string stem = s.DataFileName.substr(0, 8);
  w[4] = right_aligned_number(s.PlanRecordNumber, 4);
  w[6] = plan[4];
  w[7] = plan[5];
  w[9] = first.name;
  w[10] = stem + "001";
  w[11] = s.UsePartnerId == 1.0f ? sc.PartnerProgramId : sc.ProgramId;
  w[13] = sc.VersionText;
  w[14] = title;
  w[17] = stem;
  w[15] = stem + "003";
  w[19] = fitted(sc.StartBatchName, 30);
  w[18] = sc.ProjectDir;
  // Characters 6 to 10 become "    0": a line "12345678" turns into "12345    0".
  w[2] = fitted(w[2], 10).replace(5, 5, "    0");
  save_work_list(ctx);
  s.EnvironmentNumbers[12] = 1;
  s.BatchNameCopy = sc.StartBatchName;
  ctx.files.close(3);
  // The work list and STAP are written before the output dialog, so they stay changed even when
  // that dialog is left with result 2.
  write_calculation_list(ctx, list);

  // The output dialog.
  int16_t answer = 1, result = 1;
  read_environment_lines(ctx);
  int16_t numbering = leading_number(s.EnvironmentLines[27]);
  int16_t first_page = leading_number(s.EnvironmentLines[28]);
  calculation_output_dialog(ctx, answer, 1, numbering, first_page, result);
  if (result == 2) return shell_start(ctx);
  // Answer 0 gives mode 2, answers 1 and 2 give mode 1, and 3 or more gives mode 0.
  sc.OutputMode = answer == 0 ? 2 : answer <= 2 ? 1 : 0;
  // From here on PositionName holds the path of the data file; the position's own name is kept in
  // PositionNameCopy.
  s.PositionName = sc.ProjectDir + s.DataFileName;
  select_dgpl_name(ctx, plan);
  ctx.console.print(screenui::draw_screen_header(ctx));
  show_box(ctx, "BERECHNUNG", 36, 12, 12);
  read_environment_lines(ctx);
  const std::string with_input = (answer == 1 || answer == 3 ? "0" : "1") + std::string(13, ' ');
  if (s.EnvironmentLineCount < 19) s.EnvironmentLineCount = 19;
  s.EnvironmentLines[17] = s.EnvironmentLines[19] = with_input;
  fill_environment_lines(ctx, numbering, first_page, title, s.PositionNameCopy, plan);
  write_environment_lines(ctx);

  const bool own = program_digits(first.program) == program_digits(sc.ProgramId);
  const bool partner = program_digits(first.program) == program_digits(sc.PartnerProgramId);
  ctx.files.close_all();
  if (list.size() == 1 && (own || partner)) {
    show_loading(ctx);
    write_environment(ctx);
    return returns(own ? 6 : 7);
  }
  write_environment(ctx);
  show_loading(ctx);
  write_chain_batch(ctx, "STAPEL", kChainBatch);
  // No DialogEnd follows, so this call must not come back.
  end_program(ctx);
}

}  // namespace projshell
