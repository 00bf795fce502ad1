#include "devices/keyboard.h"

#include <string>

#include "platform/io/dos_io.h"
#include "platform/machine.h"

namespace devices {
namespace {

void set_low_byte(int16_t& variable, uint8_t value) {
  variable = int16_t((uint16_t(variable) & 0xFF00) | value);
}

}  // namespace

void key_available(platform::Machine& m, int16_t& flag) {
  set_low_byte(flag, platform::io::dos_input_status(m));
}

void key_read(platform::Machine& m, int16_t& ch) {
  set_low_byte(ch, platform::io::dos_read_char_no_echo(m));
}

void key_read_bios(platform::Machine& m, int16_t& scan, int16_t& ch) {
  const platform::io::Key key = m.bios().keyboard_read();
  set_low_byte(scan, key.scan);
  set_low_byte(ch, key.ascii);
}

void key_flush(platform::Machine& m) {
  platform::io::dos_flush_and_call(m, 0);
}

void wait_any_key(platform::Machine& m) {
  // An extended key reads as 0 and then its scan code; taking only the 0 would leave the
  // scan code to the next read as if it were a key of its own.
  if (platform::io::dos_read_char_no_echo(m) == 0 && m.keyboard().dos_pending_scan)
    platform::io::dos_read_char_no_echo(m);
}

void screen_put_char(platform::Machine& m, uint8_t ch) {
  m.check_break();
  m.console_write(std::string(1, char(ch)));
}

}  // namespace devices
