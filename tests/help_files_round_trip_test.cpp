// Help files written with the menu programs' help and metafile window editor, then shown by the
// mask library's field help: the two subsystems agree on the files' records and names, a text
// entry and a picture window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "masklib/help_windows.h"
#include "masklib/parameters.h"
#include "masklib/tests/mask_fixture.h"
#include "platform/host/bios_keys.h"
#include "screenui/help_editor.h"
#include "screenui/program_context.h"
#include "screenui/tests/program_fixture.h"
#include "tests/support/idle_steps.h"

namespace {

const platform::io::Key kEnter{0x1C, 0x0D};

class HelpFilesRoundTripTest : public masklib::testing::MaskTest, public testsupport::IdleSteps {
 public:
  HelpFilesRoundTripTest() : IdleSteps(machine), menu(machine) {
    standard_screen();
    // The menu program's colours and pointer limits.
    const int16_t colours[20] = {0, 0, 7, 1, 3, 5, 6, 0, 7, 8, 15, 15, 15, 1, 14, 2, 3, 0, 15, 4};
    for (int k = 1; k <= 19; ++k) menu.common.ColourTable[size_t(k)] = colours[k];
    menu.common.pointer.PtrXMax = 639;
    menu.common.pointer.PtrYMax = 349;
    menu.common.pointer.TextRows = 25;
    menu.common.InputSource = 1;
    machine.set_command_log([this](std::string_view line) { log.emplace_back(line); });
  }
  void edit(int16_t help, int16_t meta) {
    machine.set_input_ended(false);
    menu.common.request.HelpFile = "STATIK";
    menu.common.HelpNumber = help;
    menu.common.MetafileNumber = meta;
    menu.common.MK = 2;
    screenui::help_window_editor(menu);
  }
  std::string bconf_line5() {
    const std::string b = dir.read("BCONF");
    size_t at = 0;
    for (int i = 1; i < 5; ++i) at = b.find("\r\n", at) + 2;
    return b.substr(at, b.find("\r\n", at) - at);
  }

  screenui::ProgramContext menu;
  std::vector<std::string> log;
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
  edit(3, 0);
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

TEST_F(HelpFilesRoundTripTest, APictureWindowPickedInTheEditorIsTheViewersWindow) {
  // Metafile number 4: the name typed, the window's corners picked with the pointer.
  screenui::testing::use_launcher_mouse(machine, menu.common.pointer);
  key(kEnter, 5);
  type("BILD4.PLT");
  key(kEnter);  // pause
  click(10, 5);
  click(49, 20);
  key(kEnter, 4);
  key(kEnter);
  key(kEnter, 2);
  edit(0, 4);
  ASSERT_TRUE(log.empty());

  // The mask library's help starts the display program with the name, the window in BCONF
  // line 5: columns 10 to 49, rows 5 to 20, as picked.
  dir.write("BCONF", masklib::testing::bconf_text());
  int32_t status = 0;
  masklib::read_text_lines(ctx, status, 5);
  ctx.screen.colour[15] = 3;
  ctx.choices.help_base_name = "STATIK    ";
  ctx.request.help_number = {0, 4};
  key(kEnter);
  machine.set_input_ended(false);
  masklib::show_field_help(ctx, 0);
  EXPECT_EQ(log, std::vector<std::string>{"PELVO BILD4.PLT 03"});
  EXPECT_EQ(bconf_line5(), "10 20 49 5 10 11");
}

}  // namespace
