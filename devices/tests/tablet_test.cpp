/*
 * Drives the digitizer routines over a simulated serial port, first with the machine's own tablet
 * and then with a scripted peer whose answers can be wrong, short, missing or endless. An init
 * routine programs the line, after which a read sends 'P' and checks the answer, sending 'D' after
 * a bad one before it tries again. Waiting goes through the idle handler, which moves the clock,
 * so the tests can also count how long a routine takes. Results are compared as a whole through
 * Point.
 */
#include "devices/tablet.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace devices {
namespace {

using platform::io::LineSettings;
using platform::io::TabletMode;

// A device on the serial line that gives canned answers: the n-th "P" gets answers[n], "w"
// gets the status byte (if any), "D" drops what is not yet sent. With babble set it sends
// those bytes over and over, whatever it is asked.
class ScriptedPeer : public platform::io::SerialPeer {
 public:
  std::vector<std::string> answers;
  std::optional<uint8_t> status;
  std::string babble;
  // Shows how often a routine asked and whether it discarded bytes between tries, which the
  // returned point alone can't tell.
  std::string commands;  // every byte the PC sent

  // Each 'P' uses up one answer, so a retry gets the next one; once they run out, 'P' is met with
  // silence. Clearing on 'D' keeps the rest of a bad answer from leading the next one.
  void receive(uint8_t byte, const LineSettings&) override {
    commands.push_back(char(byte));
    if (byte == 'D') out_.clear();
    if (byte == 'P' && next_ < answers.size())
      for (char c : answers[next_++]) out_.push_back(uint8_t(c));
    if (byte == 'w' && status) out_.push_back(*status);
  }
  std::optional<uint8_t> transmit() override {
    // The index wraps, so this peer never falls silent and a read can't rely on running out of
    // bytes to end.
    if (!babble.empty()) return uint8_t(babble[babbled_++ % babble.size()]);
    if (out_.empty()) return std::nullopt;
    const uint8_t b = out_.front();
    out_.pop_front();
    return b;
  }
  uint8_t modem_status() const override { return 0x30; }  // CTS and DSR

 private:
  std::deque<uint8_t> out_;
  size_t next_ = 0;
  size_t babbled_ = 0;
};

struct Point {
  // Starts at -1, so a failed read that really stores 0, 0, 0 differs from one that stores
  // nothing.
  int16_t x = -1, y = -1, button = -1;
  bool operator==(const Point&) const = default;
};
// Lets the test library print a point in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << p.x << "," << p.y << " button " << p.button;
}

class TabletTest : public ::testing::Test {
 public:
  TabletTest() {
    // Waiting makes one timer tick pass each time.
    m.set_idle_handler([this] { m.clock().advance_ticks(1); });
  }
  // The port is given the peer's address, so the peer has to live as long as traffic goes to it.
  void attach(ScriptedPeer& p) { m.com1().attach(&p); }
  Point read_ascii() {
    Point p;
    digitizer_read_ascii(m, p.x, p.y, p.button);
    return p;
  }
  Point read_binary() {
    Point p;
    digitizer_read_binary(m, p.x, p.y, p.button);
    return p;
  }
  uint32_t ticks() { return m.clock().ticks(); }

  platform::Machine m{platform::MachineConfig{.clock = "2024-03-01 10:00:00"}};
};

