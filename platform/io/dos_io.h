// The DOS character functions on top of the keyboard, the printer and the clock, as the
// programs call them (INT 21h 01h, 05h, 06h, 07h, 08h, 0Bh, 0Ch, 2Ah, 2Ch).
//
// Waiting: a function that waits for a key calls Machine::idle() for as long as the buffer is
// empty, so the front end can deliver input (the headless runner ends the run with its own
// exception when its script is used up). When the front end has declared the input ended
// (Machine::set_input_ended) and the buffer is still empty after idle(), a waiting read gives
// Ctrl-Z (1Ah) instead of waiting forever.
//
// Extended keys read as 0 and then, on the next read, their scan code. Ctrl-C and Ctrl-Break
// (the empty key word the BIOS stores for it) read as character 3; functions 01h, 08h and 0Bh
// hand them to an installed break handler instead (Machine::check_break raises).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/io/clock.h"

namespace platform {
class Machine;
}

namespace platform::io {

constexpr uint8_t kEndOfInput = 0x1A;

uint8_t dos_read_char_echo(Machine& m);     // 01h
uint8_t dos_read_char_no_echo(Machine& m);  // 08h (checks for break)
uint8_t dos_read_char_raw(Machine& m);      // 07h (no break check)
// 06h: dl = FFh reads a key without waiting (nullopt when none: ZF set); any other dl is
// written to the console.
std::optional<uint8_t> dos_direct_console_io(Machine& m, uint8_t dl);
uint8_t dos_input_status(Machine& m);  // 0Bh: FFh a key is waiting, 0 none
// 0Ch: empties the buffer, then runs function al (01h, 06h with dl, 07h, 08h); nullopt for
// any other al or when 06h found no key.
std::optional<uint8_t> dos_flush_and_call(Machine& m, uint8_t al, uint8_t dl = 0xFF);

// The byte source of CON reads (handle 0): 08h semantics; -1 at end of input.
int dos_console_read(Machine& m);

void dos_print_char(Machine& m, uint8_t ch);  // 05h

struct DosDate {
  int year = 1980, month = 1, day = 1, weekday = 2;  // weekday 0 = Sunday
};
struct DosTime {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};
DosDate dos_get_date(Machine& m);  // 2Ah
DosTime dos_get_time(Machine& m);  // 2Ch

}  // namespace platform::io
