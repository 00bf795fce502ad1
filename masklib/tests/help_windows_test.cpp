#include "masklib/help_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "masklib/parameters.h"
#include "masklib/tests/editor_fixture.h"
#include "runtime/help_records.h"

namespace masklib {
namespace {

using runtime::HelpIndexRecord;
using testing::bconf_text;

class HelpWindowTest : public testing::EditorTest {
 protected:
  HelpWindowTest() {
    machine.set_command_log([this](std::string_view line) { log.emplace_back(line); });
    ctx.choices.help_base_name = "STATIK    ";
  }
  // STATIK.NUM with records 1..n (others blank) and STATIK.HLP with text records 1..40,
  // "TEXT r" followed by a run of letters so that a line is wider than small windows.
  void write_help_files(const std::vector<std::pair<int, HelpIndexRecord>>& records,
                        int index_count = 10) {
    std::vector<HelpIndexRecord> index(size_t(index_count) + 1);
    for (const auto& [n, r] : records) index[size_t(n)] = r;
    std::string num;
    for (int n = 1; n <= index_count; ++n) num += runtime::pack_help_index(index[size_t(n)]);
    dir.write("STATIK.NUM", num);
    std::string hlp;
    for (int r = 1; r <= 40; ++r) {
      std::string line = "TEXT " + std::to_string(r) + " ";
      line += std::string(78 - line.size(), char('A' + r % 26));
      hlp += runtime::pack_help_text(line);
    }
    dir.write("STATIK.HLP", hlp);
  }
  static HelpIndexRecord text_record(int first, int last, int column = 0, int row = 0,
                                     int width = 0, int height = 0) {
    HelpIndexRecord r;
    r.first = first;
    r.last = last;
    r.metafile_name = std::string(12, ' ');
    r.column = column;
    r.row = row;
    r.width = width;
    r.height = height;
    return r;
  }
  std::string line_of(const std::string& file, int n) {
    const std::string text = dir.read(file);
    size_t at = 0;
    for (int i = 1; i < n; ++i) at = text.find("\r\n", at) + 2;
    return text.substr(at, text.find("\r\n", at) - at);
  }
  std::vector<std::string> log;
};

TEST_F(HelpWindowTest, HelpFileNamesComeFromTheBaseName) {
  EXPECT_EQ(help_file_name("STATIK    ", ".num"), "STATIK.num    ");
  EXPECT_EQ(help_file_name("STATIK    ", ".hlp"), "STATIK.hlp    ");
  // Ten characters without a blank lose the tenth to the point.
  EXPECT_EQ(help_file_name("ABCDEFGHIJ", ".num"), "ABCDEFGHI.num ");
}

TEST_F(HelpWindowTest, APositiveNumberDrawsItsRecordsInTheBottomWindow) {
  write_help_files({{7, text_record(31, 35, 10, 3, 20, 5)}});
  ctx.request.help_number = {7, 0};
  show_field_help(ctx, 1);
  for (int row = 19; row <= 23; ++row) {
    const std::string expect = "TEXT " + std::to_string(31 + row - 19) + " ";
    EXPECT_EQ(cells(row, 2, 1 + int(expect.size())), expect) << row;
    // The last column's right edge lies under the frame.
    EXPECT_EQ(cells(row, 78, 78), std::string(1, char('A' + (31 + row - 19) % 26))) << row;
  }
  EXPECT_EQ(cells(18, 2, 9), std::string(8, ' '));
  EXPECT_EQ(cells(3, 10, 16), std::string(7, ' '));  // not the stored window
  snapshot("help_bottom_window");
}

TEST_F(HelpWindowTest, ANegativeNumberUsesTheStoredWindowAndCutsLinesToItsWidth) {
  write_help_files({{7, text_record(31, 32, 10, 3, 12, 2)}});
  ctx.request.help_number = {-7, 0};
  show_field_help(ctx, 1);
  EXPECT_EQ(cells(3, 10, 20), "TEXT 31 FFF");
  EXPECT_EQ(cells(4, 10, 20), "TEXT 32 GGG");
  EXPECT_EQ(cells(3, 22, 30), std::string(9, ' '));  // nothing past the window
  EXPECT_EQ(cells(5, 10, 21), std::string(12, ' '));
  snapshot("help_stored_window");
}

// A help text of 30 lines in the bottom window keeps its first 23, on rows 1-23.
TEST_F(HelpWindowTest, ALongTextInTheBottomWindowKeepsItsFirstLines) {
  write_help_files({{2, text_record(5, 34)}});
  ctx.request.help_number = {2, 0};
  show_field_help(ctx, 1);
  EXPECT_EQ(cells(1, 2, 8), "TEXT 5 ");
  EXPECT_EQ(cells(23, 2, 9), "TEXT 27 ");
  EXPECT_TRUE(waiting_screen.empty());  // no message
}

// A negative picture number shows no picture: no viewer, BCONF as it was.
TEST_F(HelpWindowTest, ANegativePictureNumberShowsNothing) {
  dir.write("BCONF", bconf_text());
  HelpIndexRecord picture = text_record(0, 0, 10, 5, 40, 16);
  picture.metafile_name = "BILD4.PLT   ";
  write_help_files({{4, picture}});
  const std::vector<std::string> before = text();
  ctx.request.help_number = {0, -4};
  show_field_help(ctx, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(dir.read("BCONF"), bconf_text());
  EXPECT_EQ(text(), before);
}

TEST_F(HelpWindowTest, MissingFilesAndBadRecordsShowTheirMessage) {
  struct Case {
    const char* what;
    int32_t help_number;
    bool write_files, remove_text;
    std::string message;
  };
  const std::string a = "HILFEFILE \"STATIK.num    \" NICHT VORHANDEN";
  const Case cases[] = {
      {"no index file", 3, false, false, a},
      {"no text file", 3, true, true, "HILFEFILE \"STATIK.hlp    \" NICHT VORHANDEN"},
      {"past the index", 123, true, false, "HILFENR. 123 FALSCH BZW. NICHT BESCHRIEBEN"},
      {"wide number", 1000, true, false, "HILFENR. *** FALSCH BZW. NICHT BESCHRIEBEN"},
      {"blank record", 5, true, false, "HILFENR.   5 FALSCH BZW. NICHT BESCHRIEBEN"},
      {"index past the text file", 4, true, false,
       "HILFENR.   4 FALSCH BZW. NICHT BESCHRIEBEN"},
      {"garbage in the index", 6, true, false, "HILFENR.   6 FALSCH BZW. NICHT BESCHRIEBEN"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir.path() / "STATIK.NUM");
    std::filesystem::remove(dir.path() / "STATIK.HLP");
    if (c.write_files) {
      write_help_files({{3, text_record(1, 2)}, {4, text_record(39, 41)}});
      std::string num = dir.read("STATIK.NUM");
      num.replace(5 * 28, 4, "  x1");  // record 6: a first record that is no number
      dir.write("STATIK.NUM", num);
    }
    if (c.remove_text) std::filesystem::remove(dir.path() / "STATIK.HLP");
    beeps = 0;
    steps.clear();
    waiting_screen.clear();
    machine.set_input_ended(false);
    keys({});
    ctx.request.help_number = {c.help_number, 0};
    show_field_help(ctx, 1);
    ASSERT_FALSE(waiting_screen.empty()) << c.what;
    // The screen reader does not tell asterisks; the other characters must match.
    std::string shown = waiting_screen[11].substr(18, 42), want = c.message;
    if (want.find('*') != std::string::npos) shown.replace(9, 3, "***");
    EXPECT_EQ(shown, want) << c.what;
    EXPECT_EQ(beeps, 3) << c.what;
  }
}

TEST_F(HelpWindowTest, APictureSetsLineFiveStartsTheViewerAndTheScreenComesBack) {
  dir.write("BCONF", bconf_text());
  int32_t status = 0;
  read_text_lines(ctx, status, 5);
  set_param(ctx, 12, 77);  // a change the program has not written: it stays in the table only
  HelpIndexRecord picture = text_record(0, 0, 10, 5, 40, 16);
  picture.metafile_name = "BILD4.PLT   ";
  write_help_files({{4, picture}});
  ctx.screen.colour[15] = 3;
  const std::vector<std::string> before = text();
  const std::string old_bconf = dir.read("BCONF");

  ctx.request.help_number = {0, 4};
  keys({testing::kEnter});
  show_field_help(ctx, 0);

  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "PELVO BILD4.PLT 03");
  EXPECT_EQ(line_of("BCONF", 5), "10 20 49 5 10 11");
  std::string expected = old_bconf;
  expected.replace(expected.find("3 4 5 6 10 11"), 13, "10 20 49 5 10 11");
  expected += " \r\n \r\n \r\n";  // the parameter file's writer keeps at least 35 lines
  EXPECT_EQ(dir.read("BCONF"), expected);
  const int32_t want[] = {10, 20, 49, 5, 10, 11};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(ctx.params.value[6 + k], want[k]) << k;
  EXPECT_EQ(ctx.params.value[12], 77);
  EXPECT_EQ(ctx.params.line[5].substr(0, 16), "10 20 49 5 10 11");
  EXPECT_EQ(text(), before);
  snapshot("help_picture_restored");
}

TEST_F(HelpWindowTest, AShortLineFiveGetsZerosForItsMissingNumbers) {
  EXPECT_EQ(picture_window_line("7 8", 10, 5, 40, 16), "10 20 49 5 0 0");
  EXPECT_EQ(picture_window_line("1 2 3 4 5", 1, 1, 80, 24), "1 24 80 1 5 0");
  EXPECT_EQ(picture_window_line("1 2 3 4 x5 66 77", 1, 1, 2, 2), "1 2 2 1 0 66");
}

TEST_F(HelpWindowTest, TextAndPictureTogetherKeepTheTextWindowFrame) {
  dir.write("BCONF", bconf_text());
  HelpIndexRecord picture = text_record(0, 0, 30, 2, 20, 6);
  picture.metafile_name = "P.PLT";
  write_help_files({{2, text_record(1, 1)}, {3, picture}});
  ctx.request.help_number = {2, 3};
  show_field_help(ctx, 1);
  EXPECT_EQ(cells(23, 2, 8), "TEXT 1 ");
  // No filled window of its own for the picture: its area stays as it was.
  EXPECT_EQ(pixel(8 * 35, 14 * 3 + 7), 0);
  EXPECT_EQ(line_of("BCONF", 5), "30 7 49 2 10 11");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, 12), "PELVO P.PLT ");
}

}  // namespace
}  // namespace masklib
