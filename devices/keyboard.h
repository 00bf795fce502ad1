// The keyboard and console calls of the programs: testing for and reading a key, emptying the
// keyboard buffer, and writing a character to the standard output.
//
// The byte results (flag, character, scan code) go into the low byte of the caller's
// variable; its high byte is left as it was, so callers clear the variable first. A 32-bit
// caller widens the 16-bit variable with its sign; cleared first, it then holds 0 to 255.
//
// A read that waits lets the front end work meanwhile; when the input has ended for good it
// gives Ctrl-Z (1Ah) instead of waiting (key_read_bios: a zero key).
#pragma once

#include <cstdint>

namespace platform {
class Machine;
}

namespace devices {

// 0 no key waiting, 255 a key is waiting.
void key_available(platform::Machine& m, int16_t& flag);
// Waits for a key (no echo) and gives its character code; an extended key gives 0, and its
// scan code comes with the next read.
void key_read(platform::Machine& m, int16_t& ch);
// BIOS keyboard read: the scan code and the character code of the next key.
void key_read_bios(platform::Machine& m, int16_t& scan, int16_t& ch);
// Empties the keyboard buffer without reading it.
void key_flush(platform::Machine& m);
// Waits for a key and discards it, an extended key with its scan code.
void wait_any_key(platform::Machine& m);
// Writes one character to the standard output.
void screen_put_char(platform::Machine& m, uint8_t ch);

}  // namespace devices
