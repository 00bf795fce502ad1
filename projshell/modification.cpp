// Main-menu item 3 and code 17: the modification of a position. The first call chooses the
// position and hands its data file to the caller (return code 5, arg 1); the re-entry asks the
// project texts and whether to store the position under a new name, and ends with return code 3.
#include "projshell/dialog_fields.h"
#include "projshell/file_io.h"
#include "projshell/position_messages.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "screenui/boxes.h"
#include "screenui/key_line.h"
#include "screenui/screen_header.h"

namespace projshell {

namespace {

// Takes the text by value, so the plan table entry handed in stays as it was read.
std::string trimmed(std::string text) {
  rtrim_text(text);
  return text;
}

// Reads the name and project texts from the shared shell state, so they must be current before the
// call. The second project line gets ten blanks in front, the length of "Projekt : ", and so
// stands under the first.
void show_new_storage_box(screenui::ProgramContext& ctx) {
  const screenui::ShellState& s = ctx.common.shell;
  screenui::MessageWindow& m = ctx.common.message;
  m.MsgText[1] = "------------ NEUABSPEICHERUNG VON: ------------";
  m.MsgText[2] = fitted("Position: " + s.PositionName, 50);
  m.MsgText[3] = fitted("Projekt : " + s.ProjectText, 50);
  m.MsgText[4] = fitted(std::string(10, ' ') + s.ProjectText2, 50);
  m.MsgLeft = 3;
  m.MsgTop = 11;
  m.MsgWidth = 49;
  m.MsgLines = 4;
  screenui::show_message(ctx);
}

}  // namespace

DialogEnd Shell::modify(screenui::ProgramContext& ctx) {
  return modification_fields(ctx, false);
}

// An empty end becomes the main menu here and in continue_modification; modify passes the empty
// end on to its caller instead.
screenui::ShellOutcome Shell::modification_dialog(screenui::ProgramContext& ctx) {
  const DialogEnd end = modification_fields(ctx, false);
  return end ? *end : main_menu(ctx);
}

// Starts at Step::Reentry: the local step is lost with return code 5, and only the statics and
// COMMON still tell where the dialog stood.
screenui::ShellOutcome Shell::continue_modification(screenui::ProgramContext& ctx) {
  const DialogEnd end = modification_fields(ctx, true);
  return end ? *end : main_menu(ctx);
}

// One loop over Step: a case sets the next step, asks itself again by breaking with the step
// unchanged, or returns. MK 1 runs through the fields to draw them, MK 2 to ask them. An empty
// return means that the dialog was left without a result.
DialogEnd Shell::modification_fields(screenui::ProgramContext& ctx, bool from_reentry) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  ShellStatics& st = statics;
  // Clears the record and both names before giving the empty end. The plain nullopt returns for
  // class 5 in List and Reentry keep them.
  auto reset = [&]() -> DialogEnd {
    st.SaveAsNew = 0;
    sc.CurrentPlanRecord = 0;
    s.PositionName.clear();
    s.PositionNameCopy.clear();
    return std::nullopt;
  };
  // Reads the record in CurrentPlanRecord, which directory_search overwrites: it must stand at the
  // wanted position before this is called.
  auto plan_texts = [&] {
    PlanTable plan;
    read_plan_record(ctx, sc.CurrentPlanRecord, plan);
    s.ProjectText = trimmed(plan[4]);
    s.ProjectText2 = trimmed(plan[5]);
  };
  // The project fields of the position just read, drawn (MK 1) before the caller reads its
  // data; the exit-key class stays as the name field left it.
  auto draw_project_fields = [&] {
    const screenui::ExitKeyClass kept = sc.ExitKeyClass;
    sc.MK = 1;
    // With a new position, rows 11 to 14 hold the box naming the old one and the project lines
    // move to rows 20 and 22. Otherwise the box area is cleared and the lines stand in rows 12 and
    // 14.
    if (st.SaveAsNew == 1) {
      show_new_storage_box(ctx);
      ask_text(ctx, 20, 17, 37, s.ProjectText, s.ProjectText);
      ask_text(ctx, 22, 17, 37, s.ProjectText2, s.ProjectText2);
    } else {
      clear_place(ctx, 3, 11, 52, 4);
      ask_text(ctx, 12, 17, 37, s.ProjectText, s.ProjectText);
      ask_text(ctx, 14, 17, 37, s.ProjectText2, s.ProjectText2);
    }
    sc.MK = 2;
    sc.ExitKeyClass = kept;
  };
  read_control_file(ctx, st.LibraryEntries, st.LibraryRecords);

