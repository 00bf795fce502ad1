/*
 * Finds the usable drives by trying to switch to each one, then lets the user pick a program and a
 * data drive from them. The scan fills HighestDrive, EntryDrive and DriveExists in the installer
 * state, and the letter fields build their keys and check the answer from these, so it must run
 * first. The screen itself is a loop over two fields and a confirmation, in which the exit key
 * class of each decides where to go next. Drive numbers count from A = 0, so C: is 2.
 */
#include "installer/drives.h"

#include <cmath>

#include "devices/graphics.h"
#include "installer/boxes.h"
#include "installer/install_loop.h"
#include "installer/steps.h"
#include "platform/machine.h"
#include "screenui/drive_services.h"
#include "screenui/screen_header.h"
#include "screenui/stored_picture.h"

namespace installer {

namespace {

using screenui::ExitKeyClass;

int16_t current_drive(Installer& in) {
  int16_t drive = 0;
  screenui::get_current_drive(in.ui, drive);
  return drive;
}

// Success is judged by reading the current drive back, not by the select call. The drive stays
// current afterwards, so the caller has to restore the old one.
bool make_current(Installer& in, int16_t drive) {
  screenui::select_drive(in.ui, 2, drive);
  return current_drive(in) == drive;
}

void beep(Installer& in) {
  in.ui.machine.speaker().tone(800, 0.25);
}

// Key 1 is C:, so key i stands for drive number i + 1.
char drive_letter_of_key(int i) {
  return static_cast<char>(66 + i);
}

// One drive-letter field (row 10 the programs, 11 the data) with its row of drive keys. Returns
// the class the field ended with; on 0 `letter` holds the accepted letter.
ExitKeyClass drive_letter_field(Installer& in, int16_t row, int16_t start, std::string& letter) {
  screenui::SharedCommon& sc = in.ui.common;
  screenui::FieldRequest& rq = sc.request;
  const InstallerState& st = in.state;
  for (;;) {
    // Stays 0 when the installer was started from A: or B:, since the keys begin at C:; no typed
    // letter then equals it.
    char entry_letter = 0;
    for (int i = 1; i <= st.HighestDrive; ++i) {
      const size_t item = static_cast<size_t>(i);
      const char key_letter = drive_letter_of_key(i);
      sc.keys.KeyText[item] = std::string(" ") + key_letter + " ";
      sc.keys.KeyValueText[item] = std::string(1, key_letter);
      // A drive that failed the scan keeps its key but gets hotkey 0, and so does the entry drive
      // just below.
      sc.keys.KeyHotkey[item] = st.DriveExists[item + 1] == 1 ? 201 : 0;
      if (i + 1 == st.EntryDrive) {
        sc.keys.KeyHotkey[item] = 0;
        entry_letter = key_letter;
      }
      // Five keys to a row, three columns each: key 5 stands at start + 12, key 6 back at start
      // one row lower.
      sc.keys.KeyCol[item] = static_cast<int16_t>(start + 3 * ((i - 1) % 5));
      sc.keys.KeyRow[item] = static_cast<int16_t>(row + (i - 1) / 5);
      sc.keys.KeyValue[item] = static_cast<float>(i);
    }
    rq.FieldCol = static_cast<float>(start - 3);
    rq.FieldRow = row;
    rq.FieldText = letter;
    rq.DefaultText = letter;
    rq.FieldLength = 1;
    rq.ListMode = 1;
    rq.HotkeyHighlight = 1;
    rq.OwnLayout = 1;
    // C: up to the highest drive: with E: (4) as the highest there are 3 items.
    rq.ItemCount = static_cast<int16_t>(st.HighestDrive - 1);
    rq.ListWidth = 3;
    rq.FieldFormat = "#";
    edit_field(in);
    // Reset before the exit class is looked at, so both returns and the retry leave it at 0.
    rq.HotkeyHighlight = 0;
    // Leaving by another key drops what was typed; `letter` keeps its old value.
    if (sc.ExitKeyClass != ExitKeyClass::None) return sc.ExitKeyClass;
    char chosen = rq.FieldText.empty() ? ' ' : rq.FieldText[0];
    if (chosen >= 'c' && chosen <= 'z') chosen = static_cast<char>(chosen - 'a' + 'A');
    const int drive = chosen - 'A';
    // The range test must come first because it guards the index into DriveExists. An empty field
    // became a blank, which gives 32 - 65 = -33 and is refused here.
    const bool offered =
        drive >= 2 && drive <= st.HighestDrive && st.DriveExists[static_cast<size_t>(drive)] == 1;
    if (!offered || (chosen == entry_letter && sc.MK == 2)) {
      beep(in);
      // The next pass refills the field from `letter`, so the refused entry disappears.
      continue;
    }
    letter = std::string(1, chosen);
    return ExitKeyClass::None;
  }
}

}  // namespace

bool scan_drives(Installer& in) {
  InstallerState& st = in.state;
  int16_t count = 0;
  screenui::select_drive(in.ui, 1, count);
  // Has to be read before the probing starts, because each successful probe changes the current
  // drive.
  st.EntryDrive = current_drive(in);
  st.HighestDrive = 0;
  for (int16_t d = count; d >= 2; --d) {
    if (make_current(in, d)) {
      st.HighestDrive = d;
      break;
    }
  }
  // Clears the marks of an earlier scan; A: and B: are not probed and stay 0.
  st.DriveExists = {};
  if (st.HighestDrive == 0) {
    make_current(in, st.EntryDrive);
    return false;
  }
  for (int16_t d = st.HighestDrive; d >= 2; --d)
    st.DriveExists[static_cast<size_t>(d)] = make_current(in, d) ? 1 : 0;
  make_current(in, st.EntryDrive);
  return true;
}

int16_t drive_label_column(int16_t highest_drive) {
  // The key block is at most five keys of three columns wide. For highest drive 3 (D:) w is 9 and
  // the column 17; from 5 on w is 15 and the column 14. Halves round up: drive 2 gives 18.5, so
  // 19.
  const int w = highest_drive >= 5 ? 15 : 3 * highest_drive;
  return static_cast<int16_t>(std::lround((45 - w) * 0.5 - 1));
}

Step target_drives(Installer& in) {
  InstallerState& st = in.state;
  screenui::SharedCommon& sc = in.ui.common;
  if (!scan_drives(in)) return Step::Finish;
  const int16_t c = drive_label_column(st.HighestDrive);
  // The keys begin 36 columns right of the labels, and drive_letter_field puts the entry field
  // three columns before them: label 17, field 50, keys 53.
  const int16_t start = static_cast<int16_t>(c + 36);

  sc.ClockMode = 1;
  screenui::draw_screen_header(in.ui);
  devices::fill_rect(in.ui.gfx(), 320, 28, 370, 58, 14);
  screenui::draw_stored_picture(in.ui, 232, 28);
  screenui::locate_text(in.ui, 10, c);
  in.ui.console.print_line("LAUFWERK FUER PROGRAMME:");
  screenui::locate_text(in.ui, 11, c);
  in.ui.console.print_line("LAUFWERK FUER DATEN:");
  sc.MK = 1;

  enum class Field { Program, Data, Confirm };
  Field field = Field::Program;
  // Runs until a case returns. The break inside an inner switch only ends the key handling, so a
  // case that leaves `field` unchanged shows the same field again.
  for (;;) {
    switch (field) {
      case Field::Program: {
        std::string letter = st.ProgramDrive;
        switch (drive_letter_field(in, 10, start, letter)) {
          case ExitKeyClass::PgDn:
            field = Field::Confirm;
            break;
          case ExitKeyClass::Up:
            break;
          case ExitKeyClass::Esc:
          case ExitKeyClass::PgUp:
            return Step::ModuleScreen;
          case ExitKeyClass::Down:
            field = Field::Data;
            break;
          case ExitKeyClass::None:
            // An accepted letter goes into the state at once; leaving the screen later with ESC
            // does not take it back.
            st.ProgramDrive = letter;
            field = Field::Data;
            break;
        }
        break;
      }
      case Field::Data: {
        drive_status_box(in);
        std::string letter = st.DataDrive;
        switch (drive_letter_field(in, 11, start, letter)) {
          case ExitKeyClass::PgDn:
          case ExitKeyClass::Down:
            field = Field::Confirm;
            break;
          case ExitKeyClass::Up:
          case ExitKeyClass::PgUp:
            field = Field::Program;
            break;
          case ExitKeyClass::Esc:
            return Step::ModuleScreen;
          case ExitKeyClass::None:
            st.DataDrive = letter;
            // Called a second time so that it runs with the new data letter already stored.
            drive_status_box(in);
            if (sc.MK == 1) {
              sc.MK = 2;
              field = Field::Program;
            } else {
              field = Field::Confirm;
            }
            break;
        }
        break;
      }
      case Field::Confirm:
        prompt_and_wait(in);
        switch (sc.ExitKeyClass) {
          // PgDn, ESC and Enter can share one way out because both letters were stored when their
          // fields accepted them; nothing is left to save or undo here.
          case ExitKeyClass::PgDn:
          case ExitKeyClass::Esc:
          case ExitKeyClass::None:
            return Step::ModuleScreen;
          case ExitKeyClass::Up:
            field = Field::Data;
            break;
          case ExitKeyClass::Down:
            break;
          case ExitKeyClass::PgUp:
            field = Field::Program;
            break;
        }
        break;
    }
  }
}

}  // namespace installer
