// Printer output through DOS, one character at a time.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {
class Machine;
}

namespace devices {

// Sends the first count bytes of text (at most the text's length; a count of 0 or less sends
// nothing).
void printer_write_bytes(platform::Machine& m, std::string_view text, const int16_t& count);
// Sends the first byte of ch (nothing for an empty text).
void printer_write_char(platform::Machine& m, std::string_view ch);
// Sends value as five decimal digits with leading zeros, then CR and LF.
void printer_write_number(platform::Machine& m, uint16_t value);

}  // namespace devices
