#include "screenui/mask_sections.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/errors.h"
#include "screenui/tests/program_fixture.h"
#include "tests/support/fixture.h"

namespace screenui {
namespace {

// Sections of every kind, and the traps around them: a "#" with a trailing blank, a number line
// after "#" that is not the wanted one, and a second section 1 that must never be used.
constexpr const char* kMaskFile =
    "#\r\n"
    "1\r\n"
    "1\r\n"
    "3,5,2\r\n"
    "ERSTER TEXT\r\n"
    "4 10\r\n"
    "ZWEITER TEXT\r\n"
    "# \r\n"
    "2\r\n"
    "1\r\n"
    "20,1,1\r\n"
    "FALSCHER ABSCHNITT\r\n"
    "#\r\n"
    "2.4\r\n"
    "2\r\n"
    "8,20,2\r\n"
    "FELD EINS\r\n"
    "10,20\r\n"
    "FELD NUMMER ZWEI\r\n"
    "#\r\n"
    "3\r\n"
    "0\r\n"
    "2\r\n"
    "1.5\r\n"
    "EINS\r\n"
    "2.25\r\n"
    "Zwei Texte\r\n"
    "#\r\n"
    "4\r\n"
    "3\r\n"
    "3\r\n"
    "10, 20.5, 30\r\n"
    "#\r\n"
    "5\r\n"
    "4\r\n"
    "15,30,2\r\n"
    " MELDUNG \r\n"
    " zweite\r\n"
    "#\r\n"
    "6\r\n"
    "1\r\n"
    "18,40,0\r\n"
    "NULL TEXTE\r\n"
    "#\r\n"
    "7\r\n"
    "5\r\n"
    "18,1,1\r\n"
    "NICHT GEZEIGT\r\n"
    "#\r\n"
    "8\r\n"
    "3\r\n"
    "25\r\n"
    "#\r\n"
    "1\r\n"
    "1\r\n"
    "1,1,1\r\n"
    "ZWEITER ABSCHNITT 1\r\n";

class MaskSectionTest : public testing::ProgramTest {
 protected:
  MaskSectionTest() {
    EXPECT_TRUE(machine.dos().map_drive('C', c.path()).ok());
    machine.dos().select_drive(2);
    c.write("KORVINE/SETUP/DUROV.MSK", kMaskFile);
  }
  int error_of(int16_t section, const std::string& file = "\\KORVINE\\SETUP\\DUROV.MSK") {
    try {
      read_mask_section(ctx, file, section);
    } catch (const runtime::RuntimeError& e) {
      return e.number();
    }
    return 0;
  }
  testsupport::TempDir c;
};

TEST_F(MaskSectionTest, EveryKindShowsOrFillsWhatItsSectionHolds) {
  for (int16_t section : {1, 2}) EXPECT_EQ(error_of(section), 0) << section;
  EXPECT_EQ(ctx.common.message.MsgWidth, 18) << "the width of the last framed field";
  for (int16_t section : {3, 4, 5, 6, 7}) EXPECT_EQ(error_of(section), 0) << section;
  EXPECT_FALSE(ctx.files.is_open(kMaskSectionFileNumber));

  // Kind 1: printed at their cells; n = 0 still prints one text. The second section 1, the
  // section behind "# " and kind 5 show nothing.
  EXPECT_EQ(cells(3, 5, 15), "ERSTER TEXT");
  EXPECT_EQ(cells(4, 10, 21), "ZWEITER TEXT");
  EXPECT_EQ(cells(18, 40, 49), "NULL TEXTE");
  for (const char* absent : {"FALSCHER", "ZWEITER ABSCHNITT", "NICHT GEZEIGT"})
    EXPECT_FALSE(platform::host::screen_contains(text(), absent)) << absent;

  // Kind 2: framed fields (section line "2.4" rounds to 2), the text one column in; the field's
  EXPECT_EQ(cells(8, 21, 29), "FELD EINS");
  EXPECT_EQ(cells(10, 21, 36), "FELD NUMMER ZWEI");
  // Field at column 20, row 8, width 11: x 152..241, y 98..113, filled in entry 18 with a raised
  // frame whose outline (entry 2) is combined by exclusive or.
  EXPECT_EQ(pixel(200, 110), kColours[18]);
  EXPECT_EQ(pixel(200, 98), kColours[18] ^ kColours[2]);
  EXPECT_EQ(pixel(153, 105), kColours[18] ^ kColours[10]);  // light edge
  EXPECT_EQ(pixel(240, 105), kColours[18] ^ kColours[9]);   // dark edge

  // Kinds 0 and 3: the tables; the entries not named keep their values.
  const SharedCommon& sc = ctx.common;
  EXPECT_FLOAT_EQ(sc.MaskValues[1], 1.5f);
  EXPECT_EQ(sc.MaskTexts[1], "EINS");
  EXPECT_FLOAT_EQ(sc.MaskValues[2], 2.25f);
  EXPECT_EQ(sc.MaskTexts[2], "Zwei Texte");
  EXPECT_FLOAT_EQ(sc.MaskNumbers[2], 20.5f);
  EXPECT_FLOAT_EQ(sc.MaskNumbers[3], 30.0f);

  // Kind 4: the message window, its width from line 1.
  const MessageWindow& w = sc.message;
  EXPECT_EQ(w.MsgLeft, 30);
  EXPECT_EQ(w.MsgTop, 15);
  EXPECT_EQ(w.MsgLines, 2);
  EXPECT_EQ(w.MsgWidth, 11);
  EXPECT_EQ(w.MsgText[2], " zweite");
  EXPECT_EQ(cells(15, 31, 40), " MELDUNG  ");
  EXPECT_EQ(cells(16, 32, 37), "zweite");
  snapshot("mask_section");
}

TEST_F(MaskSectionTest, TablesKeepEntriesTheSectionDoesNotName) {
  ctx.common.MaskNumbers[4] = 99.0f;
  ctx.common.MaskTexts[3] = "bleibt";
  ASSERT_EQ(error_of(4), 0);
  ASSERT_EQ(error_of(3), 0);
  EXPECT_FLOAT_EQ(ctx.common.MaskNumbers[1], 10.0f);
  EXPECT_FLOAT_EQ(ctx.common.MaskNumbers[4], 99.0f);
  EXPECT_EQ(ctx.common.MaskTexts[3], "bleibt");
}

TEST_F(MaskSectionTest, FailuresAreRunTimeErrorsAndLeaveTheFileClosed) {
  struct Case {
    int16_t section;
    std::string file;
    int error;
  };
  const Case cases[] = {
      {42, "\\KORVINE\\SETUP\\DUROV.MSK", runtime::kInputPastEnd},  // no such section
      {1, "\\KORVINE\\SETUP\\FEHLT.MSK", runtime::kFileNotFound},
      {0, "\\KORVINE\\SETUP\\FEHLT.MSK", runtime::kFileNotFound},  // opened before section 0
      {1, "\\NIRGENDS\\DUROV.MSK", runtime::kPathNotFound},
      {8, "\\KORVINE\\SETUP\\DUROV.MSK", 9},  // 25 entries: beyond the table
      {0, "\\KORVINE\\SETUP\\DUROV.MSK", 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(error_of(k.section, k.file), k.error) << k.section << " " << k.file;
    EXPECT_FALSE(ctx.files.is_open(kMaskSectionFileNumber));
  }
  // A file ending right after "#" is a missing section, not a crash.
  c.write("KURZ.MSK", "#\r\n");
  EXPECT_EQ(error_of(1, "KURZ.MSK"), runtime::kInputPastEnd);
  // The caller's own file 29 is not touched: the open fails with "file already open".
  ctx.files.open(kMaskSectionFileNumber, "KURZ.MSK", runtime::FileMode::Input);
  EXPECT_EQ(error_of(1), runtime::kFileAlreadyOpen);
  EXPECT_TRUE(ctx.files.is_open(kMaskSectionFileNumber));
}

}  // namespace
}  // namespace screenui
