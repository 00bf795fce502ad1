// Main-menu items 1 and 2: the new position and the resume of the current one; the shell's
// directory search with the rule of the running dialog, and the backup of a data file before
// it can be changed.
#include "platform/machine.h"
#include "projshell/dialog_fields.h"
#include "projshell/file_io.h"
#include "projshell/position_messages.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/screen_header.h"

namespace projshell {

SearchResult Shell::directory_search(screenui::ProgramContext& ctx, bool free_only) {
  screenui::SharedCommon& sc = ctx.common;
  const int16_t mc = sc.MenuChoice;
  SearchRule rule = SearchRule::OwnProgram;
  if (mc == 1 || mc == 7 || (mc == 3 && statics.SaveAsNew == 1 && statics.NameFieldActive == 0))
    rule = SearchRule::AllPrograms;
  if (mc == 4 || mc == 6) rule = SearchRule::AllButTextPositions;
  const SearchResult res =
      search_directory(ctx, sc.shell.PositionNameCopy, rule, free_only, statics.LibraryRecords);
  sc.CurrentPlanRecord = res.found;
  sc.shell.PositionNumber = res.first_free;
  // A found position keeps its own record and slot, so that a later code 3 (a resume) writes
  // its entry where it stands; otherwise the first free entry is the place for a new one.
  if (res.found != 0 && res.found != kLibraryFull) {
    statics.DirRecord = res.found_record;
    statics.DirSlot = res.found_slot;
  } else {
    statics.DirRecord = res.free_record;
    statics.DirSlot = res.free_slot;
  }
  if (is_value_program(sc.ProgramId) && (mc == 1 || (res.found != 0 && res.found != kLibraryFull)))
    shell_values_for_programs(ctx, true);
  return res;
}

void Shell::backup_data_file(screenui::ProgramContext& ctx, const std::string& data_file) {
  screenui::SharedCommon& sc = ctx.common;
  const std::string backup = data_file.substr(0, data_file.size() - 3) + "$!$";
  const std::string line =
      "if exist " + data_file + " COPY " + data_file + " " + backup + " >NUL";
  platform::Machine& m = ctx.machine;
  const std::string comspec = m.dos().environment().get("COMSPEC").value_or("C:\\COMMAND.COM");
  (void)m.exec(comspec, " /c " + line);
  write_delete_info(ctx, sc.CurrentPlanRecord, statics.SaveAsNew, sc.MenuChoice, data_file,
                    backup);
}

Shell::NameCheck Shell::check_new_name(screenui::ProgramContext& ctx, int16_t left,
                                       int16_t top) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  const SearchResult res = directory_search(ctx);
  if (res.found == kLibraryFull) {
    show_box(ctx, "DIE BIBLIOTHEK IST VOLL !", left, top, 27);
    ask_continue(ctx);
    return NameCheck::Stop;
  }
  if (res.found != 0) {
    PosNotAvaible(ctx, left, top, 3);
    return NameCheck::Taken;
  }
  if (res.first_free == 0 || res.free_record == 0) {
    // The directory ended before a free entry: nothing can be written.
    show_directory_incomplete(ctx);
    return NameCheck::Stop;
  }
  s.PlanRecordNumber = sc.CurrentPlanRecord = s.PositionNumber = res.first_free;
  make_data_file_name(ctx);
  return NameCheck::Free;
}

