/*
 * Draws and operates one push key, item 0 of the pull-down key table, by pointer or by Alt letter.
 * The entry pulldown_key_hit first places the key at the current field's cell; with MK 1 it only
 * paints, otherwise it turns a click or a matching Alt key into one hit, which changes the value
 * and redraws. The raised and sunken drawing routines work on any row, column and text, and their
 * pointer forms keep the pointer image intact around the drawing. A locked key that was hit stays
 * sunken until release_key raises it.
 */
#include "screenui/pulldown_keys.h"

#include <cmath>
#include <string_view>

#include "devices/graphics.h"
#include "devices/text.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "screenui/boxes.h"
#include "screenui/scroll_bars.h"

namespace screenui {

namespace {

// The letters of the Alt keys by scan code, from scan code 10h; "." marks a code of no letter.
constexpr std::string_view kAltLetters = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";

struct KeyRect {
  int x1, y1, x2, y2;
};

// The corners are inclusive pixels of 8x14 cells: row 15, column 10 with 5 characters gives x 72
// to 111 and y 196 to 209.
KeyRect key_rect(int row, int col, const std::string& text) {
  const int x1 = 8 * (col - 1), y1 = 14 * (row - 1);
  return {x1, y1, x1 + 8 * int(text.size()) - 1, y1 + 13};
}

// The highlighted part of a key text: characters p .. p + n - 1, cut at the text's end.
struct HotkeyPart {
  int first = 0;  // 0: nothing to highlight
  std::string_view chars;
};

// The code is 100 * position + length: 203 means three characters from the second on. The test on
// p keeps the start inside the text, as substr would throw beyond its end. The result is a view
// into text, so text must outlive it.
HotkeyPart hotkey_part(int16_t hotkey, const std::string& text) {
  const int p = hotkey / 100, n = hotkey - 100 * p;
  if (p < 1 || n < 1 || p > int(text.size())) return {};
  return {p, std::string_view(text).substr(size_t(p - 1), size_t(n))};
}

// The character an Alt key is compared with: the first highlighted one (0 when the code names
// no position inside the text).
char hotkey_character(int16_t hotkey, const std::string& text) {
  // The length part is ignored here. Only a to z are raised to capitals, because alt_key_letter
  // returns capitals.
  const int p = hotkey / 100;
  if (p < 1 || p > int(text.size())) return 0;
  const char ch = text[size_t(p - 1)];
  return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
}

void colours(ProgramContext& ctx, int16_t fg, int16_t bg) {
  devices::set_colors(ctx.gfx(), fg, bg);
}

// An empty text is replaced in the caller's own string, so the report appears once and later calls
// find " ERROR ". The report is itself a key with a text that is not empty, so the nested
// draw_key_raised does not come back here a second time.
void check_text(ProgramContext& ctx, std::string& text) {
  if (!text.empty()) return;
  std::string error_key = " FEHLER IM BELEGEN DER PULLDOWNTASTEN  ";
  const int16_t hotkey = 0, mode = 1, row = 15, col = 10;
  draw_key_raised(ctx, hotkey, mode, row, col, error_key);
  text = " ERROR ";
}

void line(ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour) {
  const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
  const int16_t solid = 1, xor_on = 1;
  devices::draw_line(ctx.gfx(), ax, ay, bx, by, colour, solid, xor_on);
}

void outline(ProgramContext& ctx, int x1, int y1, int x2, int y2, int16_t colour) {
  const int16_t ax = int16_t(x1), ay = int16_t(y1), bx = int16_t(x2), by = int16_t(y2);
  draw_rectangle_outline(ctx, ax, ay, bx, by, colour);
}

// The pointer-aware forms: the pointer is taken off before and drawn again after the key, in
// the input pass only.
template <typename Draw>
void with_pointer(ProgramContext& ctx, Draw draw) {
  // Both conditions are read once before drawing, so that taking the pointer off and drawing it
  // again stay paired.
  const bool input_pass = ctx.common.MK == 2;
  const bool device = ctx.common.pointer.PtrDevice != 0;
  if (input_pass && device) pointer_io::remove(ctx);
  draw();
  if (input_pass) {
    pointer_io::set_colours(ctx, colour_entry(ctx, 14), ctx.common.SavedBackground);
    if (device) pointer_io::draw(ctx, ctx.common.pointer.PtrX, ctx.common.pointer.PtrY);
  }
}

// Tests the pointer (widened) against item 0's key cells.
bool pointer_on_item0(ProgramContext& ctx) {
  const PulldownKeyTable& k = ctx.common.keys;
  const int16_t width = int16_t(k.KeyText[0].size());
  int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0, mode = 0;
  cells_to_pixel_rect(ctx, k.KeyCol[0], width, x1, x2, k.KeyRow[0], y1, y2);
  pointer_in_rectangle(ctx, x1, y1, x2, y2, mode);
  return mode == 1;
}

// Whether the pointer cell lies on item 0's key.
bool pointer_cell_on_item0(const ProgramContext& ctx) {
  const PulldownKeyTable& k = ctx.common.keys;
  const PointerState& p = ctx.common.pointer;
  // This cell test decides whether a click counts, while the pixel test above decides whether the
  // pointer must come off for drawing. A key at column 10 with 7 characters covers columns 10 to
  // 16.
  return p.PtrRow == k.KeyRow[0] && k.KeyCol[0] <= p.PtrCol &&
         p.PtrCol <= k.KeyCol[0] + int(k.KeyText[0].size()) - 1;
}

void draw_item0_raised(ProgramContext& ctx, bool pointer_aware) {
  PulldownKeyTable& k = ctx.common.keys;
  const int16_t mode = 1;
  if (pointer_aware)
    draw_key_raised_pointer(ctx, k.KeyHotkey[0], mode, k.KeyRow[0], k.KeyCol[0], k.KeyText[0]);
  else
    draw_key_raised(ctx, k.KeyHotkey[0], mode, k.KeyRow[0], k.KeyCol[0], k.KeyText[0]);
}

void draw_item0_sunken(ProgramContext& ctx, bool pointer_aware) {
  PulldownKeyTable& k = ctx.common.keys;
  // This is a variable of its own because draw_key_sunken writes the mode's magnitude back into
  // it.
  int16_t mode = 3;
  if (pointer_aware)
    draw_key_sunken_pointer(ctx, k.KeyHotkey[0], mode, k.KeyRow[0], k.KeyCol[0], k.KeyText[0]);
  else
    draw_key_sunken(ctx, k.KeyHotkey[0], mode, k.KeyRow[0], k.KeyCol[0], k.KeyText[0]);
}

// Must run before item 0 is drawn or tested, since those routines read the cell from the table and
// not from the field request.
void place_item0(ProgramContext& ctx) {
  ctx.common.keys.KeyRow[0] = runtime::cint(ctx.common.request.FieldRow);
  ctx.common.keys.KeyCol[0] = runtime::cint(ctx.common.request.FieldCol);
}

// Unlocked, the key toggles: value 1 becomes 0 and is drawn raised, value 0 becomes 1 and is drawn
// sunken. Locked, it keeps its value and is drawn sunken. The highlight flag is on only while
// drawing, as the drawing routines colour the hotkey characters by it.
void hit(ProgramContext& ctx) {
  SharedCommon& c = ctx.common;
  PulldownKeyTable& k = c.keys;
  const bool on_key = pointer_on_item0(ctx);
  k.KeyMark[0] = 1;
  c.request.HotkeyHighlight = 1;
  if (k.KeyLocked[0] == 0 && k.KeyValue[0] == 1) {
    k.KeyValue[0] = 0;
    draw_item0_raised(ctx, on_key);
  } else {
    if (k.KeyLocked[0] == 0) k.KeyValue[0] = 1;
    draw_item0_sunken(ctx, on_key);
  }
  c.request.HotkeyHighlight = 0;
  // With 35, poll_pointer_event reports no event away from list keys and scroll bar until the
  // button is released, so a held button neither hits again nor picks up a value.
  if (on_key) c.engine.DragKind = 35;
}

}  // namespace

char alt_key_letter(const std::string& key) {
  if (key.empty() || key[0] != '\0') return 0;
  // Without the unsigned cast, codes above 127 such as 129 and 130 could come out negative and
  // miss the second range.
  const int s = static_cast<unsigned char>(key.back());
  char letter = 0;
  if (s >= 16 && s <= 50) {
    // Scan code 30 gives index 14, the letter A; the 35 entries cover codes 16 to 50 exactly.
    letter = kAltLetters[size_t(s - 16)];
  } else if (s >= 120 && s <= 130) {
    // Codes 120 to 128 become "1" to "9", as 120 - 71 is 49, the character "1"; 129 gives "0" and
    // 130 gives "?".
    const int code = s - 71;
    letter = code == 58 ? '0' : code == 59 ? '?' : char(code);
  }
  return letter == '.' ? 0 : letter;
}

void draw_key_raised(ProgramContext& ctx, const int16_t& hotkey, const int16_t& mode,
                     const int16_t& row, const int16_t& col, std::string& text) {
  // Comes before key_rect, because a replaced text also sets the key's width.
  check_text(ctx, text);
  const KeyRect r = key_rect(row, col, text);
  // Callers never ask for raised mode 4; it ends the program as a run-time stop.
  if (mode == 4) throw runtime::RuntimeError(runtime::kIllegalFunctionCall);
  // Modes 1 and 3 paint face, text and box; other modes go straight to the outline.
  if (mode == 1 || mode == 3) {
    colours(ctx, colour_entry(ctx, 7), colour_entry(ctx, 8));
    const int16_t y = int16_t(r.y1 + 1), x = int16_t(r.x1), opaque = 1;
    devices::draw_text_bios8(ctx.gfx(), y, x, text, opaque);
    const HotkeyPart part = hotkey_part(hotkey, text);
    if (part.first > 0 && ctx.common.request.HotkeyHighlight != 0) {
      colours(ctx, colour_entry(ctx, 19), colour_entry(ctx, 8));
      // The highlighted characters are printed over the same cells: hotkey 301 on a key at column
      // 10 starts at x 72 + 16 = 88.
      const int16_t hx = int16_t(r.x1 + 8 * (part.first - 1));
      devices::draw_text_bios8(ctx.gfx(), y, hx, part.chars, opaque);
    }
    const int16_t x1 = int16_t(r.x1), y2 = int16_t(r.y2), x2 = int16_t(r.x2), y1 = int16_t(r.y1);
    draw_3d_box(ctx, x1, y2, x2, y1, -1, colour_entry(ctx, 10), colour_entry(ctx, 9));
  }
  if (mode == 3) {
    line(ctx, r.x1, r.y2 - 1, r.x1, r.y1, colour_entry(ctx, 11));
    line(ctx, r.x2, r.y2 - 1, r.x2, r.y1, colour_entry(ctx, 11));
  } else {
    outline(ctx, r.x1, r.y2, r.x2, r.y1, colour_entry(ctx, 11));
  }
  colours(ctx, colour_entry(ctx, 1), colour_entry(ctx, 2));
}

void draw_key_sunken(ProgramContext& ctx, const int16_t& hotkey, int16_t& mode, const int16_t& row,
                     const int16_t& col, std::string& text) {
  check_text(ctx, text);
  KeyRect r = key_rect(row, col, text);
  if (mode == 0 || mode == 2) {
    outline(ctx, r.x1, r.y2, r.x2, r.y1, colour_entry(ctx, 13));
    colours(ctx, colour_entry(ctx, 1), colour_entry(ctx, 2));
    return;
  }
  // The shift is tested before the sign is dropped, so -4 gets the look of mode 4 without moving
  // down 9 pixels. Since the magnitude is stored in the caller's variable, a repeated call with
  // that variable does shift.
  if (mode == 4) {
    r.y1 += 9;
    r.y2 += 9;
  }
  mode = int16_t(std::abs(int(mode)));
  if (mode == 4) {
    colours(ctx, colour_entry(ctx, 17), colour_entry(ctx, 18));
  } else {
    const int16_t x1 = int16_t(r.x1), y1 = int16_t(r.y1), x2 = int16_t(r.x2), y2 = int16_t(r.y2);
    devices::fill_rect(ctx.gfx(), x1, y1, x2, y2, colour_entry(ctx, 13));
    colours(ctx, colour_entry(ctx, 12), colour_entry(ctx, 13));
  }
  const int16_t y = int16_t(r.y1 + 4), x = int16_t(r.x1 + 3), transparent = 0;
  devices::draw_text_bios8_at(ctx.gfx(), y, x, text, transparent);
  const HotkeyPart part = hotkey_part(hotkey, text);
  if (part.first > 0 && ctx.common.request.HotkeyHighlight != 0) {
    colours(ctx, colour_entry(ctx, 19), colour_entry(ctx, 13));
    const int16_t hx = int16_t(r.x1 + 3 + 8 * (part.first - 1));
    devices::draw_text_bios8_at(ctx.gfx(), y, hx, part.chars, transparent);
  }
  // Mode 4 draws text alone: it has neither the fill above nor these two frames.
  if (mode < 4) {
    outline(ctx, r.x1 + 1, r.y2 - 1, r.x2 - 1, r.y1 + 1, colour_entry(ctx, 9));
    outline(ctx, r.x1, r.y2, r.x2, r.y1, colour_entry(ctx, 11));
  }
  colours(ctx, colour_entry(ctx, 1), colour_entry(ctx, 2));
}

void draw_key_raised_pointer(ProgramContext& ctx, const int16_t& hotkey, const int16_t& mode,
                             const int16_t& row, const int16_t& col, std::string& text) {
  with_pointer(ctx, [&] { draw_key_raised(ctx, hotkey, mode, row, col, text); });
}

void draw_key_sunken_pointer(ProgramContext& ctx, const int16_t& hotkey, int16_t& mode,
                             const int16_t& row, const int16_t& col, std::string& text) {
  with_pointer(ctx, [&] { draw_key_sunken(ctx, hotkey, mode, row, col, text); });
}

void pulldown_key_hit(ProgramContext& ctx, std::string& key) {
  SharedCommon& c = ctx.common;
  PulldownKeyTable& k = c.keys;
  c.request.HotkeyHighlight = 1;
  c.ExitKeyClass = ExitKeyClass::None;
  place_item0(ctx);

  if (c.MK == 1) {
    // The key is drawn as in the input pass; the pointer comes off only when it lies on it.
    c.MK = 2;
    // MK is 2 only while painting and goes back to 1 before the return. The plain drawing forms
    // are used because the pointer is handled here, and with_pointer would do it twice.
    const bool on_key = pointer_on_item0(ctx);
    if (on_key) pointer_io::remove(ctx);
    // A key locked with 1 starts raised whatever its value; an unlocked one shows its value.
    if (k.KeyLocked[0] == 1 || (k.KeyLocked[0] == 0 && k.KeyValue[0] == 0))
      draw_item0_raised(ctx, false);
    else
      draw_item0_sunken(ctx, false);
    if (on_key) show_mouse(ctx, c.pointer.PtrX, c.pointer.PtrY);
    c.MK = 1;
    return;
  }

  PointerState& p = c.pointer;
  if (p.PtrEvent == 30) {
    // A value picked up over the key counts as a click on it.
    if (!pointer_cell_on_item0(ctx)) return;
    p.PtrEvent = 1;
    c.engine.DragKind = 35;
  }
  // A click is settled here even when it misses the key, so key is examined only without one.
  if (p.PtrEvent == 1) {
    if (pointer_cell_on_item0(ctx)) hit(ctx);
    return;
  }

  const char letter = alt_key_letter(key);
  // Must leave before the comparison: hotkey_character also gives 0 when the code names no
  // position, and the two would match.
  if (letter == 0) return;
  if (hotkey_character(k.KeyHotkey[0], k.KeyText[0]) != letter) return;
  // The keystroke is used up, so the caller finds key empty.
  key.clear();
  hit(ctx);
  c.InputSource = 4;
}

void set_key_texts(ProgramContext& ctx) {
  KeyTexts& t = ctx.common.key_texts;
  // Built from a character list, because a literal beginning with a zero character would convert
  // to an empty string.
  const auto special = [](char scan) { return std::string{'\0', scan}; };
  t.KeyHome = special('\x47');
  t.KeyBackspace = "\x08";
  t.KeyPgUp = special('\x49');
  t.KeyPgDn = special('\x51');
  t.KeyUp = special('\x48');
  t.KeyDown = special('\x50');
  t.KeyLeft = special('\x4B');
  t.KeyRight = special('\x4D');
  t.KeyEsc = "\x1B";
  t.KeyDel = special('\x53');
  t.KeyIns = special('\x52');
  t.KeyF1 = special('\x3B');
  t.KeyEnd = special('\x4F');
  t.KeyCtrlRight = special('\x74');
  t.KeyCtrlLeft = special('\x73');
  t.KeyEnter = "\x0D";
  t.KeyPlus = "+";
  t.KeyTab = "\x09";
}

// Acts only on a key locked with 1. The field request must still describe this key, as its cell is
// taken from there again.
void release_key(ProgramContext& ctx) {
  SharedCommon& c = ctx.common;
  if (c.keys.KeyLocked[0] != 1) return;
  c.request.HotkeyHighlight = 1;
  place_item0(ctx);
  draw_item0_raised(ctx, pointer_on_item0(ctx));
  c.request.HotkeyHighlight = 0;
  c.keys.KeyValue[0] = 0;
}

}  // namespace screenui
