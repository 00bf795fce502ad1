// COM1 and the digitizer tablet, driven through the port registers the way the programs'
// serial routines drive them: program the line, send a command, poll and read, parse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform::io {
namespace {

// The first two ports have two uses: data and interrupt enable normally, the low and high divisor
// bytes while bit 7 of the line control register is set.
constexpr uint16_t kData = 0x3F8, kDivHigh = 0x3F9, kLcr = 0x3FB, kMcr = 0x3FC, kLsr = 0x3FD,
                   kMsr = 0x3FE;
// One more than the largest byte, so a timeout cannot be mistaken for received data.
constexpr int kTimeout = 256;

int bits(const PortBus& bus, uint16_t port, int mask) {
  return bus.in(port)&mask;
}

// The program side of the line.
struct SerialClient {
  PortBus& bus;
  int polls = 0;

  // The order matters: 80h opens the divisor latch, the two bytes go in, and the line control
  // value, with bit 7 clear, closes it again. Only then does the second port mean interrupt
  // enable. Divisor 12 gives 115200 / 12 = 9600 baud.
  void init(uint8_t lcr, uint8_t divisor = 12) {
    bus.out(kLcr, 0x80);
    bus.out(kDivHigh, 0);
    bus.out(kData, divisor);
    bus.out(kLcr, lcr);
    bus.out(kDivHigh, 0);  // interrupt enable: off
  }
  // Succeeds only when every bit of the mask is set at once. Polling the line status also has an
  // effect: it can pull the peer's next byte into the receive register.
  bool wait(uint16_t port, uint8_t bits) {
    for (int i = 0; i < 65000; ++i) {
      ++polls;
      if ((bus.in(port)&bits) == bits) return true;
    }
    return false;
  }
  // Raises DTR and RTS, then waits for CTS and DSR and for an empty transmitter. On a timeout the
  // byte is not written.
  int send(uint8_t b) {
    bus.out(kMcr, 0x03);
    if (!wait(kMsr, 0x30) || !wait(kLsr, 0x20)) return kTimeout;
    bus.out(kData, b);
    return b;
  }
  // Drops RTS but keeps DTR. The data-ready poll is what fetches the byte, so it has to come
  // before the data read.
  int receive() {
    bus.out(kMcr, 0x01);
    if (!wait(kMsr, 0x20) || !wait(kLsr, 0x01)) return kTimeout;
    return bus.in(kData);
  }
  // A tablet counts as found when an answer to 'w' has its low three bits set; other answers and
  // timeouts are retried, up to 32 times.
  bool detect() {
    for (int i = 0; i < 32; ++i) {
      send('w');
      const int b = receive();
      if (b != kTimeout && (b & 7) == 7) return true;
    }
    return false;
  }
  struct Point {
    int x = 0, y = 0, button = 0;
    bool operator==(const Point&) const = default;
  };
  // Skips to the first digit to find the start of a record, then collects 13 characters such as
  // "0123,0456,1\r\n": commas at 4 and 9, the button at 10, CR and LF at 11 and 12. A timeout or a
  // misplaced separator gives nullopt.
  std::optional<Point> read_text() {
    send('P');
    std::string a;
    int b;
    do {
      b = receive();
      if (b == kTimeout) return std::nullopt;
    } while (b < '0' || b > '9');
    a += char(b);
    while (a.size() < 13) {
      if ((b = receive()) == kTimeout) return std::nullopt;
      a += char(b);
    }
    if (a[4] != ',' || a[9] != ',' || a[11] != '\r' || a[12] != '\n') return std::nullopt;
    const int button = a[10] >= '0' && a[10] <= '4' ? a[10] - '0' : 0;
    return Point{std::stoi(a.substr(0, 4)), std::stoi(a.substr(5, 4)), button};
  }
  // The first byte of a packet is known by its high bit, so anything before it is skipped. A
  // timeout gives an empty vector.
  std::vector<int> read_packet() {
    send('P');
    std::vector<int> p;
    int b;
    do {
      if ((b = receive()) == kTimeout) return {};
    } while (!(b & 0x80));
    p.push_back(b);
    while (p.size() < 5) {
      if ((b = receive()) == kTimeout) return {};
      p.push_back(b);
    }
    return p;
  }
};

MachineConfig config() {
  MachineConfig c;
  c.clock = "1995-06-15 10:00:00";
  return c;
}

TEST(SerialTablet, TextProtocolReportsPoints) {
  Machine m(config());
  m.tablet().set_mode(TabletMode::Text);
  SerialClient com{m.ports()};
  com.init(0x03);  // 9600 baud 8N1
  ASSERT_TRUE(com.detect());
  struct Case {
    int x, y, button;
    SerialClient::Point expect;
  };
  const Case cases[] = {
      {123, 456, 1, {123, 456, 1}},
      {2420, 3420, 0, {2420, 3420, 0}},
      {9999, 0, 4, {9999, 0, 4}},
      {12000, -3, 2, {9999, 0, 2}},  // clamped to what four digits hold
  };
  for (const Case& c : cases) {
    m.tablet().point(c.x, c.y, uint8_t(c.button));
    EXPECT_EQ(com.read_text(), c.expect) << c.x << "," << c.y;
  }
}

TEST(SerialTablet, BinaryProtocolSendsFiveBytePackets) {
  Machine m(config());
  m.tablet().set_mode(TabletMode::Binary);
  SerialClient com{m.ports()};
  com.init(0x0B);  // 9600 baud 8O1
  com.send('D');
  ASSERT_TRUE(com.detect());
  m.tablet().point(272, 255, 5);
  // Coordinates travel as seven low bits, then the rest: 272 = 2 * 128 + 16 gives 10h 02h, and 255
  // = 128 + 127 gives 7Fh 01h. The first byte is 80h plus button 5.
  EXPECT_EQ(com.read_packet(), (std::vector<int>{0x85, 0x10, 0x02, 0x7F, 0x01}));
  m.tablet().point(16383, 3000, 0);
  const auto p = com.read_packet();
  ASSERT_EQ(p.size(), 5u);
  // 16383 = 127 * 128 + 127 is the largest value two seven-bit halves can hold.
  EXPECT_EQ((p[1] & 0x7F) + 128 * p[2], 16383);
  EXPECT_EQ((p[3] & 0x7F) + 128 * p[4], 3000);
  EXPECT_EQ(p[0] & 7, 0);
}

TEST(SerialTablet, BytesArriveOnePerLineStatusPoll) {
  Machine m(config());
  m.tablet().set_mode(TabletMode::Text);
  m.tablet().point(1, 2, 3);
  SerialClient com{m.ports()};
  com.init(0x03);
  com.send('P');
  PortBus& bus = m.ports();
  EXPECT_EQ(bits(bus, kLsr, 1), 1);
  EXPECT_EQ(bits(bus, kLsr, 1), 1);  // polling again does not lose the waiting byte
  EXPECT_EQ(bus.in(kData), '0');
  EXPECT_EQ(bus.in(kData), '0');  // no poll in between: the same byte again, nothing consumed
  EXPECT_EQ(bits(bus, kLsr, 1), 1);
  // This is the second '0' of "0001,0002,3"; the repeated read before it took nothing from the
  // tablet, so the rest starts at "01".
  EXPECT_EQ(bus.in(kData), '0');
  std::string rest;
  while (bits(bus, kLsr, 1)) rest += char(bus.in(kData));
  EXPECT_EQ(rest, "01,0002,3\r\n");
  EXPECT_EQ(bits(bus, kLsr, 0x61), 0x60);  // empty, transmitter idle
}

TEST(SerialTablet, ResetDropsAnUnreadAnswer) {
  Machine m(config());
  m.tablet().set_mode(TabletMode::Text);
  SerialClient com{m.ports()};
  com.init(0x03);
  com.send('P');
  com.send('D');  // its handshake polled the first answer byte into the port already
  EXPECT_EQ(com.receive(), '0');
  // 'D' emptied the tablet's queue but not the port's receive register, so exactly one old byte
  // was left.
  EXPECT_EQ(com.receive(), kTimeout);
}

TEST(SerialTablet, WrongLineSpeedGetsNoAnswer) {
  Machine m(config());
  m.tablet().set_mode(TabletMode::Text);
  SerialClient com{m.ports()};
  com.init(0x03, 6);  // 19200 baud
  com.send('w');
  EXPECT_EQ(com.receive(), kTimeout);
  com.init(0x03, 12);
  // The bad speed leaves nothing behind: reprogramming the line is enough to get answers again.
  EXPECT_TRUE(com.detect());
}

TEST(SerialTablet, NothingAttachedTimesOutAndSwallowsWrites) {
  for (bool program_line : {false, true}) {
    Machine m(config());  // no tablet configured
    SerialClient com{m.ports()};
    if (program_line) com.init(0x03);
    // CTS and DSR stay low, so send gives up in its handshake and never writes the byte.
    EXPECT_EQ(com.send('P'), kTimeout);
    EXPECT_EQ(com.receive(), kTimeout);
    if (program_line) {
      EXPECT_FALSE(com.detect());
    }
    m.ports().out(kData, 'P');  // written without the handshake: it vanishes
    EXPECT_EQ(bits(m.ports(), kLsr, 1), 0);
    EXPECT_EQ(bits(m.ports(), kMsr, 0x30), 0);
  }
}

TEST(SerialTablet, DivisorLatchAndLineControlReadBack) {
  Machine m(config());
  PortBus& bus = m.ports();
  SerialClient{bus}.init(0x0B);
  EXPECT_EQ(m.com1().divisor(), 12);
  EXPECT_EQ(m.com1().line().baud, 9600u);
  EXPECT_EQ(m.com1().line().data_bits, 8);
  EXPECT_EQ(m.com1().line().parity, 'O');
  EXPECT_EQ(bus.in(kLcr), 0x0B);
  EXPECT_EQ(bus.in(kDivHigh), 0);  // interrupt enable, with the latch closed
  // The same settings with bit 7 set: the first two ports now show divisor 12 as low byte 12 and
  // high byte 0.
  bus.out(kLcr, 0x8B);
  EXPECT_EQ(bus.in(kData), 12);
  EXPECT_EQ(bus.in(kDivHigh), 0);
  EXPECT_EQ(bus.in(0x3FA), 0x01);  // nothing pending
}

TEST(SerialTablet, ModeNames) {
  TabletMode mode = TabletMode::Text;
  EXPECT_TRUE(Tablet::parse_mode("binary", mode));
  EXPECT_EQ(mode, TabletMode::Binary);
  EXPECT_TRUE(Tablet::parse_mode("none", mode));
  EXPECT_EQ(mode, TabletMode::None);
  // Names are case sensitive, and a failed parse leaves mode as the last success set it.
  EXPECT_FALSE(Tablet::parse_mode("Text", mode));
  EXPECT_FALSE(Tablet::parse_mode("", mode));
  EXPECT_EQ(mode, TabletMode::None);
}

}  // namespace
}  // namespace platform::io
