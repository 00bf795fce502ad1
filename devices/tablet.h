// A digitizer tablet on the first serial port (9600 baud, polled), as a pointing device in
// place of the mouse. The tablet answers one-byte commands ("D" reset, "P" one point,
// "w" status) in a text protocol ("XXXX,YYYY,B" CR LF) or a binary one (a sync byte with the
// buttons, then x and y in two 7-bit halves each).
//
// The port is the first serial port of the BIOS data area (word 0040:0000h). Where that word
// is 0 there is no port and so no tablet: nothing is written to any port, detection answers
// absent and the reads give 0, 0, 0.
//
// Every byte transfer is bounded by poll counts, and a read gives up after five failed tries
// (each followed by a reset of the tablet), so a missing or babbling tablet never hangs a
// program.
#pragma once

#include <cstdint>

namespace platform {
class Machine;
}

namespace devices {

// Programs the port for the text protocol: 8 data bits, no parity, 1 stop bit. Sends nothing.
void digitizer_init_ascii(platform::Machine& m);
// Programs the port for the binary protocol (8 data bits, odd parity, 1 stop bit), resets the
// tablet and pauses 4 timer ticks.
void digitizer_init_binary(platform::Machine& m);
// absent = 0 when the tablet answers the status request, 1 when not.
void digitizer_detect(platform::Machine& m, int16_t& absent);
// One point in the text protocol: button 0-4 (another button digit gives 0); 0, 0, 0 when
// five tries fail.
void digitizer_read_ascii(platform::Machine& m, int16_t& x, int16_t& y, int16_t& button);
// One point in the binary protocol: buttons 0-7; 0, 0, 0 when five tries fail.
void digitizer_read_binary(platform::Machine& m, int16_t& x, int16_t& y, int16_t& buttons);

}  // namespace devices
