/*
 * Runs each printer routine against a file that stands in for the printer and compares the file's
 * bytes with the expected stream. Numbers come out as five digits with leading zeros, followed by
 * CR and LF; counts are held between zero and the length of the text.
 */
#include "devices/printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace devices {
namespace {

TEST(Printer, SendsTheStreamToThePrinterFile) {
  struct Case {
    const char* name;
    std::function<void(platform::Machine&)> print;
    // A std::string with an explicit length, where needed, keeps the zero byte in the control
    // sequence, which would end a plain literal.
    std::string stream;
  } cases[] = {
      {"number 305", [](auto& m) { printer_write_number(m, 305); }, "00305\r\n"},
      {"number 0", [](auto& m) { printer_write_number(m, 0); }, "00000\r\n"},
      {"number 65535", [](auto& m) { printer_write_number(m, 65535); }, "65535\r\n"},
      {"first bytes", [](auto& m) { printer_write_bytes(m, "ABCDEF", int16_t(3)); }, "ABC"},
      {"count past the end", [](auto& m) { printer_write_bytes(m, "AB\x8E", int16_t(9)); },
       "AB\x8E"},
      {"count 0", [](auto& m) { printer_write_bytes(m, "ABC", int16_t(0)); }, ""},
      {"negative count", [](auto& m) { printer_write_bytes(m, "ABC", int16_t(-2)); }, ""},
      {"control bytes", [](auto& m) { printer_write_bytes(m, std::string("\x1B@\0\x0C", 4), 4); },
       std::string("\x1B@\0\x0C", 4)},
      {"first character", [](auto& m) { printer_write_char(m, "XYZ"); }, "X"},
      {"empty character", [](auto& m) { printer_write_char(m, ""); }, ""},
  };
  for (const Case& c : cases) {
    // A new directory and machine per case keep one case's bytes out of the next. The directory is
    // declared first, so it outlives the machine.
    testsupport::TempDir dir;
    platform::Machine m;
    ASSERT_TRUE(m.printer().set_output(dir.path() / "PRN.OUT"));
    c.print(m);
    // The machine still exists here, so the bytes must have reached the file by the time the
    // routine returned.
    EXPECT_EQ(dir.read("PRN.OUT"), c.stream) << c.name;
  }
}

}  // namespace
}  // namespace devices
