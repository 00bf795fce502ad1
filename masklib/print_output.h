// Print output: a computation program prints its results line by line, either to a list
// file (with control records a later output program repeats) or directly to the printer or
// the screen, where the library lays out the pages itself: page header with title, version,
// project, position and page number, header lines captured once and repeated on every page,
// a footer rule and the page end. The print state lives in EnvironmentValues (the
// PrintEntry numbers below).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "masklib/mask_context.h"

namespace masklib {

// The print state's entries of EnvironmentValues.
enum PrintEntry : int32_t {
  kPrintLine = 1,          // current line on the page
  kPrintUnit = 2,          // current output unit
  kPageLength = 6,
  kToScreen = 8,           // 1 the screen, 0 the printer
  kTopMargin = 11,
  kLinesBeforeHeader = 15,
  kScreenFirstRow = 18,
  kScreenLastRow = 19,
  kOutputSwitches = 20,    // + v: switch v
  kHeaderMargin = 26,
  kOwnMargin = 27,
  kLongestLine = 28,
  kFormFeed = 29,
  kBlankRules = 30,
  kNoHeaderAfterEnd = 31,
  kStartRecord = 32,
  kCapturedLines = 47,
  kCapturing = 48,
  kListUnit = 49,
  kScreenUnit = 50,
  kPrinterUnit = 51,
  kListFileUnit = 52,
  kHeaderOn = 53,
  kFooterOn = 54,
  kDirectOutput = 55,
  kListRecords = 56,
  kPageNumber = 57,
  kPageNumbering = 58,
  kCaptureGroup = 59,
  kFirstPageNumber = 60,
  kSuppressed = 118,
  kCapturedGroup1 = 119,
  kCapturedGroup2 = 120,
};

// Page codes of print_line and print_page.
enum PageResult : int32_t {
  kPageEscaped = 1,
  kLineFitted = 11,
  kNewPageWithHeader = 12,
  kPageEnded = 13,
};

// Prints characters 1..n (at most 80) of text as the next line; result: a PageResult.
void print_line(MaskContext& ctx, int32_t& result, int32_t n, std::string_view text);
// The control operations by mode (device, header and footer, texts, margins, line counts,
// page ends); see the mode table of the print output.
void print_page(MaskContext& ctx, int32_t mode, int32_t& value, int32_t& result, int32_t count,
                std::string_view text);
void printer_out_line(MaskContext& ctx, int32_t n, std::string_view text);

// Control records of the list file: "\" and three 4-digit fields (mode, value, count), then
// the text.
void write_list_record(MaskContext& ctx, int32_t mode, int32_t value, std::string_view text);
void write_list_text_record(MaskContext& ctx, int32_t mode, int32_t count,
                            std::string_view text);
void write_list_value_record(MaskContext& ctx, int32_t mode, int32_t value, int32_t count,
                             std::string_view text);
void write_list_line(MaskContext& ctx, int32_t n, std::string_view text);

// The four page-header lines as they are printed (index 1-4), for the current state.
std::array<std::string, 5> page_header_lines(MaskContext& ctx);

}  // namespace masklib
