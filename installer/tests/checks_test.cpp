/*
 * Runs the memory check, the drive scan, the target drive dialog, the message boxes and the
 * progress text on a simulated machine. Each interactive test queues its keys first, calls the
 * function under test, and then reads the screen, the installer state, the printed file or the
 * tones. Jumps out of a step arrive as the exceptions ToFinish and ToModuleScreen, so catching one
 * is how a test sees where control would go next.
 */
#include "installer/checks.h"

#include <gtest/gtest.h>

#include <string>

#include "installer/boxes.h"
#include "installer/drives.h"
#include "installer/steps.h"
#include "installer/tests/installer_fixture.h"
#include "runtime/errors.h"

namespace installer {
namespace {

using testing::InstallerTest;

// The text in shown is compared only when warned is true, so the rows without a warning leave it
// empty.
struct MemoryCase {
  uint32_t free_bytes;
  bool warned;
  const char* shown;
};

// The free memory has to go through the base constructor, because the machine is built there and
// takes the value from its configuration. GetParam() is static in googletest, so it can already be
// used in that initialiser.
class MemoryCheckTest : public InstallerTest, public ::testing::WithParamInterface<MemoryCase> {
 public:
  MemoryCheckTest() : InstallerTest(GetParam().free_bytes) {
    // The fixture only registers the probe under its name. The check also needs a QUENSAL.EXE on
    // D:, the current drive, to start it.
    dir.write("d/QUENSAL.EXE", "KORVINE-PC PROGRAM QUENSAL\r\n");
  }
};

TEST_P(MemoryCheckTest, WarnsBelow540KbAndEndsThroughTheFinish) {
  // This Enter answers the warning box. In the cases without a warning it is left unread.
  keys("key Enter\n");
  bool finished = false;
  try {
    check_memory(*in);
  } catch (const ToFinish&) {
    finished = true;
  }
  EXPECT_EQ(finished, GetParam().warned);
  const std::string text = screen();
  EXPECT_EQ(text.find("A C H T U N G !") != std::string::npos, GetParam().warned) << text;
  if (GetParam().warned) {
    EXPECT_NE(text.find("Arbeitsspeicher vorhanden !"), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().shown), std::string::npos) << text;
    // Both figures are right-aligned in nine characters. The amount found is the free bytes
    // divided by 1024 plus about 303.9: 241,000 bytes are 235.35 KB, which gives 539.27 and is
    // shown as 539.3.
    EXPECT_NE(text.find("    540.0 KBytes"), std::string::npos) << text;
  }
}

// 241,766 bytes give 540.02 KB; 241,000 give 539.27 KB.
INSTANTIATE_TEST_SUITE_P(Around540Kb, MemoryCheckTest,
                         ::testing::Values(MemoryCase{241766, false, ""},
                                           MemoryCase{241000, true, "    539.3 KBytes"},
                                           MemoryCase{0, true, "    303.9 KBytes"},
                                           MemoryCase{600000, false, ""}),
                         [](const auto& info) {
                           return "Free" + std::to_string(info.param.free_bytes) + "Bytes";
                         });

TEST_F(InstallerTest, MissingMemoryReportIsARunTimeError) {
  // No probe on the medium and no old report: opening C:\MEMTEST.TMP fails.
  try {
    check_memory(*in);
    // Reached only when check_memory returns normally. Without it the test would pass although no
    // error was raised.
    FAIL() << "no error";
  } catch (const runtime::RuntimeError& e) {
    EXPECT_EQ(e.number(), runtime::kFileNotFound);
  }
}

// Drives are numbered from A: = 0, so C: is 2, D: is 3 and F: is 5. Mapping F: but not E: makes
// index 4 the gap, and the scan has to go on past it to find F:.
TEST_F(InstallerTest, DriveScanFindsTheHighestDriveAndTheGaps) {
  dir.mkdir("f");
  machine.dos().map_drive('F', dir.path() / "f");
  ASSERT_TRUE(scan_drives(*in));
  EXPECT_EQ(in->state.HighestDrive, 5);
  EXPECT_EQ(in->state.EntryDrive, 3);
  EXPECT_EQ(in->state.DriveExists[2], 1);
  EXPECT_EQ(in->state.DriveExists[3], 1);
  EXPECT_EQ(in->state.DriveExists[4], 0);
  EXPECT_EQ(in->state.DriveExists[5], 1);
  EXPECT_EQ(machine.dos().current_drive(), 3);  // the entry drive again
}

// The argument is the number of the highest drive, 2 for C:. The column moves left as drives are
// added and is the same for 5 and 9.
TEST(DriveLabelColumn, NarrowsWithFewDrives) {
  EXPECT_EQ(drive_label_column(2), 19);  // C: only: w = 6
  EXPECT_EQ(drive_label_column(3), 17);
  EXPECT_EQ(drive_label_column(5), 14);
  EXPECT_EQ(drive_label_column(9), 14);
}

TEST_F(InstallerTest, TargetDrivesTakesExistingDrivesOnly) {
  dir.mkdir("f");
  machine.dos().map_drive('F', dir.path() / "f");
  in->state.ProgramDrive = "C";
  in->state.DataDrive = "C";
  // Program drive: a lower-case d (the entry drive, refused in the input pass), then e (no such
  // drive), g (beyond F:) and finally c. Data drive: f.
  keys(
      "type d\nkey Enter\ntype e\nkey Enter\ntype g\nkey Enter\ntype f\nkey Enter\n"
      "type f\nkey Enter\nkey Enter\n");
  // Counts the tones of the refused entries. The bound of three stands for d, e and g, and more
  // tones are accepted.
  std::vector<double> tones;
  machine.speaker().set_sink([&](const platform::io::Tone& t) { tones.push_back(t.frequency); });
  EXPECT_EQ(target_drives(*in), Step::ModuleScreen);
  EXPECT_EQ(in->state.ProgramDrive, "F");
  EXPECT_EQ(in->state.DataDrive, "F");
  EXPECT_GE(tones.size(), 3u);
  const std::string text = screen();
  EXPECT_NE(text.find("LAUFWERK FUER PROGRAMME:"), std::string::npos) << text;
  // The screen text keeps the DOS character codes, so the u umlaut is compared as byte 0x81.
  EXPECT_NE(text.find("Programme F:  Ziellaufwerk f\x81r Daten F: "), std::string::npos) << text;
}

TEST_F(InstallerTest, ErrorBoxKeys) {
  struct Case {
    const char* key;
    bool to_module_screen;
  };
  // PgDn is the continue key: the field engine reports it like Enter.
  for (const Case& c :
       {Case{"Enter", false}, Case{"PgDn", false}, Case{"Esc", true}, Case{"PgUp", true}}) {
    in->ui.common.request.GeneralText = " FEHLER 53 IN ZEILE 0 ";
    // Each call of keys() replaces the runner, so a round cannot use up keys left over from the
    // one before.
    keys(std::string("key ") + c.key + "\n");
    bool jumped = false;
    try {
      error_box(*in);
    } catch (const ToModuleScreen&) {
      jumped = true;
    }
    EXPECT_EQ(jumped, c.to_module_screen) << c.key;
    EXPECT_NE(screen().find(" FEHLER 53 IN ZEILE 0 "), std::string::npos) << c.key;
  }
}

// PgUp returns normally here, whereas in error_box it jumps to the module screen like Esc.
TEST_F(InstallerTest, WarningBoxLeavesOnlyWithEsc) {
  for (const char* key : {"Enter", "PgUp"}) {
    in->ui.common.request.GeneralText = " D:\\KORVINE\\DISK1\\HD nicht gefunden ";
    keys(std::string("key ") + key + "\n");
    EXPECT_NO_THROW(warning_box(*in)) << key;
  }
  keys("key Esc\n");
  EXPECT_THROW(warning_box(*in), ToModuleScreen);
}

TEST_F(InstallerTest, ProgressTextFollowsTheTraceLevel) {
  const auto printed = dir.path() / "printer.out";
  ASSERT_TRUE(machine.printer().set_output(printed));
  // Level 0 shows nothing, level 2 prints without waiting (no keys are given).
  in->state.TraceLevel = 0;
  progress_text(*in, " CD/MD \\KORVINE ");
  in->state.TraceLevel = 2;
  progress_text(*in, " CD/MD \\KORVINE ");
  progress_text(*in, " SHELL DIR ");
  // The redirection is taken off before the file is read back, so the comparison comes after all
  // printing to it.
  machine.printer().set_output({});
  // Three calls were made but two lines are expected: the call at level 0 leaves no trace. Every
  // printed text ends with CR LF.
  EXPECT_EQ(dir.read("printer.out"), " CD/MD \\KORVINE \r\n SHELL DIR \r\n");
  EXPECT_EQ(screen().find("CD/MD"), std::string::npos);
  // Any other level shows the text centred in row 15 and waits; ESC goes to the module screen.
  in->state.TraceLevel = 1;
  keys("key Enter\n");
  progress_text(*in, " COPY A B ");
  EXPECT_NE(screen().find(" COPY A B "), std::string::npos);
  keys("key Esc\n");
  EXPECT_THROW(progress_text(*in, " COPY A B "), ToModuleScreen);
}

// A text of 58 characters leaves 22 of the 80 columns free. Half of that is 11, and the column is
// one less.
TEST(CentredColumn, DriveStatusTextSitsAtColumnTen) {
  EXPECT_EQ(centred_column(58), 10);
}

}  // namespace
}  // namespace installer
