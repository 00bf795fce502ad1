#include "platform/io/dos_io.h"

#include <string>

#include "platform/machine.h"

namespace platform::io {
namespace {

// Ctrl-C, or the empty key word the BIOS stores for Ctrl-Break.
bool is_break_key(const Key& k) {
  return k.ascii == 3 || (k.ascii == 0 && k.scan == 0);
}
// INT 16h 00h reports the keys of the enhanced block (E0h) as plain extended keys.
bool is_extended(const Key& k) {
  return k.scan != 0 && (k.ascii == 0 || k.ascii == 0xE0);
}

bool key_waiting(Machine& m) {
  return m.keyboard().dos_pending_scan || !m.keyboard().empty();
}

// Hands a break to the installed handler: raises shell::BreakSignal.
void raise_break(Machine& m) {
  m.request_break();
  m.check_break();
}

// Turns the key at the head of the buffer (or the owed scan code) into the byte DOS returns.
uint8_t take_byte(Machine& m, bool check) {
  Keyboard& kb = m.keyboard();
  if (kb.dos_pending_scan) {
    const uint8_t scan = *kb.dos_pending_scan;
    kb.dos_pending_scan.reset();
    return scan;
  }
  const Key k = *kb.pop();
  if (is_break_key(k)) {
    if (check && m.break_handler_installed()) raise_break(m);
    return 3;
  }
  if (is_extended(k)) {
    kb.dos_pending_scan = k.scan;
    return 0;
  }
  return k.ascii;
}

// Waits for a key, letting the front end work meanwhile; nullopt when the input has ended.
std::optional<uint8_t> wait_byte(Machine& m, bool check) {
  m.check_interrupt();
  if (check) m.check_break();
  while (!key_waiting(m)) {
    m.idle();
    if (check) m.check_break();
    if (!key_waiting(m) && m.input_ended()) return std::nullopt;
  }
  return take_byte(m, check);
}

}  // namespace

uint8_t dos_read_char_echo(Machine& m) {
  const bool owed = m.keyboard().dos_pending_scan.has_value();
  const auto b = wait_byte(m, true);
  if (!b) return kEndOfInput;
  // The two halves of an extended key are not characters; nothing is echoed for them.
  const bool extended_half = owed || (*b == 0 && m.keyboard().dos_pending_scan);
  if (!extended_half) m.console_write(std::string(1, char(*b)));
  return *b;
}

uint8_t dos_read_char_no_echo(Machine& m) {
  return wait_byte(m, true).value_or(kEndOfInput);
}

uint8_t dos_read_char_raw(Machine& m) {
  return wait_byte(m, false).value_or(kEndOfInput);
}

std::optional<uint8_t> dos_direct_console_io(Machine& m, uint8_t dl) {
  m.check_interrupt();
  if (dl != 0xFF) {
    m.console_write(std::string(1, char(dl)));
    return dl;
  }
  if (!key_waiting(m)) m.idle();
  if (!key_waiting(m)) return std::nullopt;
  return take_byte(m, false);
}

uint8_t dos_input_status(Machine& m) {
  m.check_interrupt();
  m.check_break();
  if (!key_waiting(m)) m.idle();
  m.check_break();
  Keyboard& kb = m.keyboard();
  if (!kb.dos_pending_scan && kb.peek() && is_break_key(*kb.peek()) &&
      m.break_handler_installed()) {
    kb.pop();
    raise_break(m);
  }
  return key_waiting(m) ? 0xFF : 0x00;
}

std::optional<uint8_t> dos_flush_and_call(Machine& m, uint8_t al, uint8_t dl) {
  m.keyboard().flush();
  switch (al) {
    case 0x01:
      return dos_read_char_echo(m);
    case 0x06:
      return dos_direct_console_io(m, dl);
    case 0x07:
      return dos_read_char_raw(m);
    case 0x08:
      return dos_read_char_no_echo(m);
    default:
      return std::nullopt;
  }
}

int dos_console_read(Machine& m) {
  const auto b = wait_byte(m, true);
  return b ? int(*b) : -1;
}

void dos_print_char(Machine& m, uint8_t ch) {
  m.check_interrupt();
  m.check_break();
  const std::string bytes(1, char(ch));
  if (auto& hook = m.dos().devices().printer_write)
    hook(bytes);
  else
    m.printer().write(bytes);
}

DosDate dos_get_date(Machine& m) {
  m.check_interrupt();
  const DateTime t = m.clock().now();
  return {t.year, t.month, t.day, m.clock().weekday()};
}

DosTime dos_get_time(Machine& m) {
  m.check_interrupt();
  const DateTime t = m.clock().now();
  return {t.hour, t.minute, t.second, t.hundredths};
}

}  // namespace platform::io
