/*
 * Turns port accesses into the registers of a polled serial port and passes bytes between the
 * program and the attached peer. A data write reaches the peer at once, with the line settings
 * then in force. An answer waits at the peer until a line status read moves it into the one-byte
 * receive register. Bit 7 of the line control register switches the first two offsets to the
 * divisor, so both directions test it first.
 */
#include "platform/io/uart.h"

#include "platform/bus.h"

namespace platform::io {

void Uart::attach_to(PortBus& bus, uint16_t base) {
  // The bus handlers keep this pointer, so the Uart must stay in place while the bus can call
  // them.
  bus.map(
      base, uint16_t(base + 7), [this, base](uint16_t port) { return read(uint16_t(port - base)); },
      [this, base](uint16_t port, uint8_t v) { write(uint16_t(port - base), v); });
}

LineSettings Uart::line() const {
  LineSettings s;
  s.baud = divisor_ ? kClock / divisor_ : 0;
  s.data_bits = 5 + (lcr_ & 3);
  s.stop_bits = (lcr_ & 4) ? 2 : 1;
  if (!(lcr_ & 0x08))
    s.parity = 'N';
  else if (lcr_ & 0x20)
    s.parity = (lcr_ & 0x10) ? 'S' : 'M';
  else
    s.parity = (lcr_ & 0x10) ? 'E' : 'O';
  return s;
}

uint8_t Uart::read(uint16_t offset) {
  const bool dlab = lcr_ & 0x80;
  switch (offset & 7) {
    case kData:
      if (dlab) return uint8_t(divisor_);
      data_ready_ = false;
      return rbr_;
    case kIer:
      return dlab ? uint8_t(divisor_ >> 8) : ier_;
    case kIir:
      // Polled use: report the highest pending source among the enabled ones.
      if ((ier_ & 1) && data_ready_) return 0x04;
      if (ier_ & 2) return 0x02;
      return 0x01;
    case kLcr:
      return lcr_;
    case kMcr:
      return mcr_;
    case kLsr:
      // The peer is asked only while the register is free, so an unread byte is never overwritten.
      if (!data_ready_ && peer_) {
        if (auto b = peer_->transmit()) {
          rbr_ = *b;
          data_ready_ = true;
        }
      }
      // The transmitter is always idle: a byte written leaves at once.
      return uint8_t((data_ready_ ? kDataReady : 0) | kThrEmpty | kTxEmpty);
    case kMsr: {
      const uint8_t now = lines();
      const uint8_t changed = uint8_t(now ^ msr_last_);
      // Reports changes since the last read, for RI only its fall. Lines going from 00h to 30h
      // read as 33h, then as 30h.
      uint8_t delta =
          uint8_t(((changed & 0x10) ? 1 : 0) | ((changed & 0x20) ? 2 : 0) |
                  ((msr_last_ & 0x40) && !(now & 0x40) ? 4 : 0) | ((changed & 0x80) ? 8 : 0));
      msr_last_ = now;
      return uint8_t(now | delta);
    }
    default:
      return scr_;
  }
}

void Uart::write(uint16_t offset, uint8_t value) {
  const bool dlab = lcr_ & 0x80;
  switch (offset & 7) {
    case kData:
      if (dlab) {
        divisor_ = uint16_t((divisor_ & 0xFF00) | value);
      } else if (peer_) {
        peer_->receive(value, line());
      }
      break;
    case kIer:
      if (dlab)
        divisor_ = uint16_t((divisor_ & 0x00FF) | (value << 8));
      else
        ier_ = value & 0x0F;
      break;
    case kLcr:
      lcr_ = value;
      break;
    case kMcr:
      mcr_ = value & 0x1F;
      if (peer_) peer_->modem_control(mcr_);
      break;
    case kScr:
      scr_ = value;
      break;
    default:  // IIR (FIFO control on later chips), LSR and MSR ignore writes
      break;
  }
}

}  // namespace platform::io
