// The printer: bytes to a host file, its status, and the DOS hooks that reach it.
#include <gtest/gtest.h>

#include "platform/io/dos_io.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace platform::io {
namespace {

TEST(Printer, WritesBytesUnchangedToItsFile) {
  testsupport::TempDir dir;
  Printer p;
  EXPECT_EQ(p.status(), Printer::kPaperOut);  // no output yet: off line
  p.write("lost");
  ASSERT_TRUE(p.set_output(dir.path() / "prn.txt")) << p.error();
  EXPECT_EQ(p.status(), 0x90);
  const std::string bytes("gen\x81gend\r\n\x00\x1a\xff", 13);
  p.write(bytes);
  p.write(uint8_t('!'));
  EXPECT_EQ(dir.read("prn.txt"), bytes + "!");  // readable while the printer is still open
}

TEST(Printer, UnopenableFileIsReported) {
  testsupport::TempDir dir;
  Printer p;
  EXPECT_FALSE(p.set_output(dir.path() / "missing" / "prn.txt"));
  EXPECT_NE(p.error().find("prn.txt"), std::string::npos);
  EXPECT_EQ(p.status(), Printer::kPaperOut);
  p.write("x");  // dropped, no crash
}

TEST(Printer, DosPrintCharAndThePrnDeviceReachTheFile) {
  testsupport::TempDir dir;
  MachineConfig c;
  c.clock = "1995-06-15 10:00:00";
  Machine m(c);
  ASSERT_TRUE(m.printer().set_output(dir.path() / "out.prn"));
  for (char ch : std::string("00305\r\n")) dos_print_char(m, uint8_t(ch));
  m.dos().devices().printer_write("END");
  EXPECT_EQ(dir.read("out.prn"), "00305\r\nEND");
}

TEST(Printer, DosDateTimeAndFileStampsComeFromTheClock) {
  MachineConfig c;
  c.clock = "2001-09-08 07:06:05";
  Machine m(c);
  const DosDate d = dos_get_date(m);
  EXPECT_EQ(d.year, 2001);
  EXPECT_EQ(d.month, 9);
  EXPECT_EQ(d.day, 8);
  EXPECT_EQ(d.weekday, 6);  // a Saturday
  m.clock().advance(0.25);
  const DosTime t = dos_get_time(m);
  EXPECT_EQ(t.hour, 7);
  EXPECT_EQ(t.minute, 6);
  EXPECT_EQ(t.second, 5);
  EXPECT_EQ(t.hundredths, 25);
  const dos::FileStamp s = m.dos().devices().now();
  EXPECT_EQ(s.date, (21 << 9) | (9 << 5) | 8);
  EXPECT_EQ(s.time, (7 << 11) | (6 << 5) | 2);
}

}  // namespace
}  // namespace platform::io
