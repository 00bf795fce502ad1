// The BIOS keys (scan code and CP437 character, as INT 16h reads them) of characters, named
// keys and their Alt, Ctrl and Shift combinations. Letters, digits and punctuation sit on the
// keys of the US layout, whose scan codes the programs' hotkey tables assume; the German
// letters sit on their keys of the German layout (a-umlaut 28h, o-umlaut 27h, u-umlaut 1Ah,
// sharp s 0Ch, the capitals on the same keys); any other CP437 character comes with scan
// code 0, as an Alt+keypad entry does.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/io/keyboard.h"

namespace platform::host {

enum class Modifier { None, Shift, Ctrl, Alt };

// The key that types the character.
io::Key key_for_char(uint8_t cp437);
// The character's key pressed with a modifier; nullopt when the BIOS has no code for it
// (Ctrl+1, Alt+e-acute, ...).
std::optional<io::Key> char_key(uint8_t cp437, Modifier mod);
// Enter Esc Tab Backspace Space Up Down Left Right Home End PgUp PgDn Ins Del F1-F10, in any
// letter case, with a modifier; nullopt for another name.
std::optional<io::Key> named_key(std::string_view name, Modifier mod);

// Shift-state bits (INT 16h function 02h).
constexpr uint8_t kShiftRight = 0x01, kShiftLeft = 0x02, kCtrlDown = 0x04, kAltDown = 0x08;

}  // namespace platform::host
