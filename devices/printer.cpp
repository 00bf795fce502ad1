/*
 * Passes text and numbers to DOS byte by byte.
 */
#include "devices/printer.h"

#include <algorithm>

#include "platform/io/dos_io.h"
#include "platform/machine.h"

namespace devices {

void printer_write_bytes(platform::Machine& m, std::string_view text, const int16_t& count) {
  // The sign is tested before the cast; -1 as size_t would be huge and select the whole text.
  const size_t n = count <= 0 ? 0 : std::min(text.size(), size_t(count));
  for (size_t i = 0; i < n; ++i) platform::io::dos_print_char(m, uint8_t(text[i]));
}

void printer_write_char(platform::Machine& m, std::string_view ch) {
  if (!ch.empty()) platform::io::dos_print_char(m, uint8_t(ch.front()));
}

void printer_write_number(platform::Machine& m, uint16_t value) {
  // 407 prints as 00407; after place 1 the division gives 0 and ends the loop.
  for (unsigned place = 10000; place >= 1; place /= 10)
    platform::io::dos_print_char(m, uint8_t('0' + value / place % 10));
  platform::io::dos_print_char(m, 0x0D);
  platform::io::dos_print_char(m, 0x0A);
}

}  // namespace devices
