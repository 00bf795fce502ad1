/*
 * Builds a program's shared state from its arguments and configuration files, and saves the
 * pointer position when the program ends. program_start first fills identity, units and print
 * entries with defaults; read_bconf then sets colours and pointer device and draws the key line;
 * STAPCOM, STEUERN, LPOSN and the parameters follow and replace defaults. Mode 1 skips those three
 * files, and mode 2 reads only STAPCOM of them. BCONF and these files take turns on unit 1, so one
 * must be closed before the next opens. Unreadable BCONF values fall back to defaults with a
 * warning, while a missing STAPCOM or STEUERN line raises RunStop.
 */
#include "masklib/program_start.h"

#include <algorithm>
#include <vector>

#include "devices/mouse.h"
#include "devices/tablet.h"
#include "devices/text.h"
#include "devices/video.h"
#include "masklib/dos_services.h"
#include "masklib/field_drawing.h"
#include "masklib/key_line.h"
#include "masklib/parameters.h"
#include "masklib/print_header_file.h"
#include "masklib/text_routines.h"
#include "runtime/formatted.h"

namespace masklib {

// Index 0 is a filler, as colours are numbered 1 to 19. Entry 2, the background, is 0 here, so
// falling back to this table causes no exchange with black in read_bconf.
const std::array<int32_t, 20> kDefaultColours = {0,  15, 0, 11, 14, 1, 15, 0, 7, 8,
                                                 15, 0,  0, 3,  15, 14, 3, 0, 7, 4};

namespace {

constexpr int32_t kConfigUnit = 1;
constexpr int32_t kEnvUnit = 1;
constexpr int32_t kLineLength = 120;

// Closes the unit before throwing, because unit 1 is shared and must not stay occupied by a
// half-read file.
std::string read_required_line(MaskContext& ctx, int32_t unit, const char* file, int32_t n) {
  std::string line;
  const int32_t status = ctx.files.read_line(unit, line);
  if (status != 0) {
    ctx.files.close(unit);
    throw RunStop(std::string(file) + ": Zeile " + std::to_string(n) + " fehlt", status);
  }
  return line;
}

// An integer line of the environment files: converted with the width of its trimmed length
// when that lies in 1..max_width; otherwise the target keeps its value.
void take_int(std::string_view line, int32_t max_width, int32_t& target, const char* file,
              int32_t n) {
  const std::string text = padded(line, 14);
  // Leading blanks count towards the width. With a limit of 3, "  7" has width 3 and gives 7,
  // while "1234" has width 4 and leaves the target alone, just as a blank line does.
  const int32_t width = len_trim(14, text);
  if (width < 1 || width > max_width) return;
  try {
    target = runtime::read_integer(text.substr(0, size_t(width)));
  } catch (const runtime::FormatError& e) {
    throw RunStop(std::string(file) + ": Zeile " + std::to_string(n) + ": keine Zahl",
                  e.number());
  }
}

[[noreturn]] void config_stop(const std::string& what, int32_t number) {
  throw RunStop("BCONF: " + what, number);
}

// BCONF of the current directory on the configuration unit; a stop when it does not open.
void open_config(MaskContext& ctx) {
  runtime::UnitOpen how;
  how.path = "BCONF";
  how.status = runtime::UnitStatus::Old;
  const int32_t open = ctx.files.open(kConfigUnit, how);
  // The literal is split after \x94 because the letters "ff" are hexadecimal digits and would
  // otherwise be taken into the escape.
  if (open != 0) config_stop("nicht zu \x94" "ffnen, ERROR=" + std::to_string(open), open);
}

std::string config_warning(int32_t line, const char* what) {
  return " BCONF Zeile " + std::to_string(line) + ": " + what + " ";
}

}  // namespace

// position counts from 1 and is left just behind the token, so repeated calls walk along a line:
// in "0 349 639 0" the first call stops at 2 and the second reads 349 and stops at 6. A token ends
// after nine characters, which keeps a plain run of digits within 32 bits.
void parse_config_value(int32_t n, std::string_view line, int32_t& position, int32_t& result) {
  const int32_t limit = std::min<int32_t>(n, int32_t(line.size()));
  while (position <= limit && line[size_t(position - 1)] == ' ') ++position;
  std::string token;
  while (position <= limit && line[size_t(position - 1)] != ' ' && token.size() < 9)
    token += line[size_t(position++ - 1)];
  result = runtime::read_integer(token);
}

// The number has to stand in the first four columns. False covers both text that is no number and
// a number that pointer_device_from_config turns down.
bool read_pointer_line(std::string_view line, PointerDevice& device) {
  int32_t number = 0;
  try {
    runtime::read_formatted("(I4)", line, {&number});
  } catch (const runtime::FormatError&) {
    return false;
  }
  return pointer_device_from_config(number, device);
}

// Takes in all 32 lines before it changes ctx.screen, so a file that is too short stops the
// program with the screen settings untouched. value becomes the editor's arrow mode.
void read_bconf(MaskContext& ctx, int32_t value) {
  ScreenSettings& s = ctx.screen;
  open_config(ctx);
  std::array<std::string, 33> line;
  for (int32_t i = 1; i <= 32; ++i) {
    std::string text;
    if (ctx.files.read_line(kConfigUnit, text) != 0) {
      ctx.files.close(kConfigUnit);
      config_stop("nur " + std::to_string(i - 1) + " Zeilen, 32 erwartet",
                  runtime::kFormatInputError);
    }
    line[size_t(i)] = padded(text, kLineLength);
  }
  ctx.files.close(kConfigUnit);
  // Lines that do not read are reported once the colours are known.
  std::vector<std::string> warnings;

  // Screen limits: x-min, y-max, x-max, y-min; y-max is always 349.
  int32_t limits[4] = {0, 349, 639, 0};
  try {
    // The four numbers go to v first, so a failure at the third leaves the defaults in limits
    // whole instead of mixed with the first two. The second number must be readable although y_max
    // does not use it.
    int32_t pos = 1, v[4];
    for (int32_t& x : v) parse_config_value(kLineLength, line[3], pos, x);
    std::copy(v, v + 4, limits);
  } catch (const runtime::FormatError&) {
    s.use_default_screen();
    warnings.push_back(config_warning(3, "keine Zahlen, Standardbildschirm"));
  }
  s.x_min = limits[0];
  s.x_max = limits[2];
  s.y_min = limits[3];
  s.y_max = 349;

  std::array<int32_t, 20> colours{};
  try {
    int32_t pos = 1;
    for (int32_t k = 1; k <= 19; ++k) parse_config_value(kLineLength, line[19], pos, colours[size_t(k)]);
  } catch (const runtime::FormatError&) {
    // The failed loop may have filled some entries already, so the whole table is replaced.
    colours = kDefaultColours;
    s.rows = 25;
    warnings.push_back(config_warning(19, "keine Zahlen, Standardfarben"));
  }
  s.colour = colours;
  // The background colour n trades places with black: pixel value 0 shows n.
  s.background = s.colour[2];
  if (s.background != 0) {
    const int32_t n = s.background;
    for (int32_t k = 1; k <= 19; ++k) {
      // With background 1, entries holding 0 become 1 and entries holding 1 become 0, including
      // entry 2 itself. The else matters: two separate tests would turn a 0 into 1 and straight
      // back.
      if (s.colour[size_t(k)] == 0)
        s.colour[size_t(k)] = n;
      else if (s.colour[size_t(k)] == n)
        s.colour[size_t(k)] = 0;
    }
    devices::set_palette(ctx.gfx(), int16_t(n));
  }

  PointerDevice configured = PointerDevice::None;
  if (!read_pointer_line(line[20], configured)) {
    configured = PointerDevice::None;
    warnings.push_back(config_warning(20, "Zeigeger\x84t nicht 0, 1 oder 2, Maus"));
  }
  try {
    int32_t pos = 1, x = 0, y = 0;
    parse_config_value(kLineLength, line[32], pos, x);
    parse_config_value(kLineLength, line[32], pos, y);
    s.pointer_x = x;
    s.pointer_y = y;
  } catch (const runtime::FormatError&) {
    s.pointer_x = 0;
    s.pointer_y = 0;
    warnings.push_back(config_warning(32, "keine Zahlen, Zeigerposition 0 0"));
  }

  ctx.request.list_kind = 0;
  for (auto& t : ctx.choices.entry) t = std::string(50, ' ');
  ctx.request.entry_disabled.fill(0);

  platform::Machine& m = ctx.machine;
  // Stays None until a device answers, so a configured tablet that is not detected leaves the
  // program without a pointer rather than with the mouse.
  s.pointer_device = PointerDevice::None;
  if (configured == PointerDevice::TabletText) devices::digitizer_init_ascii(m);
  if (configured == PointerDevice::TabletBinary) devices::digitizer_init_binary(m);
  if (configured == PointerDevice::None) {
    int16_t present = 0, buttons = 0;
    devices::reset_mouse(m, present, buttons);
    if (present != 0) s.pointer_device = PointerDevice::Mouse;
  } else {
    // Starts as absent, so the tablet counts only when the detection clears the flag.
    int16_t absent = 1;
    devices::digitizer_detect(m, absent);
    if (absent == 0) s.pointer_device = configured;
  }

  s.rows = 25;
  s.input_mode = 1;
  // State -2 survives the start, because program_end tests for it to leave out its drawing of the
  // key line.
  if (s.key_line_state != -2) s.key_line_state = -1;
  ctx.choices.key_letters = "   ";
  ctx.choices.path.replace(0, 7, 7, ' ');
  ctx.request.picker_state.fill(0);
  s.reserved_53_56.fill(255);
  s.activity = 0;
  ctx.editor.arrow_mode = value;
  // The colours are final by now, and the key line is drawn after the last warning window.
  for (const std::string& w : warnings) show_message_window(ctx, w);
  show_key_line(ctx);
  s.pointer_shown = 0;
}

// Centres name and version together in 40 columns. "MASKE" with version "1.2" has lengths 5 and 6
// ("  V1.2"), so the name starts at (40 - 11) / 2 + 1 = 15 and the version text at 20.
std::string title_text(std::string_view name, std::string_view version) {
  std::string title(50, ' ');
  const int32_t l1 = len_trim(50, name);
  const std::string vtext = padded("  V" + padded(version, 5), 16);
  const int32_t l2 = len_trim(8, vtext);
  const int32_t start = std::max(1, (40 - (l1 + l2)) / 2 + 1);
  copy_substring(title, start, start + l1 - 1, name, 1, l1);
  // The version has priority over a long name: with lengths 38 and 6 the name starts at 1, and 1 +
  // 38 + 6 = 45 exceeds 39, so the version text goes to column 34 and covers the end of the name.
  const int32_t vstart = start + l1 + l2 > 39 ? 40 - l2 : start + l1;
  copy_substring(title, vstart, vstart + l2 - 1, vtext, 1, l2);
  return title;
}

void program_start(MaskContext& ctx, const ProgramStartArgs& a) {
  ProgramIdentity& id = ctx.identity;
  id.name = padded(a.name, 50);
  id.info_name = id.name;
  ctx.print_texts.title = id.name;
  id.code = padded(a.code, 5);
  std::string version = padded(a.version, 5);
  std::string date = padded(a.date, 10);
  // Padding to 25 first keeps each substr start inside the string even when the argument is short;
  // the outer padded cuts the slice to 5.
  for (int32_t i = 0; i < 5; ++i) id.texts5[size_t(i)] = padded(padded(a.texts5, 25).substr(size_t(i) * 5), 5);

  FileUnits& u = ctx.units;
  const std::pair<int32_t, int32_t> units[] = {{6, 0},   {7, 10}, {9, 2},  {11, 3}, {12, 4},
                                               {13, 14}, {14, 1}, {15, 13}, {16, 7}, {17, 8},
                                               {18, 9},  {21, 1}, {22, 11}, {23, 12}};
  for (const auto& [n, v] : units) u[n] = v;
  EnvironmentValues& e = ctx.env;
  e[4] = a.s4;
  e[5] = a.s5;
  e[50] = a.s3;
  e[51] = a.s1;
  e[52] = a.s2;
  // These zeros are what remains wherever STAPCOM has a blank line, since take_int then keeps the
  // target.
  for (int32_t i = 6; i <= 45; ++i) e[i] = 0;
  e[46] = 24;
  e[47] = e[48] = 0;
  // In PrintEntry terms, header, footer and direct output start switched on and list records off,
  // with numbering off and both page numbers at 1.
  e[53] = e[54] = e[55] = 1;
  e[56] = 0;
  e[57] = 1;
  e[58] = 0;
  e[60] = 1;
  for (int32_t i = 1; i <= 10; ++i) ctx.directory_numbers[i] = i;

  if (!a.page_file.empty() && a.page_file[0] != ' ') {
    int32_t status = 0;
    open_print_header_file(ctx, 30, status, len_trim(int32_t(a.page_file.size()), a.page_file),
                           a.page_file);
  }

  const bool code_blank = id.code.find_first_not_of(' ') == std::string::npos;
  if (a.mode != 1 && !code_blank) {
    constexpr int32_t kVersionUnit = 2;
    int32_t status = 0;
    open_file_checked(ctx, kVersionUnit, status, 5, "VERSV", kOpenOld, 0, kAccessDirect, 15,
                      ctx.directory_numbers[1]);
    int32_t number = 0;
    try {
      runtime::read_formatted("(I3)", id.code.substr(2, 3), {&number});
    } catch (const runtime::FormatError& err) {
      ctx.files.close(kVersionUnit);
      throw RunStop("VERSV: Programmcode " + id.code + " ohne Nummer", err.number());
    }
    // Characters 3 to 5 of the code choose the record: 065 is record 1 and 070 is record 6. A
    // record is 15 bytes, 5 of version and 10 of date.
    const int32_t record = number - 64;
    int32_t io = 0;
    // A blank version argument is looked up in VERSV; a given one is stored there, so that a later
    // start with a blank version finds it.
    if (version.find_first_not_of(' ') == std::string::npos) {
      std::string bytes;
      io = ctx.files.read_record(kVersionUnit, record, bytes);
      if (io == 0) {
        version = bytes.substr(0, 5);
        date = bytes.substr(5, 10);
      }
    } else {
      io = ctx.files.write_record(kVersionUnit, record, version + date);
    }
    ctx.files.close(kVersionUnit);
    if (io != 0) throw RunStop("VERSV: Satz " + std::to_string(record) + " nicht lesbar", io);
  }
  id.version = version;
  id.info_version = version;
  ctx.print_texts.version = version;

  const std::string title = title_text(id.name, id.version);
  // Has to run before the title is drawn, since it sets the colours and draws the key line. The
  // version must be settled before both, because it is part of the title.
  read_bconf(ctx, 0);
  draw_field_3d(ctx, 25, 21, title, 40);

  if (a.mode != 1) {
    int32_t status = 0;
    open_file_checked(ctx, kEnvUnit, status, 7, "STAPCOM", kOpenOld, kFormFormatted, 0, 0,
                      ctx.directory_numbers[1]);
    read_environment_file(ctx, kEnvUnit);
  }
  if (a.mode != 1 && a.mode != 2) {
    int32_t status = 0;
    open_file_checked(ctx, kEnvUnit, status, 7, "STEUERN", kOpenOld, kFormFormatted, 0, 0,
                      ctx.directory_numbers[2]);
    read_control_values(ctx, kEnvUnit);
    PositionTexts& p = ctx.position;
    // Texts found in LPOSN replace those STAPCOM has just supplied. The parameter called text3 is
    // bound to text1 here.
    read_position_file(ctx, kEnvUnit, status, p.number, p.text2, p.text1, p.text4, p.text5);
    p.number = 0;
  }
  if (a.mode != 1)
    for (int32_t i = 0; i < 5; ++i)
      id.texts12[size_t(i)] = padded(padded(a.texts12, 60).substr(size_t(i) * 12), 12);

  int32_t status = 0;
  read_text_lines(ctx, status, kConfigUnit);
  const std::pair<int32_t, int32_t> copies[] = {{10, 46}, {11, 16}, {14, 6},  {15, 15},
                                                {16, 11}, {13, 7},  {59, 18}, {60, 19},
                                                {67, 26}, {68, 28}, {73, 29}, {72, 30},
                                                {70, 53}, {71, 54}};
  for (const auto& [param, entry] : copies) get_param(ctx, param, e[entry]);
  if (e[26] < 2) e[26] = 7;
  // The longest line must lie beyond the header margin; otherwise 77 is used. The margin is
  // corrected first because this test depends on it.
  if (e[28] <= e[26]) e[28] = 77;
  e[27] = 1;
  for (int32_t i = 0; i < 4; ++i) e[68 + i] = e[21 + i];

  for (auto& t : ctx.counters.text) t = std::string(50, ' ');
  for (int32_t i = 1; i <= 5; ++i) ctx.counters.counter[i] = 0;
  ctx.counters.counter[11] = 1;

  show_key_line(ctx);
  e[2] = e[3] = 0;
}

void user_end_hook(MaskContext& ctx) {
  if (ctx.end_hook) ctx.end_hook(ctx);
}

void program_end(MaskContext& ctx) {
  user_end_hook(ctx);
  ScreenSettings& s = ctx.screen;
  if (s.key_line_state == -2)
    s.key_line_state = 0;
  else
    show_key_line(ctx);

  open_config(ctx);
  std::vector<std::string> lines;
  std::string text;
  while (ctx.files.read_line(kConfigUnit, text) == 0) lines.push_back(text);
  ctx.files.close(kConfigUnit);
  // Makes sure lines[31] exists, and with it the 32 lines read_bconf demands.
  if (lines.size() < 32) lines.resize(32);
  // Line 32: the pointer position in two 4-column fields (wider when a value needs it).
  auto field = [](int32_t v) {
    const std::string t = runtime::write_integer(v, 4);
    // A number too wide for four columns comes back as asterisks and is then written in full.
    // parse_config_value separates by blanks, not columns, so 12345 still reads back correctly.
    return t[0] == '*' ? std::to_string(v) : t;
  };
  lines[31] = field(s.pointer_x) + " " + field(s.pointer_y);
  for (std::string& l : lines) {
    const size_t last = l.find_last_not_of(' ');
    // Trailing blanks are dropped, but an empty line keeps one blank.
    l = last == std::string::npos ? " " : l.substr(0, last + 1);
  }
  const int32_t error = replace_file_lines(ctx, "BCONF", lines);
  if (error != 0) config_stop("Schreibfehler, ERROR=" + std::to_string(error), error);
  devices::home_text_cursor(ctx.gfx());
}

// The file is purely positional: 43 lines in fixed order, so lines whose values are not kept must
// still be consumed to keep the later ones in step. Closes the unit itself on success.
void read_environment_file(MaskContext& ctx, int32_t unit) {
  const char* file = "STAPCOM";
  EnvironmentValues& e = ctx.env;
  int32_t unused = 0;
  auto next = [&](int32_t n) { return read_required_line(ctx, unit, file, n); };
  take_int(next(1), 3, e[1], file, 1);
  for (int32_t i = 2; i <= 21; ++i) take_int(next(i), 3, e[i + 4], file, i);
  take_int(next(22), 3, ctx.units[1], file, 22);
  take_int(next(23), 3, ctx.units[3], file, 23);
  take_int(next(24), 3, ctx.units[4], file, 24);
  take_int(next(25), 3, ctx.position.number, file, 25);
  take_int(next(26), 3, unused, file, 26);
  take_int(next(27), 5, e[58], file, 27);
  take_int(next(28), 5, e[57], file, 28);
  take_int(next(29), 5, e[60], file, 29);
  take_int(next(30), 1, unused, file, 30);
  auto real = [&](int32_t n, int32_t* target) {
    const std::string line = next(n);
    float r = 0;
    try {
      runtime::read_formatted("(F7.3)", line, {&r});
    } catch (const runtime::FormatError& err) {
      throw RunStop(std::string(file) + ": Zeile " + std::to_string(n) + ": keine Zahl",
                    err.number());
    }
    // The entries are integers, so the float's bit pattern is stored; a reader has to turn the
    // bits back instead of using the entry as a number.
    if (target) *target = real_bits(r);
  };
  real(31, &e[65]);
  // The value is discarded, yet the line must still convert or the program stops.
  real(32, nullptr);
  real(33, &e[67]);
  ctx.position.text2 = padded(next(34), 16);
  ctx.identity.environment_text = padded(next(35), 12);
  ctx.position.text1 = padded(next(36), 50);
  ctx.position.text4 = padded(next(37), 50);
  next(38);
  next(39);
  for (int32_t i = 40; i <= 43; ++i) take_int(next(i), 3, e[i + 21], file, i);
  ctx.files.close(unit);
}

void read_control_values(MaskContext& ctx, int32_t unit) {
  const char* file = "STEUERN";
  int32_t values[6] = {};
  for (int32_t i = 1; i <= 5; ++i)
    take_int(padded(read_required_line(ctx, unit, file, i), 5), 3, values[i], file, i);
  ctx.units[7] = values[1];
  ctx.env[53] = values[5];
  ctx.files.close(unit);
}

std::string short_number_field(int32_t value) { return padded(std::to_string(value), 5); }

void write_control_values(MaskContext& ctx, int32_t line1, int32_t line5, int32_t line3,
                          int32_t line2, int32_t unit) {
  for (int32_t v : {line1, line2, line3, 0, line5})
    ctx.files.write_line(unit, short_number_field(v));
}

// Each argument changes only when its line is present, so an empty or short file leaves the
// remaining ones as the caller set them.
void read_position_file(MaskContext& ctx, int32_t unit, int32_t& status, int32_t& number,
                        std::string& text2, std::string& text3, std::string& text4,
                        std::string& text5) {
  status = 0;
  open_file_checked(ctx, unit, status, 5, "LPOSN", kOpenUnknown, kFormFormatted, 0, 0,
                    ctx.directory_numbers[2]);
  std::string line;
  auto read = [&]() { return ctx.files.read_line(unit, line) == 0; };
  if (read()) {
    try {
      // A first line that is no number ends the reading quietly, with no text changed, instead of
      // stopping the program.
      take_int(padded(line, 5), 3, number, "LPOSN", 1);
    } catch (const RunStop&) {
      ctx.files.close(unit);
      return;
    }
    if (read()) {
      text2 = padded(line, 16);
      if (read()) {
        text3 = padded(padded(line, 50).substr(0, size_t(len_trim(50, line))), 50);
        if (read()) {
          text4 = padded(padded(line, 50).substr(0, size_t(len_trim(50, line))), 50);
          if (read()) text5 = padded(line, 5);
        }
      }
    }
  }
  ctx.files.close(unit);
}

// Writes the five lines in the order and widths read_position_file expects: number, then texts of
// 16, 50, 50 and 5 characters. A change here has to be made there too.
void write_position_file(MaskContext& ctx, int32_t unit, int32_t& status, int32_t number,
                         std::string_view text2, std::string_view text3,
                         std::string_view text4, std::string_view text5) {
  status = 0;
  open_file_checked(ctx, unit, status, 5, "LPOSN", kOpenUnknown, kFormFormatted, 0, 0,
                    ctx.directory_numbers[2]);
  ctx.files.write_line(unit, short_number_field(number));
  ctx.files.write_line(unit, padded(text2, 16));
  ctx.files.write_line(unit, padded(text3, 50));
  ctx.files.write_line(unit, padded(text4, 50));
  ctx.files.write_line(unit, padded(text5, 5));
  ctx.files.close(unit);
}

}  // namespace masklib