DialogEnd Shell::new_position(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  ShellStatics& st = statics;
  auto reset = [&]() -> DialogEnd {
    st.SaveAsNew = 0;
    sc.CurrentPlanRecord = 0;
    s.PositionName.clear();
    s.PositionNameCopy.clear();
    return std::nullopt;
  };
  read_control_file(ctx, st.LibraryEntries, st.LibraryRecords);
  s.PositionName = std::string(16, ' ');
  s.ProjectText = s.LastPositionLines[3];
  s.ProjectText2 = s.LastPositionLines[4];
  ctx.console.print(screenui::draw_screen_header(ctx));
  sc.MK = 1;
  show_box(ctx, "NEUE POSITION", 33, 3, 15);
  show_label(ctx, 6, 5, "Position");
  st.FreeSlots = count_free_entries(ctx, st.LibraryRecords);
  show_box(ctx, fitted(" Anzahl der freien Positionen " + runtime::str_integer(st.FreeSlots), 37),
           20, 8, 37);

  enum class Step { Name, Check, Project1, Project2, Continue };
  Step step = Step::Name;
  int cls = 0;
  for (;;) {
    switch (step) {
      case Step::Name: {
        st.NameChanged = 0;
        const std::string typed = ask_text(ctx, 6, 20, 16, s.PositionName, s.PositionName);
        cls = exit_class(ctx);
        if (typed != s.PositionName) st.NameChanged = 1;
        const std::string text = fitted(typed, 16);
        if (sc.MK == 2 && cls != 3 && cls != 5) {
          if (all_blank(text)) {
            sc.InputSource = 1;
            continue;
          }
          if (sc.InputSource < 2 && has_wildcard(text)) continue;
        }
        clear_place(ctx, 38, 6, 40);
        if (cls == 2 || cls == 3 || cls == 5) return reset();
        // The name typed is taken whichever key ended the field.
        s.PositionName = s.PositionNameCopy = text;
        step = Step::Check;
        break;
      }
      case Step::Check: {
        step = Step::Project1;
        if (sc.MK != 2 || !(st.NameChanged == 1 || cls == 1 || sc.InputSource < 2)) break;
        if (all_blank(s.PositionName)) {
          step = Step::Name;
          break;
        }
        const NameCheck check = check_new_name(ctx, 38, 6);
        if (check == NameCheck::Stop) return reset();
        if (check == NameCheck::Taken) {
          st.NameChanged = 1;
          step = Step::Name;
          break;
        }
        st.NameChanged = 0;
        // Programs 078 and 082 take these values back in code 3: they must hold the entry
        // just taken, not the state of the search.
        if (is_value_program(sc.ProgramId)) shell_values_for_programs(ctx, true);
        break;
      }
      case Step::Project1:
      case Step::Project2: {
        const bool first = step == Step::Project1;
        switch (ask_project_line(ctx, first ? 1 : 2, first ? 12 : 14, 20)) {
          case ProjectLineEnd::Next: step = Step::Project2; break;
          case ProjectLineEnd::Back: step = first ? Step::Name : Step::Project1; break;
          case ProjectLineEnd::Continue: step = Step::Continue; break;
          case ProjectLineEnd::Cancel: return reset();
          case ProjectLineEnd::Restart:
          case ProjectLineEnd::DrawPassDone: step = Step::Name; break;
        }
        cls = exit_class(ctx);
        break;
      }
      case Step::Continue: {
        ask_continue(ctx);
        cls = exit_class(ctx);
        if (cls == 2) {
          step = Step::Project2;
        } else if (cls == 3) {
          return reset();
        } else if (cls == 5) {
          step = Step::Name;
        } else if (cls == 0 && all_blank(s.PositionName)) {
          ctx.field_engine.ContinueState = 0;
          step = Step::Name;
        } else if (st.NameChanged == 1 || sc.CurrentPlanRecord == 0) {
          // The name was not checked yet: it is checked now.
          cls = 1;
          sc.request.FieldText = s.PositionName;
          sc.message.MsgText[1].clear();
          ctx.field_engine.ContinueState = 0;
          st.NameChanged = 1;
          step = Step::Check;
        } else {
          // Code 3 takes the values of programs 078 and 082 back from COMMON.T60, the project
          // lines among them: they are written again with the lines just typed.
          if (is_value_program(sc.ProgramId)) shell_values_for_programs(ctx, true);
          return returns(4);
        }
        break;
      }
    }
  }
}

DialogEnd Shell::resume(screenui::ProgramContext& ctx) {
  screenui::SharedCommon& sc = ctx.common;
  if (statics.SaveAsNew == 0) {
    const std::string stem = sc.shell.PositionFileName.substr(0, 8);
    backup_data_file(ctx, sc.ProjectDir + stem + "001");
  }
  return returns(4);
}

}  // namespace projshell
