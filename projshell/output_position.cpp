// The position of main-menu items 5 (input listing), 6 (result output) and 7 (text positions):
// a name typed, or chosen from the library list with the key " * " or a pattern, checked in the
// library (and for items 6 and 7 whether it was calculated), then the continue key. Every round
// is drawn first (MK 1) and then asked (MK 2).
#include "projshell/dialog_fields.h"
#include "projshell/file_io.h"
#include "projshell/position_messages.h"
#include "projshell/shell.h"
#include "projshell/state_files.h"
#include "screenui/screen_header.h"

namespace projshell {

namespace {

bool calculated(const PlanTable& plan) {
  return !(plan[1].size() >= 3 && plan[1][2] == '0');
}

const std::string kStarName = fitted("*", 16);

}  // namespace

bool Shell::choose_output_position(screenui::ProgramContext& ctx, int item, PlanTable& plan) {
  screenui::SharedCommon& sc = ctx.common;
  screenui::ShellState& s = sc.shell;
  ShellStatics& st = statics;
  const ListKind kind = item == 5   ? ListKind::OwnPrograms
                        : item == 6 ? ListKind::AllButText
                                    : ListKind::All;
  // A position shown as not there, and the plan record of the one found.
  auto not_found = [&](const SearchResult& res) {
    return res.found == 0 || res.found == kLibraryFull;
  };
  auto read_plan = [&] {
    s.PlanRecordNumber = sc.CurrentPlanRecord;
    read_plan_record(ctx, sc.CurrentPlanRecord, plan);
  };

  enum class Step { Start, ListKey, Name, Taken, Check, Continue };
  Step step = Step::Start;
  std::string proposal, saved, text;
  bool from_list = false;  // the last name came from the library list
  int cls = 0;
  // The library list for the pattern in text: a line chosen goes to text; a choice left
  // beside the list brings back the name kept, to be drawn again (MK 1).
  enum class ListEnd { Chosen, Menu, Restart, Pointer };
  auto open_list = [&]() -> ListEnd {
    const std::string chosen = choose_position(ctx, lists, kind, text, 20);
    const int c = exit_class(ctx);
    if (c == 3 || c == 5) return ListEnd::Menu;
    if (c == 2) return ListEnd::Restart;
    if (choice_left_by_pointer(ctx)) {
      s.PositionName = s.PositionNameCopy = proposal = text = kept_name(ctx);
      sc.MK = 1;
      return ListEnd::Pointer;
    }
    if (!chosen.empty()) text = chosen;
    return ListEnd::Chosen;
  };
  // The list key chosen: the name becomes the pattern of every position, asked no further.
  auto star_taken = [&] {
    proposal = text = kStarName;
    sc.InputSource = 1;
    sc.MK = 2;
    cls = 0;
  };
  for (;;) {
    switch (step) {
      case Step::Start:
        sc.MK = 1;
        ctx.console.print(screenui::draw_screen_header(ctx));
        if (item == 5) show_box(ctx, "LISTEN DER EINGABE", 30, 3, 20);
        if (item == 6) show_box(ctx, "AUSGABE DER ERGEBNISSE", 28, 3, 24);
        if (item == 7) show_box(ctx, "LUVANTE", 36, 3, 9);
        s.HandOverCount = 1;
        st.NameChanged = 0;
        read_control_file(ctx, st.LibraryEntries, st.LibraryRecords);
        proposal = fitted(item == 7 || program_digits(s.LastPositionLines[5]) ==
                                           program_digits(sc.ProgramId)
                              ? s.LastPositionLines[2]
                              : std::string(),
                          16);
        saved = proposal;
        from_list = false;
        // The name a choice left beside the list comes back to.
        sc.message.MsgText[0] = proposal;
        if (item == 7) show_label(ctx, 6, 5, "Position");
        step = item == 7 ? Step::Name : Step::ListKey;
        break;

      case Step::ListKey:
        // Items 5 and 6 offer the list key before the name.
        if (offer_list_key(ctx, 6, 38)) {
          saved = proposal;
          star_taken();
          step = Step::Taken;
          break;
        }
        step = Step::Name;
        break;

      case Step::Name: {
        if (item != 7) show_label(ctx, 6, 5, "Position");
        text = fitted(ask_text(ctx, 6, 20, 16, proposal, proposal), 16);
        cls = exit_class(ctx);
        if (item == 7) {
          st.NameChanged = 1;
          s.PositionName = text;
          clear_place(ctx, 42, 6, 38);
          if (cls == 2 || cls == 3 || cls == 5) {
            s.PositionNumber = 0;
            return false;
          }
          if (sc.MK == 2 && all_blank(text)) {
            sc.InputSource = 1;
            break;
          }
          if (cls == 1 && ctx.field_engine.ContinueState == -2) ctx.field_engine.ContinueState = 0;
          if (offer_list_key(ctx, 6, 38)) star_taken();
        }
        step = Step::Taken;
        break;
      }

      case Step::Taken: {
        st.NameChanged = 1;
        if (item == 7) {
          if (sc.MK == 2 && has_wildcard(text)) {
            const ListEnd end = open_list();
            if (end == ListEnd::Menu) return false;
            if (end != ListEnd::Chosen) {
              step = end == ListEnd::Restart ? Step::Start : Step::Name;
              break;
            }
            s.PositionName = s.PositionNameCopy = proposal = text;
          }
          step = Step::Check;
          break;
        }
        clear_place(ctx, 42, 6, 40);
        if (from_list && sc.MK == 1) {
          // The name the list gave has been drawn; now it is checked.
          sc.MK = 2;
          if (text == kStarName) {
            proposal = saved;
            sc.InputSource = 1;
            step = Step::Name;
          } else {
            step = Step::Check;
          }
          break;
        }
        if (cls == 2 || cls == 3 || cls == 5) {
          s.PositionNumber = 0;
          return false;
        }
        s.PositionName = s.PositionNameCopy = text;
        if (text == kStarName) from_list = false;
        if (cls == 4 && sc.InputSource != 1) {
          step = Step::Continue;
          break;
        }
        if (cls == 1 && ctx.field_engine.ContinueState == -2) ctx.field_engine.ContinueState = 0;
        if (cls == 0 && sc.MK == 2 && has_wildcard(text)) {
          from_list = true;
          const ListEnd end = open_list();
          if (end == ListEnd::Menu) return false;
          if (end != ListEnd::Chosen) {
            step = end == ListEnd::Restart ? Step::Start : Step::Name;
            break;
          }
        }
        if (from_list && cls == 0) {
          if (text == kStarName) {
            proposal = saved;
            step = Step::Name;
            break;
          }
          s.PositionNameCopy = s.PositionName = proposal = text;
          const SearchResult res = directory_search(ctx);
          if (not_found(res)) {
            PosNotAvaible(ctx, 42, 6, 1);
            step = Step::Name;
            break;
          }
          // The name found is drawn once more before it is checked.
          sc.MK = 1;
          step = Step::Name;
          break;
        }
        if (sc.MK == 2 && sc.InputSource == 1) {
          clear_place(ctx, 15, 9, 52, 4);
          if (text == kStarName) {
            proposal = saved;
            st.NameChanged = 1;
            step = Step::Name;
            break;
          }
          const SearchResult res = directory_search(ctx);
          if (not_found(res)) {
            PosNotAvaible(ctx, 42, 6, res.text_position ? 4 : 1);
            clear_place(ctx, 15, 9, 52, 10);
            st.NameChanged = 1;
            proposal = s.PositionName;
            step = Step::Name;
            break;
          }
          clear_place(ctx, 42, 6, 40);
          proposal = text;
        }
        step = Step::Check;
        break;
      }

      case Step::Check: {
        if (item == 7) {
          s.PositionNameCopy = s.PositionName;
          if (sc.MK == 2) {
            const SearchResult res = directory_search(ctx);
            if (not_found(res)) {
              PosNotAvaible(ctx, 42, 6, 1);
              st.NameChanged = 1;
              proposal = s.PositionName;
              step = Step::Name;
              break;
            }
            proposal = text;
            read_plan();
            if (!calculated(plan)) {
              PosNotAvaible(ctx, 42, 6, 2);
              st.NameChanged = 1;
              proposal = s.PositionName;
              step = Step::Name;
              break;
            }
            clear_place(ctx, 42, 6, 38);
            st.NameChanged = 0;
            step = Step::Continue;
            break;
          }
          sc.MK = 2;
          step = Step::Name;
          break;
        }
        if (item == 6 && sc.MK == 2 && sc.CurrentPlanRecord > 0) {
          read_plan();
          if (!calculated(plan)) {
            PosNotAvaible(ctx, 42, 6, 2);
            st.NameChanged = 1;
            proposal = s.PositionName;
            sc.MK = 2;
            step = Step::Name;
            break;
          }
          clear_place(ctx, 42, 6, 38);
          st.NameChanged = 0;
          proposal = text;
          s.WorkList[1] = plan[1];
        }
        if (sc.MK == 1) {
          // The draw pass is complete: the input pass starts at the name.
          sc.MK = 2;
          step = Step::Name;
          break;
        }
        step = Step::Continue;
        break;
      }

      case Step::Continue: {
        from_list = false;
        ask_continue(ctx);
        const int c = exit_class(ctx);
        if (item == 5) st.NameChanged = 0;
        if (c == 3) return false;
        if (item == 7) {
          if (c == 2 || c == 5) step = Step::Name;
          else return true;
          break;
        }
        if (c == 2) {
          step = Step::Name;
          break;
        }
        if (c == 5) {
          step = Step::ListKey;
          break;
        }
        // The name is looked up once more: a name the pointer left unchecked is not handed
        // over.
        const SearchResult res = directory_search(ctx);
        if (not_found(res)) break;
        read_plan();
        if (item == 6 && !calculated(plan)) {
          PosNotAvaible(ctx, 42, 6, 2);
          st.NameChanged = 1;
          proposal = s.PositionName;
          step = Step::Name;
          break;
        }
        if (item == 6) s.WorkList[1] = plan[1];
        return true;
      }
    }
  }
}

}  // namespace projshell
