#include "devices/tablet.h"

#include <array>

#include "devices/ticks.h"
#include "platform/machine.h"

namespace devices {
namespace {

// Register offsets of the serial port.
constexpr uint16_t kData = 0, kInterruptEnable = 1, kLineControl = 3, kModemControl = 4,
                   kLineStatus = 5, kModemStatus = 6;
constexpr uint8_t kDivisorAccess = 0x80;
constexpr uint8_t kLine8N1 = 0x03, kLine8O1 = 0x0B;
constexpr uint8_t kDivisor9600 = 12;  // of the 115,200 Hz base
constexpr uint8_t kDtr = 0x01, kDtrRts = 0x03;
constexpr uint8_t kCts = 0x10, kDsr = 0x20;
constexpr uint8_t kDataReady = 0x01, kTransmitterEmpty = 0x20;

constexpr int kPolls = 65000;     // per wait of a byte transfer
constexpr int kTimedOut = 256;    // result of a transfer whose wait ran out
constexpr int kTries = 5;         // per point read
constexpr int kDetectTries = 32;  // status requests before the tablet counts as absent
// Bytes a point read skips before its answer starts; more count as a failed try, so a tablet
// that keeps sending other bytes cannot hold the read.
constexpr int kMaxSkipped = 64;

constexpr uint8_t kReset = 'D', kPoint = 'P', kStatus = 'w';

using platform::Machine;

uint16_t port_base(Machine& m) {
  return m.memory().peek16(0x40, 0x00);
}

void out(Machine& m, uint16_t base, uint16_t reg, uint8_t value) {
  m.ports().out(uint16_t(base + reg), value);
}
uint8_t in(Machine& m, uint16_t base, uint16_t reg) {
  return m.ports().in(uint16_t(base + reg));
}

// Polls a status register until all bits of want are set; false when the polls run out.
bool poll(Machine& m, uint16_t base, uint16_t reg, uint8_t want) {
  for (int i = 0; i < kPolls; ++i)
    if ((in(m, base, reg) & want) == want) return true;
  return false;
}

// 9600 baud, the given line control, receive and transmit interrupts off.
void serial_init(Machine& m, uint16_t base, uint8_t line) {
  out(m, base, kLineControl, kDivisorAccess);
  out(m, base, kInterruptEnable, 0);  // divisor high byte
  out(m, base, kData, kDivisor9600);  // divisor low byte
  out(m, base, kLineControl, line);
  out(m, base, kInterruptEnable, 0);
}

void serial_init_8n1(Machine& m, uint16_t base) {
  serial_init(m, base, kLine8N1);
}

// The byte sent, or kTimedOut (nothing sent) when the tablet is not ready.
int serial_send_byte(Machine& m, uint16_t base, uint8_t byte) {
  out(m, base, kModemControl, kDtrRts);
  if (!poll(m, base, kModemStatus, kCts | kDsr)) return kTimedOut;
  if (!poll(m, base, kLineStatus, kTransmitterEmpty)) return kTimedOut;
  out(m, base, kData, byte);
  return byte;
}

// The byte received (0-255), or kTimedOut.
int serial_receive_byte(Machine& m, uint16_t base) {
  out(m, base, kModemControl, kDtr);
  if (!poll(m, base, kModemStatus, kDsr)) return kTimedOut;
  if (!poll(m, base, kLineStatus, kDataReady)) return kTimedOut;
  return in(m, base, kData);
}

void serial_pause_ticks(Machine& m, uint16_t ticks) {
  pause_ticks(m, ticks);
}

void digitizer_reset_ascii(Machine& m, uint16_t base) {
  serial_init_8n1(m, base);
  serial_send_byte(m, base, kReset);
  serial_pause_ticks(m, 4);
}

void digitizer_reset_binary(Machine& m, uint16_t base) {
  serial_init(m, base, kLine8O1);
  serial_send_byte(m, base, kReset);
  serial_pause_ticks(m, 4);
}

// The retry counter of a point read.
struct Retry {
  int count = 0;
  void set_retry_count(int n) { count = n; }
  int next_retry() { return --count; }
};

// Four decimal characters to a number, each taken as its code minus 48 (the framing of the
// answer has been checked; the digits themselves are not). 16-bit arithmetic, as the
// coordinates are 16-bit.
int16_t parse_four_digits(const uint8_t* text) {
  constexpr int kMultiplier = 10;
  int value = 0;
  for (int i = 0; i < 4; ++i) value = value * kMultiplier + (int(text[i]) - '0');
  return int16_t(uint16_t(value));
}

// Receives bytes until one satisfies starts (at most kMaxSkipped others before it).
template <typename Starts>
int receive_start(Machine& m, uint16_t base, Starts starts) {
  for (int skipped = 0; skipped <= kMaxSkipped; ++skipped) {
    const int b = serial_receive_byte(m, base);
    if (b == kTimedOut || starts(b)) return b;
  }
  return kTimedOut;
}

bool read_ascii_once(Machine& m, uint16_t base, int16_t& x, int16_t& y, int16_t& button) {
  std::array<uint8_t, 13> buffer{};
  serial_send_byte(m, base, kPoint);
  const int first = receive_start(m, base, [](int b) { return b >= '0' && b <= '9'; });
  if (first == kTimedOut) return false;
  buffer[0] = uint8_t(first);
  for (size_t i = 1; i < buffer.size(); ++i) {
    const int b = serial_receive_byte(m, base);
    if (b == kTimedOut) return false;
    buffer[i] = uint8_t(b);
  }
  if (buffer[4] != ',' || buffer[9] != ',' || buffer[11] != 0x0D || buffer[12] != 0x0A)
    return false;
  x = parse_four_digits(&buffer[0]);
  y = parse_four_digits(&buffer[5]);
  button = buffer[10] >= '0' && buffer[10] <= '4' ? int16_t(buffer[10] - '0') : 0;
  return true;
}

bool read_binary_once(Machine& m, uint16_t base, int16_t& x, int16_t& y, int16_t& buttons) {
  std::array<int, 5> packet{};
  serial_send_byte(m, base, kPoint);
  packet[0] = receive_start(m, base, [](int b) { return (b & 0x80) != 0; });
  if (packet[0] == kTimedOut) return false;
  for (size_t i = 1; i < packet.size(); ++i) {
    packet[i] = serial_receive_byte(m, base);
    if (packet[i] == kTimedOut) return false;
  }
  buttons = int16_t(packet[0] & 7);
  x = int16_t((packet[1] & 0x7F) + 128 * packet[2]);
  y = int16_t((packet[3] & 0x7F) + 128 * packet[4]);
  return true;
}

// Tries a point read up to kTries times, resetting the tablet after each failure.
template <typename ReadOnce, typename Reset>
void read_point(Machine& m, int16_t& x, int16_t& y, int16_t& button, ReadOnce read_once,
                Reset reset) {
  const uint16_t base = port_base(m);
  if (base != 0) {
    Retry retry;
    retry.set_retry_count(kTries);
    for (;;) {
      int16_t px = 0, py = 0, pb = 0;
      if (read_once(m, base, px, py, pb)) {
        x = px, y = py, button = pb;
        return;
      }
      reset(m, base);
      if (retry.next_retry() <= 0) break;
    }
  }
  x = y = button = 0;
}

}  // namespace

void digitizer_init_ascii(Machine& m) {
  if (const uint16_t base = port_base(m)) serial_init_8n1(m, base);
}

void digitizer_init_binary(Machine& m) {
  if (const uint16_t base = port_base(m)) digitizer_reset_binary(m, base);
}

void digitizer_detect(Machine& m, int16_t& absent) {
  absent = 1;
  const uint16_t base = port_base(m);
  if (base == 0) return;
  for (int i = 0; i < kDetectTries; ++i) {
    serial_send_byte(m, base, kStatus);
    serial_pause_ticks(m, 8);
    const int b = serial_receive_byte(m, base);
    if (b == kTimedOut) continue;
    if ((b & 7) == 7) {
      absent = 0;
      return;
    }
    serial_pause_ticks(m, 1);
  }
}

void digitizer_read_ascii(Machine& m, int16_t& x, int16_t& y, int16_t& button) {
  read_point(m, x, y, button, read_ascii_once, digitizer_reset_ascii);
}

void digitizer_read_binary(Machine& m, int16_t& x, int16_t& y, int16_t& buttons) {
  read_point(m, x, y, buttons, read_binary_once, digitizer_reset_binary);
}

}  // namespace devices