TEST_F(TabletTest, ReadsPointsFromTheTabletInBothProtocols) {
  struct Case {
    // The text protocol turns button 7 into 0, while the binary one passes values up to 7 through.
    // 16383 is the largest value that two 7-bit halves can hold.
    TabletMode mode;
    int x, y;
    uint8_t button;
    Point want;
  } cases[] = {
      {TabletMode::Text, 123, 456, 1, {123, 456, 1}},
      {TabletMode::Text, 9999, 0, 4, {9999, 0, 4}},
      {TabletMode::Text, 10, 20, 7, {10, 20, 0}},  // a button digit above 4 reads as none
      {TabletMode::Binary, 272, 255, 5, {272, 255, 5}},
      {TabletMode::Binary, 16383, 0, 7, {16383, 0, 7}},
      {TabletMode::Binary, 0, 127, 0, {0, 127, 0}},
  };
  for (const Case& c : cases) {
    m.tablet().set_mode(c.mode);
    m.tablet().point(c.x, c.y, c.button);
    if (c.mode == TabletMode::Text) {
      digitizer_init_ascii(m);
      EXPECT_EQ(read_ascii(), c.want);
    } else {
      digitizer_init_binary(m);
      EXPECT_EQ(read_binary(), c.want);
    }
  }
}

TEST_F(TabletTest, InitProgramsTheLineForEachProtocol) {
  ScriptedPeer peer;
  attach(peer);
  digitizer_init_ascii(m);
  LineSettings line = m.com1().line();
  EXPECT_EQ(line.baud, 9600u);
  EXPECT_EQ(line.data_bits, 8);
  EXPECT_EQ(line.parity, 'N');
  EXPECT_EQ(line.stop_bits, 1);
  EXPECT_EQ(peer.commands, "");  // the text protocol's set-up sends nothing

  // The binary set-up sends 'D' and then lets time pass; the clock moves only in the idle handler,
  // so the difference counts its waits.
  const uint32_t before = ticks();
  digitizer_init_binary(m);
  line = m.com1().line();
  EXPECT_EQ(line.baud, 9600u);
  EXPECT_EQ(line.data_bits, 8);
  EXPECT_EQ(line.parity, 'O');
  EXPECT_EQ(line.stop_bits, 1);
  EXPECT_EQ(peer.commands, "D");
  EXPECT_EQ(ticks() - before, 4u);
}

TEST_F(TabletTest, PortWritesComeInTheSetUpOrderWithTheirModemControl) {
  // Every write to COM1 is logged on its way to the port.
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  // The map below puts logging handlers in front of the port and passes each access on to this
  // same UART by its offset from 0x3F8, so the line still works while it is watched.
  platform::io::Uart& uart = m.com1();
  m.ports().map(
      0x3F8, 0x3FF, [&](uint16_t port) { return uart.read(uint16_t(port - 0x3F8)); },
      [&](uint16_t port, uint8_t v) {
        writes.push_back({port, v});
        uart.write(uint16_t(port - 0x3F8), v);
      });
  ScriptedPeer peer;
  // 0x81 opens the packet with button 1. Each coordinate follows as low and high 7 bits: 5 + 1 *
  // 128 = 133 and 6 + 2 * 128 = 262.
  peer.answers = {"\x81\x05\x01\x06\x02"};
  attach(peer);
  using W = std::vector<std::pair<uint16_t, uint8_t>>;
  // Divisor latch on, divisor 12 (high byte first), line format, interrupts off.
  const W set_up_8n1 = {{0x3FB, 0x80}, {0x3F9, 0}, {0x3F8, 12}, {0x3FB, 0x03}, {0x3F9, 0}};
  // Divisor 12 gives 115200 / 12 = 9600 baud. The line format differs from the text one in bit 3,
  // which turns parity on; with bit 4 clear the parity is odd.
  const W set_up_8o1 = {{0x3FB, 0x80}, {0x3F9, 0}, {0x3F8, 12}, {0x3FB, 0x0B}, {0x3F9, 0}};

  digitizer_init_ascii(m);
  EXPECT_EQ(writes, set_up_8n1);

  // Sending raises DTR and RTS before the byte; receiving drops RTS and keeps DTR.
  writes.clear();
  digitizer_init_binary(m);
  W want = set_up_8o1;
  want.insert(want.end(), {{0x3FC, 0x03}, {0x3F8, 'D'}});
  EXPECT_EQ(writes, want);

  writes.clear();
  EXPECT_EQ(read_binary(), (Point{5 + 128, 6 + 256, 1}));
  want = {{0x3FC, 0x03}, {0x3F8, 'P'}};
  // One modem control write is expected for each of the five packet bytes received.
  for (int i = 0; i < 5; ++i) want.push_back({0x3FC, 0x01});
  EXPECT_EQ(writes, want);
}

