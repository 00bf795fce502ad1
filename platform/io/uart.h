// A serial port (8250-style UART) on the port bus, polled: the transmit and receive holding
// registers, the divisor latch, the line and modem registers. What is attached to the line is a
// SerialPeer; with none attached, written bytes vanish and nothing ever arrives.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {
class PortBus;
}

namespace platform::io {

struct LineSettings {
  uint32_t baud = 0;  // 0 while the divisor is 0
  int data_bits = 5;
  int stop_bits = 1;
  char parity = 'N';  // N O E M S
};

// The device at the other end of the cable.
class SerialPeer {
 public:
  virtual ~SerialPeer() = default;
  // A byte the PC sent, with the line settings it was sent with.
  virtual void receive(uint8_t byte, const LineSettings& line) = 0;
  // The next byte the device puts on the line, if it has one (taken off its queue).
  virtual std::optional<uint8_t> transmit() = 0;
  // Modem control changed (DTR bit 0, RTS bit 1 of the MCR).
  virtual void modem_control(uint8_t /*mcr*/) {}
  // The status lines the device drives, as the upper half of the modem status register
  // (CTS 10h, DSR 20h, RI 40h, DCD 80h).
  virtual uint8_t modem_status() const = 0;
};

class Uart {
 public:
  static constexpr uint16_t kCom1 = 0x3F8;
  static constexpr uint32_t kClock = 115200;  // baud = kClock / divisor

  // Register offsets from the base port.
  enum : uint16_t {
    kData = 0,
    kIer = 1,
    kIir = 2,
    kLcr = 3,
    kMcr = 4,
    kLsr = 5,
    kMsr = 6,
    kScr = 7
  };
  // Line status bits.
  static constexpr uint8_t kDataReady = 0x01, kThrEmpty = 0x20, kTxEmpty = 0x40;
  // Modem status bits.
  static constexpr uint8_t kCts = 0x10, kDsr = 0x20;

  // Claims base..base+7 on the bus.
  void attach_to(PortBus& bus, uint16_t base = kCom1);
  // The peer stays owned by the caller; nullptr detaches.
  void attach(SerialPeer* peer) { peer_ = peer; }
  SerialPeer* peer() const { return peer_; }

  // Register access. The receive register takes the peer's next byte when a line status read
  // finds it empty, so a byte arrives per poll and reading the data register consumes it.
  uint8_t read(uint16_t offset);
  void write(uint16_t offset, uint8_t value);

  LineSettings line() const;
  uint16_t divisor() const { return divisor_; }

 private:
  uint8_t lines() const { return peer_ ? uint8_t(peer_->modem_status() & 0xF0) : 0; }
  SerialPeer* peer_ = nullptr;
  uint16_t divisor_ = 0;
  uint8_t ier_ = 0, lcr_ = 0, mcr_ = 0, scr_ = 0;
  uint8_t rbr_ = 0;          // the last byte received (reads again once consumed)
  bool data_ready_ = false;  // rbr_ holds a byte not yet read
  uint8_t msr_last_ = 0;     // status lines at the last MSR read, for the delta bits
};

}  // namespace platform::io
