// Key scripts: the input of a headless run, one step per line.
//
//   type TEXT | type "TEXT"   characters (UTF-8 in the script, CP437 to the program)
//   key [Alt+|Ctrl+|Shift+]NAME   a named key (Enter, F1, PgDn, ...) or a single character
//   mouse X Y                 move the pointer to a pixel
//   click left|right|middle [X Y]
//   wait SECONDS              let virtual time pass
//   snap NAME                 write NAME.png and NAME.txt into the snapshot folder
//   expect "TEXT"             the screen text must show TEXT within 10 virtual seconds
//   tablet X Y BUTTON         the tablet pen at X, Y (tablet units) with buttons BUTTON (0-7)
//
// A "#" at the start of a word outside quotes starts a comment; blank lines are skipped. In
// quoted texts \" and \\ stand for " and \.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/keyboard.h"

namespace platform::host {

struct Step {
  enum class Kind { Type, Key, Mouse, Click, Wait, Snap, Expect, Tablet };
  Kind kind = Kind::Type;
  int line = 0;               // line number in the script, from 1
  std::vector<io::Key> keys;  // Type: one key a character; Key: the one key
  uint8_t shift_state = 0;    // Key: the modifier bits held while it is delivered
  int x = 0, y = 0;           // Mouse, Click (with position), Tablet
  bool has_position = false;  // Click
  uint16_t buttons = 0;       // Click: the mouse button bit; Tablet: the pen buttons
  double seconds = 0;         // Wait
  std::string text;           // Snap: the name; Expect: the CP437 text
};

struct KeyScript {
  std::vector<Step> steps;
  std::vector<std::string> errors;  // "line N: ..." for every line that is not a valid step
  bool ok() const { return errors.empty(); }
};

KeyScript parse_key_script(std::string_view utf8);
// Reads and parses a script file; an unreadable file, or one larger than kMaxScriptBytes (a
// device that never ends, a wrong file), gives one error naming it.
constexpr size_t kMaxScriptBytes = size_t(4) << 20;
KeyScript load_key_script(const std::filesystem::path& path);

// Names for snapshot files: letters, digits, "_", "-" and ".", not starting with ".", at most
// 64 characters, so that a name never leaves the snapshot folder.
bool valid_snap_name(std::string_view name);

}  // namespace platform::host