TEST_F(TabletTest, TextAnswersAreCheckedAndRetried) {
  // A valid answer is four digits, a comma, four digits, a comma, one digit, then CR and LF in
  // that order.
  const std::string good = "0123,0456,1\r\n";
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    Point want;
    // A good first answer needs a single 'P'. Each failure adds a 'D', the fifth included, so
    // giving up leaves five "PD" pairs and a point of zeros.
    std::string commands;
  } cases[] = {
      {"noise before the digits", {"\x05 ab," + good}, {123, 456, 1}, "P"},
      {"second comma missing", {"0123,0456;1\r\n", good}, {123, 456, 1}, "PDP"},
      {"line end reversed", {"0123,0456,1\n\r", good}, {123, 456, 1}, "PDP"},
      {"answer cut short", {"0123,04", good}, {123, 456, 1}, "PDP"},
      {"no answer", {"", good}, {123, 456, 1}, "PDP"},
      {"five failures",
       {"0123,0456;1\r\n", "", "9", "0123;0456,1\r\n", "1,2,3"},
       {0, 0, 0},
       "PDPDPDPDPD"},
  };
  for (const Case& c : cases) {
    ScriptedPeer peer;
    peer.answers = c.answers;
    attach(peer);
    digitizer_init_ascii(m);
    EXPECT_EQ(read_ascii(), c.want) << c.name;
    EXPECT_EQ(peer.commands, c.commands) << c.name;
  }
}

TEST_F(TabletTest, BinaryPacketsStartAtTheSyncByte) {
  // The first byte is known by its set bit 7, and its low three bits are the buttons: 0x85 gives
  // 5. The other four bytes stay below 0x80, so they can't be taken for a start.
  const std::string good = "\x85\x10\x02\x7F\x01";  // buttons 5, x 16 + 256, y 127 + 128
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    Point want;
    // The leading 'D' comes from the init routine, not from the read. Stray bytes before the sync
    // byte are skipped within the same try, so they cost no further command.
    std::string commands;
  } cases[] = {
      {"packet", {good}, {272, 255, 5}, "DP"},
      {"bytes before the sync byte", {"\x01\x7F" + good}, {272, 255, 5}, "DP"},
      {"packet cut short", {"\x85\x10", good}, {272, 255, 5}, "DPDP"},
      {"five failures", {"", "\x81", "\x01\x02", "", "\x80\x01\x01\x01"}, {0, 0, 0}, "DPDPDPDPDPD"},
  };
  for (const Case& c : cases) {
    ScriptedPeer peer;
    peer.answers = c.answers;
    attach(peer);
    digitizer_init_binary(m);
    EXPECT_EQ(read_binary(), c.want) << c.name;
    EXPECT_EQ(peer.commands, c.commands) << c.name;
  }
}

TEST_F(TabletTest, AReadEndsWhenThePeerKeepsSendingOtherBytes) {
  ScriptedPeer text;
  text.babble = "x,";  // never a digit
  attach(text);
  digitizer_init_ascii(m);
  EXPECT_EQ(read_ascii(), (Point{0, 0, 0}));
  EXPECT_EQ(text.commands, "PDPDPDPDPD");

  ScriptedPeer digits;
  digits.babble = "7";  // an answer that never has its commas
  // The line keeps its text set-up from above, so changing the peer needs no new init.
  attach(digits);
  EXPECT_EQ(read_ascii(), (Point{0, 0, 0}));

  ScriptedPeer binary;
  binary.babble = std::string("\x01\x02\x03", 3);  // never a sync byte
  attach(binary);
  digitizer_init_binary(m);
  EXPECT_EQ(read_binary(), (Point{0, 0, 0}));
  EXPECT_EQ(binary.commands, "DPDPDPDPDPD");
}

