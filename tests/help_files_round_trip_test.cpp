// Help files written with the menu programs' help and metafile window editor, then shown by the
// mask library's field help: the two subsystems agree on the files' records and names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "masklib/help_windows.h"
#include "masklib/tests/mask_fixture.h"
#include "platform/host/bios_keys.h"
#include "screenui/help_editor.h"
#include "screenui/program_context.h"

namespace {

const platform::io::Key kEnter{0x1C, 0x0D};

class HelpFilesRoundTripTest : public masklib::testing::MaskTest {
 public:
  HelpFilesRoundTripTest() : menu(machine) {
    standard_screen();
    // The menu program's colours and pointer limits.
    const int16_t colours[20] = {0, 0, 7, 1, 3, 5, 6, 0, 7, 8, 15, 15, 15, 1, 14, 2, 3, 0, 15, 4};
    for (int k = 1; k <= 19; ++k) menu.common.ColourTable[size_t(k)] = colours[k];
    menu.common.pointer.PtrXMax = 639;
    menu.common.pointer.PtrYMax = 349;
    menu.common.pointer.TextRows = 25;
    menu.common.InputSource = 1;
    // One key each time a program waits; then the input ends.
    machine.set_idle_handler([this] {
      machine.clock().advance_ticks(1);
      if (keys.empty()) {
        machine.set_input_ended(true);
        return;
      }
      machine.keyboard().push(keys.front());
      keys.erase(keys.begin());
    });
  }
  void key(const platform::io::Key& k, int times = 1) { keys.insert(keys.end(), size_t(times), k); }
  void type(const std::string& text) {
    for (char c : text) keys.push_back(platform::host::key_for_char(uint8_t(c)));
    keys.push_back(kEnter);
  }

  screenui::ProgramContext menu;
  std::vector<platform::io::Key> keys;
};

TEST_F(HelpFilesRoundTripTest, AnEntryWrittenByTheEditorIsShownByTheFieldHelp) {
  // Help number 3 of base STATIK in the bottom window: two lines typed into records 1 and 2.
  key(kEnter, 4);  // name, help number, free flag and metafile number as given
  key(kEnter);     // pause
  type("2");       // two lines
  key(kEnter);
  key(kEnter, 2);  // records 1 and 2
  key(kEnter);
  type("Erste Zeile");
  type("Zweite");
  key(kEnter, 3);
  machine.set_input_ended(false);
  menu.common.request.HelpFile = "STATIK";
  menu.common.HelpNumber = 3;
  menu.common.MetafileNumber = 0;
  menu.common.MK = 2;
  screenui::help_window_editor(menu);
  ASSERT_TRUE(dir.exists("STATIK.NUM"));
  ASSERT_TRUE(dir.exists("STATIK.HLP"));

  // The mask library's help reads STATIK.num / STATIK.hlp: the bottom window ends on row 23.
  for (uint16_t at = 0; at < 80 * 350; ++at) machine.vga().put_pixels(at, 0xFF, 0, false);
  ctx.choices.help_base_name = "STATIK    ";
  ctx.request.help_number = {3, 0};
  masklib::show_field_help(ctx, 1);
  EXPECT_EQ(cells(22, 2, 12), "Erste Zeile");
  EXPECT_EQ(cells(23, 2, 7), "Zweite");
  EXPECT_EQ(cells(21, 2, 12), std::string(11, ' '));
  snapshot("help_files_round_trip");

  // Its stored window (rows 23 and 24, full width) with the negative number.
  for (uint16_t at = 0; at < 80 * 350; ++at) machine.vga().put_pixels(at, 0xFF, 0, false);
  ctx.request.help_number = {-3, 0};
  masklib::show_field_help(ctx, 1);
  EXPECT_EQ(cells(23, 2, 12), "Erste Zeile");
  EXPECT_EQ(cells(24, 2, 7), "Zweite");
}

}  // namespace