  enum class Step {
    Start, Name, List, Load, Reentry, Project1, Project2, Save, NewName, Check, NewProject1,
    NewProject2, Continue, Finish, End
  };
  Step step = from_reentry ? Step::Reentry : Step::Start;
  // The exit class steers the steps: mostly 0 takes the input and goes on, 1 jumps to the continue
  // key, 2 goes back, 3 cancels and 5 returns to the name. In the project and new-name fields 4
  // goes on without taking the text.
  int cls = 0;
  for (;;) {
    switch (step) {
      case Step::Start:
        ctx.console.print(screenui::draw_screen_header(ctx));
        sc.MK = 1;
        st.SaveAsNew = 0;
        // Marks the name as not loaded, so that Load searches for it even when the proposal is
        // accepted as it stands.
        st.NameChanged = 1;
        // The last name is proposed only if its program digits match the running program; the
        // project lines below are taken over in either case.
        if (program_digits(s.LastPositionLines[5]) == program_digits(sc.ProgramId))
          st.NameProposal = s.LastPositionLines[2];
        s.ProjectText = s.LastPositionLines[3];
        s.ProjectText2 = s.LastPositionLines[4];
        show_box(ctx, "MODIFIKATION", 33, 3, 14);
        show_label(ctx, 6, 5, "Position");
        sc.message.MsgText[0] = s.PositionName;
        step = Step::Name;
        break;

      case Step::Name: {
        // Both sides of the later comparison are brought to 16 characters, so that padding alone
        // does not count as a changed name.
        st.NameProposal = fitted(st.NameProposal, 16);
        if (sc.MK == 2 && has_wildcard(st.NameProposal)) {
          step = Step::List;
          break;
        }
        // Read by directory_search: with menu choice 3 the mark keeps the search to the program's
        // own positions, as this field wants an existing one of these.
        st.NameFieldActive = 1;
        std::string text =
            fitted(ask_text(ctx, 6, 17, 16, st.NameProposal, st.NameProposal), 16);
        cls = exit_class(ctx);
        clear_place(ctx, 39, 6, 40);
        if (cls == 2 || cls == 3 || cls == 5) return reset();
        if (sc.MK == 2 && sc.InputSource < 2 && all_blank(text)) break;
        if (offer_list_key(ctx, 6, 35)) {
          // The key chosen is drawn raised again; its pattern opens the list.
          sc.InputSource = 1;
          sc.MK = 1;
          offer_list_key(ctx, 6, 35);
          sc.MK = 2;
          text = fitted("*", 16);
          cls = 0;
          st.NameProposal = text;
        }
        sc.InputSource = 1;
        if (text != st.NameProposal) st.NameChanged = 1;
        st.NameProposal = text;
        // The draw pass goes on through the project fields and the save question.
        step = sc.MK == 2 && cls != 3 && cls != 5 && has_wildcard(text) ? Step::List : Step::Load;
        break;
      }

      case Step::List: {
        clear_place(ctx, 39, 6, 40);
        const std::string chosen =
            choose_position(ctx, lists, ListKind::OwnPrograms, st.NameProposal, 17);
        cls = exit_class(ctx);
        if (cls == 3) return reset();
        if (cls == 5) return std::nullopt;
        // Going back from the list starts a whole new draw pass, which also sets SaveAsNew to 0.
        if (cls == 2) {
          step = Step::Start;
          break;
        }
        if (choice_left_by_pointer(ctx)) {
          // Left beside the list: the name kept comes back, and the dialog is drawn again.
          s.PositionName = st.NameProposal = kept_name(ctx);
          sc.MK = 1;
          step = Step::Name;
          break;
        }
        if (chosen.empty()) {
          // The text still holds its pattern: the list again.
          sc.InputSource = 1;
          break;
        }
        st.NameChanged = 1;
        st.NameProposal = chosen;
        step = Step::Load;
        break;
      }

      case Step::Load: {
        // The draw pass must not search or hand over a file. In the input pass a NameChanged of 0
        // means that this name was loaded before, so passing the name field again does not send
        // the caller back to reading.
        if (sc.MK == 1 || st.NameChanged == 0) {
          step = Step::Reentry;
          break;
        }
        if (has_wildcard(st.NameProposal)) {
          step = Step::List;
          break;
        }
        // The search looks for PositionNameCopy, not PositionName, so both are set before it.
        s.PositionName = s.PositionNameCopy = st.NameProposal;
        const SearchResult res = directory_search(ctx);
        clear_place(ctx, 35, 6, 44);
        // kLibraryFull is a marker, not a record number, and counts as not found. PositionName is
        // blanked, but NameProposal keeps the text, so the field offers it again for correction.
        if (res.found == 0 || res.found == kLibraryFull) {
          PosNotAvaible(ctx, 39, 6, 1);
          s.PositionName = std::string(16, ' ');
          st.NameChanged = 1;
          step = Step::Name;
          break;
        }
        st.NameChanged = 0;
        plan_texts();
        draw_project_fields();
        // The search left the first free entry in PositionNumber. An existing position needs its
        // own record there before the file name is made and the values are written.
        s.PositionNumber = sc.CurrentPlanRecord;
        make_data_file_name(ctx);
        shell_values_for_programs(ctx, true);
        open_data_for_reading(ctx);
        std::string text = "LESE DAT";
        const int16_t none = 0;
        screenui::progress_bar(ctx, none, none, text);
        screenui::ShellOutcome out = returns(5);
        out.sets_arg = true;
        out.arg = 1;
        return out;
      }

      case Step::Reentry: {
        ctx.field_engine.LastClock.clear();
        // No field is asked here; the class is the one standing in COMMON. A name field ended with
        // class 1 thus leads straight to the continue key.
        cls = exit_class(ctx);
        if (cls == 3) return reset();
        if (cls == 1) step = Step::Continue;
        else if (cls == 2) step = Step::Name;
        else if (cls == 5) return std::nullopt;
        else if (st.SaveAsNew == 1) step = Step::Save;
        else {
          if (cls == 0) show_label(ctx, 12, 5, "Projekt");
          step = Step::Project1;
        }
        break;
      }

      case Step::Project1: {
        const std::string text = ask_text(ctx, 12, 17, 37, s.ProjectText, s.ProjectText);
        cls = exit_class(ctx);
        if (cls == 1) step = Step::Continue;
        else if (cls == 2 || cls == 5) step = Step::Name;
        else if (cls == 3) return reset();
        else {
          if (cls == 0) s.ProjectText = text;
          step = Step::Project2;
        }
        break;
      }

      case Step::Project2: {
        const std::string text = ask_text(ctx, 14, 17, 37, s.ProjectText2, s.ProjectText2);
        cls = exit_class(ctx);
        if (cls == 1) step = Step::Continue;
        else if (cls == 2) step = Step::Project1;
        else if (cls == 3) return reset();
        else if (cls == 4) step = Step::Save;
        else if (cls == 5) step = Step::Name;
        else {
          s.ProjectText2 = text;
          step = Step::Save;
        }
        break;
      }

      case Step::Save: {
        show_label(ctx, 16, 5, "Abspeicherung als neue Position:");
        const int16_t answer = ask_yes_no(ctx, 16, 38, st.SaveAsNew);
        cls = exit_class(ctx);
        clear_place(ctx, 45, 16, 28, 2);
        // Only a changed answer in the input pass redraws the lower part. A "no" clears rows 17 to
        // 22 with the new-name fields and takes the name back from NameProposal, which still holds
        // the loaded position.
        if (sc.MK == 2 && answer != st.SaveAsNew) {
          clear_place(ctx, 3, 11, 52, 4);
          if (answer == 0) {
            clear_place(ctx, 2, 17, 78, 6);
            plan_texts();
            s.PositionName = st.NameProposal;
            st.SaveAsNew = 0;
            // The dialog is drawn again from the name with the position's texts.
            sc.MK = 1;
            step = Step::Name;
            break;
          }
          show_new_storage_box(ctx);
          st.SaveAsNew = 1;
          // The new-name part is drawn before it is asked.
          sc.MK = 1;
        }
        if (st.SaveAsNew == 1 && cls == 0) {
          // The position stays the current one until a new name is checked: a "no" to the
          // question later takes its texts back from its own plan record.
          const int16_t record = sc.CurrentPlanRecord;
          const SearchResult res = directory_search(ctx, true);
          sc.CurrentPlanRecord = record;
          if (res.found == kLibraryFull || res.free_record == 0) {
            show_box(ctx, "DIE BIBLIOTHEK IST VOLL !", 45, 16, 27);
            // The step stays at Save, so the question comes again; MK must return to 2, because
            // the change to "yes" has just set it to 1.
            sc.MK = 2;
            break;
          }
        }
        if (cls == 3) return reset();
        // With a new position the draw pass does not end here: it runs on through the new name and
        // its project lines, and DrawPassDone leads back to NewName.
        if (st.SaveAsNew == 1) {
          sc.request.DefaultText = sc.message.MsgText[0] = s.PositionName;
          if (cls == 1) step = Step::Continue;
          else if (cls == 2 || cls == 5) step = Step::Name;
          else step = Step::NewName;
        } else if (cls == 2) {
          step = Step::Project2;
        } else if (cls == 5) {
          step = Step::Name;
        } else if (cls == 0 && sc.MK == 1) {
          // The draw pass is complete: the input pass starts at the name.
          sc.MK = 2;
          step = Step::Name;
        } else {
          step = Step::Continue;
        }
        break;
      }

      case Step::NewName: {
        show_label(ctx, 18, 5, "Position Neueingabe");
        // NameChanged has three states: 0 for nothing to check, 1 for a name to be checked, 2 for
        // one found taken. An InputSource of 1 with a name that is not blank also gives 1, so the
        // old name left standing is checked too.
        if (st.NameChanged != 2) st.NameChanged = 0;
        // With this mark at 0 and SaveAsNew at 1, menu choice 3 searches the positions of all
        // programs: the new name must be free among these, not only among the program's own.
        st.NameFieldActive = 0;
        const std::string typed = ask_text(ctx, 18, 26, 16, s.PositionName, s.PositionName);
        cls = exit_class(ctx);
        // A name found taken (mark 2) keeps its mark: the next free name ends the dialog.
        if (st.NameChanged != 2 &&
            (typed != s.PositionName || (sc.InputSource == 1 && !all_blank(s.PositionName))))
          st.NameChanged = 1;
        const std::string text = fitted(typed, 16);
        // A blank name is held back only for class 0, so class 2 still leads back from an empty
        // field.
        if (sc.MK == 2 && cls != 3 && cls != 5 && sc.InputSource < 2 &&
            (has_wildcard(text) || (all_blank(text) && cls == 0)))
          break;
        clear_place(ctx, 44, 18, 36);
        if (cls == 3) return reset();
        if (cls == 1) step = Step::Continue;
        else if (cls == 2) step = Step::Save;
        else if (cls == 5) step = Step::Name;
        else {
          if (cls == 0) s.PositionName = s.PositionNameCopy = text;
          step = Step::Check;
        }
        break;
      }

      case Step::Check: {
        // Set first, so that a break without another step goes on to the project lines, as in the
        // draw pass, where nothing is checked.
        step = Step::NewProject1;
        if (sc.MK != 2 || !(st.NameChanged >= 1 || cls == 1 || sc.InputSource < 2)) break;
        if (all_blank(s.PositionName)) {
          step = Step::NewName;
          break;
        }
        s.PositionNameCopy = s.PositionName;
        // Has effects beyond its answer: for a free name it moves the record and position numbers
        // to the first free entry and makes the data file name, so from here they belong to the
        // new position.
        const NameCheck check = check_new_name(ctx, 44, 18);
        if (check == NameCheck::Stop) return reset();
        if (check == NameCheck::Taken) {
          st.NameChanged = 2;
          step = Step::NewName;
          break;
        }
        if (st.NameChanged == 2) {
          step = Step::End;
          break;
        }
        st.NameChanged = 0;
        break;
      }

      case Step::NewProject1:
      case Step::NewProject2: {
        const bool first = step == Step::NewProject1;
        switch (ask_project_line(ctx, first ? 1 : 2, first ? 20 : 22, 17)) {
          case ProjectLineEnd::Next: step = Step::NewProject2; break;
          case ProjectLineEnd::Back: step = first ? Step::NewName : Step::NewProject1; break;
          case ProjectLineEnd::Continue: step = Step::Continue; break;
          case ProjectLineEnd::Cancel: return reset();
          case ProjectLineEnd::Restart: step = Step::Name; break;
          case ProjectLineEnd::DrawPassDone: step = Step::NewName; break;
        }
        cls = exit_class(ctx);
        break;
      }

      case Step::Continue: {
        ask_continue(ctx);
        cls = exit_class(ctx);
        if (cls == 2) {
          step = st.SaveAsNew == 1 ? Step::NewProject2 : Step::Save;
          break;
        }
        if (cls == 3) return reset();
        make_data_file_name(ctx);
        shell_values_for_programs(ctx, true);
        step = cls == 5 ? Step::Name : Step::Finish;
        break;
      }

      case Step::Finish: {
        if (st.SaveAsNew == 0) {
          // The name was changed but not loaded, so the caller does not hold its data yet: back to
          // the name field.
          if (st.NameChanged == 1) {
            ctx.field_engine.ContinueState = 0;
            step = Step::Name;
            break;
          }
          // The position keeps its own file, which is copied before the caller goes on with it.
          // The branch for a new name makes no copy.
          backup_data_file(ctx, sc.ProjectDir + s.DataFileName);
          step = Step::End;
          break;
        }
        if (all_blank(s.PositionName)) {
          ctx.field_engine.ContinueState = 0;
          step = Step::NewName;
          break;
        }
        // The new name is checked once more: it must still be free.
        cls = 1;
        s.PositionNameCopy = s.PositionName;
        st.NameChanged = 1;
        sc.MK = 2;
        ctx.field_engine.ContinueState = 0;
        const int16_t record = sc.CurrentPlanRecord;
        const SearchResult res = directory_search(ctx);
        // Check repeats the search and shows the reason. If the name is free, the first free entry
        // of this search counts, whatever an earlier check had assigned.
        if (res.found != 0 || record == 0 || res.free_record == 0) {
          step = Step::Check;
          break;
        }
        s.PlanRecordNumber = sc.CurrentPlanRecord = s.PositionNumber = res.first_free;
        make_data_file_name(ctx);
        step = Step::End;
        break;
      }

      case Step::End:
        // The numbers and the file name may have changed since the values were last written, so
        // they are written once more before the return.
        if (is_value_program(sc.ProgramId)) shell_values_for_programs(ctx, true);
        return returns(3);
    }
  }
}

}  // namespace projshell