// The status counts as a tablet when its low three bits are all set: 0xFF passes, 0x05 (binary
// 101) does not. A try takes eight ticks, and a wrong byte adds one, so 32 tries last 32 * 8 = 256
// ticks in silence and 32 * 9 = 288 with wrong answers.
TEST_F(TabletTest, DetectionAsksForTheStatus) {
  struct Case {
    const char* name;
    std::optional<uint8_t> status;
    int16_t absent;
    uint32_t ticks;  // the time detection takes
  } cases[] = {
      {"status 07h", 0x07, 0, 8},
      {"low three bits set", 0xFF, 0, 8},
      {"another byte", 0x05, 1, 32 * (8 + 1)},
      {"no answer", std::nullopt, 1, 32 * 8},
  };
  for (const Case& c : cases) {
    ScriptedPeer peer;
    peer.status = c.status;
    attach(peer);
    digitizer_init_ascii(m);
    const uint32_t before = ticks();
    int16_t absent = -1;
    digitizer_detect(m, absent);
    EXPECT_EQ(absent, c.absent) << c.name;
    EXPECT_EQ(ticks() - before, c.ticks) << c.name;
    // A found tablet ends the search at the first 'w'; otherwise all 32 tries are made.
    EXPECT_EQ(peer.commands, std::string(c.absent ? 32 : 1, 'w')) << c.name;
  }
}

TEST_F(TabletTest, DetectsTheTabletOnlyOnAProgrammedLine) {
  int16_t absent = -1;
  digitizer_detect(m, absent);
  EXPECT_EQ(absent, 1);  // no tablet configured

  m.tablet().set_mode(TabletMode::Text);
  // Detection doesn't program the line itself, so an init routine has to run before it can find
  // anything.
  digitizer_detect(m, absent);
  EXPECT_EQ(absent, 1);  // the line is not at 9600 baud yet: the tablet hears garbage
  digitizer_init_ascii(m);
  digitizer_detect(m, absent);
  EXPECT_EQ(absent, 0);
}

TEST_F(TabletTest, WithoutASerialPortNothingIsWrittenAndNothingFound) {
  // The BIOS data area at segment 0x40 starts with the port address of COM1, low byte first, so
  // both bytes are cleared.
  m.memory().poke(0x40, 0x00, 0);  // the BIOS knows no first serial port
  m.memory().poke(0x40, 0x01, 0);
  std::vector<std::pair<uint16_t, int>> touched;  // port, value (-1 for a read)
  // With a base address of 0, the UART's eight registers would fall on ports 0 to 7. Watching them
  // catches a routine that uses the address without testing it for zero.
  m.ports().map(
      0x0000, 0x0007,
      [&](uint16_t port) {
        touched.push_back({port, -1});
        return uint8_t(0xFF);
      },
      [&](uint16_t port, uint8_t v) {
        touched.push_back({port, v});
      });
  ScriptedPeer peer;
  // The peer could answer both detection and a text read, so zeros here mean that nothing was
  // asked.
  peer.status = 0x07;
  peer.answers = {"0123,0456,1\r\n"};
  attach(peer);

  const uint32_t before = ticks();
  digitizer_init_ascii(m);
  digitizer_init_binary(m);
  int16_t absent = -1;
  digitizer_detect(m, absent);
  EXPECT_EQ(absent, 1);
  EXPECT_EQ(read_ascii(), (Point{0, 0, 0}));
  EXPECT_EQ(read_binary(), (Point{0, 0, 0}));
  EXPECT_TRUE(touched.empty());
  EXPECT_EQ(peer.commands, "");
  // No tick has passed, so the routines return at once instead of waiting for answers.
  EXPECT_EQ(ticks(), before);
}

}  // namespace
}  // namespace devices
