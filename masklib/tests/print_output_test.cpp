/*
 * Drives paged output through numbered controls and single text lines, and compares what arrives
 * at the printer, the list file or the screen. The page layout and the line count live in the
 * environment values, so each test sets those first, then the destination and the header texts,
 * and only then starts the page with control 1. Control 2 ends a page early. The result of the
 * latest call is kept, because that is how a caller learns that a line fitted, filled the page or
 * was escaped.
 */
#include "masklib/print_output.h"

#include <gtest/gtest.h>

#include <string>

#include "masklib/tests/mask_fixture.h"

namespace masklib {
namespace {

using testing::MaskTest;

std::string L(const std::string& s) { return s + "\r\n"; }
std::string sp(int n) { return std::string(size_t(n), ' '); }
std::string dash(int n) { return std::string(size_t(n), '-'); }

class PrintTest : public MaskTest {
 protected:
  // The unit numbers matter to the list file test, which opens unit 8 itself. A body line is
  // shifted by the header margin less the own margin: once a header has raised the 3 to 7, that is
  // 7 - 1 = 6 blanks.
  void SetUp() override {
    standard_screen();
    ASSERT_TRUE(machine.printer().set_output(dir.path() / "printer.out"));
    EnvironmentValues& e = ctx.env;
    e[kScreenUnit] = 6;
    e[kPrinterUnit] = 7;
    e[kListFileUnit] = 8;
    e[kPageLength] = 20;
    e[kTopMargin] = 2;
    e[kHeaderMargin] = 3;  // forced up to 7 when a header is built
    e[kOwnMargin] = 1;
    e[kLongestLine] = 80;
    e[kPageNumbering] = 2;
    e[kFirstPageNumber] = 5;
  }
  // The value is copied into a variable so that the caller can pass a plain number. A control
  // without a text still sends one blank, of length 1.
  void control(int32_t mode, int32_t value, const std::string& text = " ") {
    int32_t v = value, result = 0;
    print_page(ctx, mode, v, result, int32_t(text.size()), text);
    last = result;
  }
  void line(const std::string& text) { print_line(ctx, last, int32_t(text.size()), text); }
  // Call this once, at the end: later output goes to the other file.
  std::string printed() {
    machine.printer().set_output(dir.path() / "other.out");  // flushes and closes
    return dir.read("printer.out");
  }
  void texts() {
    control(19, 0, "PROJEKT X");
    control(22, 0, "POSITION 1");
    control(18, 0, "POS-7");
    control(20, 0, "TESTPROGRAMM");
    control(21, 0, "4.10a");
  }
  // The captured line is not body text. It becomes the last line of the header and is repeated on
  // every page, which costs each page one body line.
  void captured_header_line() {
    control(6, -3);  // nothing printed while the line is captured
    control(13, 0);
    line("SPALTE A   SPALTE B");
    control(14, 0);
    control(6, -2);
  }
  int32_t last = 0;
};

TEST_F(PrintTest, TwoPrinterPagesWithHeadersCountedLinesAndFormFeeds) {
  ctx.env[kFormFeed] = 1;
  control(11, 0);  // the printer
  control(12, 0);  // direct output
  control(12, 5);  // header and footer on
  texts();
  captured_header_line();
  control(1, 0);
  EXPECT_EQ(last, kNewPageWithHeader);
  int32_t codes[11] = {};
  for (int i = 1; i <= 10; ++i) {
    line("ZEILE " + std::to_string(i));
    codes[i] = last;
  }
  // The sixth line still belongs to page 5. Its code reports that the page was closed behind it
  // and the next header is already out.
  EXPECT_EQ(codes[5], kLineFitted);
  EXPECT_EQ(codes[6], kNewPageWithHeader);
  control(2, 0);
  EXPECT_EQ(last, kPageEnded);

  // Only the top rule starts at the left edge; the lower one is indented by 6 and is 73 long, so
  // both end at column 79.
  auto header = [](int page) {
    return L(dash(79)) + L(sp(6) + "TESTPROGRAMM" + sp(39) + "VERSION: 4.10a") +
           L(sp(6) + "PROJEKT: PROJEKT X" + sp(33) + "SEITE:" + sp(10) + "   " +
             std::to_string(page)) +
           L(sp(15) + "POSITION 1" + sp(32) + "POS:" + sp(11) + "POS-7") +
           L(sp(6) + dash(73)) + L("") + L("SPALTE A   SPALTE B");
  };
  std::string expected = header(5);
  for (int i = 1; i <= 6; ++i) expected += L(sp(6) + "ZEILE " + std::to_string(i));
  expected += L("") + L(sp(6) + dash(73)) + "\f";
  expected += header(6);
  for (int i = 7; i <= 10; ++i) expected += L(sp(6) + "ZEILE " + std::to_string(i));
  // Ended early: filled up to the footer, whose rule is one character shorter.
  expected += L("") + L("") + L("") + L(sp(6) + dash(72)) + "\f";
  EXPECT_EQ(printed(), expected);
}

TEST_F(PrintTest, WithoutFormFeedsAPageEndsWithTheTopMarginsBlankLines) {
  ctx.env[kPageLength] = 14;  // 14 - 2 - 8 - 2 = 2: one line a page
  control(11, 0);
  control(12, 0);
  control(12, 5);
  texts();
  control(1, 0);
  line("EINS");
  const std::string out = printed();
  // The three blank lines behind the rule take the place of the form feed.
  const std::string tail = L(sp(6) + "EINS") + L("") + L(sp(6) + dash(73)) + L("") + L("") + L("");
  ASSERT_GE(out.size(), tail.size());
  EXPECT_NE(out.find(tail), std::string::npos) << out;
  EXPECT_EQ(out.find('\f'), std::string::npos);
}

TEST_F(PrintTest, MarginsAndFirstPageNumberFollowTheirControls) {
  // One control serves several settings, told apart by the size of the value: 105 sets the header
  // margin to 5, 1090 sets the longest line to 90.
  control(28, 105);  // header margin 5, forced up to 7 by the next header
  EXPECT_EQ(ctx.env[kHeaderMargin], 5);
  page_header_lines(ctx);
  EXPECT_EQ(ctx.env[kHeaderMargin], 7);
  ctx.env[kHeaderMargin] = 20;
  // Margin 12 means 11 blanks before the rule, so its first dash has index 11.
  EXPECT_EQ(page_header_lines(ctx)[4].find('-'), 11u);  // 20 is used as 12
  control(28, -2);
  EXPECT_EQ(last, 12);
  control(28, 1090);
  EXPECT_EQ(ctx.env[kLongestLine], 90);
  control(17, -1);
  EXPECT_EQ(last, 0);
}

TEST_F(PrintTest, TheListFileGetsControlRecordsAndLinesOnly) {
  runtime::UnitOpen how{"C:\\LISTE.LST", runtime::UnitStatus::Unknown};
  ASSERT_EQ(ctx.files.open(8, how), 0);
  // This control leaves no record; recording starts with the next one. A record is a backslash,
  // then control, value and text length in four places each, then the text: "PROJEKT X" gives 19,
  // 0 and 9.
  control(12, 1);  // the list file
  control(12, 5);
  control(19, 0, "PROJEKT X");
  control(1, 0);
  // Thirty lines are more than the page length of 20, yet no header or page break may appear among
  // them.
  for (int i = 1; i <= 30; ++i) line("Z" + std::to_string(i));
  control(2, 0);
  ctx.files.close(8);
  const std::string list = dir.read("LISTE.LST");
  std::string expected = L("\\  12   5   1 ") + L("\\  19   0   9PROJEKT X") + L("\\   1   0   1 ");
  for (int i = 1; i <= 30; ++i) expected += L("Z" + std::to_string(i));
  expected += L("\\   2   0   1 ");
  EXPECT_EQ(list, expected);
  EXPECT_EQ(ctx.env[kPrintLine], 0);  // nothing counted
  EXPECT_EQ(printed(), "");
}

TEST_F(PrintTest, ScreenPagesStopAtTheirLastRowForAKey) {
  ctx.screen.key_line_state = -1;
  ctx.env[kScreenFirstRow] = 2;
  ctx.env[kScreenLastRow] = 6;
  control(10, 0);  // the screen
  control(12, 0);
  ctx.env[kOwnMargin] = ctx.env[kHeaderMargin];  // no shift
  control(1, 0);
  // Rows 2 to 5 take four lines; the fourth fills the page and its prompt takes a key.
  for (int i = 1; i <= 3; ++i) line("XZEILE " + std::to_string(i));
  EXPECT_EQ(last, kLineFitted);
  EXPECT_EQ(cells(3, 2, 8), "ZEILE 2");  // the first character is not shown
  // The key has to be queued first, since the call that prints the fourth line also takes it.
  // Afterwards the count is back at 2, the first row.
  press('\r', 0x1C);
  line("XZEILE 4");
  EXPECT_EQ(last, kNewPageWithHeader);
  EXPECT_TRUE(machine.keyboard().empty());
  EXPECT_EQ(ctx.env[kPrintLine], 2);
  press(0x1B, 0x01);
  for (int i = 5; i <= 8; ++i) line("XZEILE " + std::to_string(i));
  EXPECT_EQ(last, kPageEscaped);
}

TEST_F(PrintTest, CapturingStopsAfterTenLines) {
  control(6, -3);
  control(13, 0);
  for (int i = 1; i <= 12; ++i) line("K" + std::to_string(i));
  EXPECT_EQ(ctx.env[kCapturing], 0);
  EXPECT_EQ(ctx.env[kCapturedLines], 10);
  EXPECT_EQ(ctx.print_texts.line[10].substr(0, 3), "K10");
}

}  // namespace
}  // namespace masklib
