/*
 * Keeps the numbered parameters of BCONF in memory in two forms, as text lines and as a table of
 * 32-bit values. read_text_lines fills both, using parameter_places to know which field feeds
 * which entry, and must run before the stored values can be used. set_param changes the table and,
 * for some entries, the text as well; write_param_file writes the text lines, not the table.
 * run_with_param_file chains these steps ahead of a DOS command.
 */
#include "masklib/parameters.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "masklib/dos_services.h"
#include "masklib/text_routines.h"
#include "runtime/formatted.h"

namespace masklib {
namespace {

constexpr int32_t kParamDirectoryEntry = 8;

// Start and end (0-based, end exclusive) of the n-th blank-separated field among the first
// length characters; a field must be followed by a blank inside them.
std::optional<std::pair<size_t, size_t>> find_field(std::string_view line, int32_t length,
                                                    int32_t n) {
  const size_t limit = std::min(line.size(), size_t(std::max(length, 0)));
  size_t start = 0;
  int32_t count = 0;
  for (size_t i = 0; i < limit; ++i) {
    if (line[i] != ' ') continue;
    // In a run of blanks i equals start, so no empty field is counted. In "12  7 " field 1 is [0,
    // 2) and field 2 is [4, 5).
    if (i > start) {
      if (++count == n) return std::make_pair(start, i);
    }
    start = i + 1;
  }
  // Also reached when the last field touches the limit: "12 7" with length 4 has no field 2.
  return std::nullopt;
}

// Where each parameter sits: line, field, and whether it is a real.
struct Place {
  int32_t line, field, param;
  bool real;
};

std::vector<Place> parameter_places() {
  std::vector<Place> p;
  auto ints = [&](int32_t line, std::initializer_list<int32_t> params, int32_t first_field = 1) {
    int32_t f = first_field;
    for (int32_t n : params) p.push_back({line, f++, n, false});
  };
  ints(1, {1});
  p.push_back({2, 1, 64, true});
  p.push_back({2, 2, 65, true});
  ints(3, {2, 3, 4, 5});
  p.push_back({4, 1, 66, true});
  ints(5, {6, 7, 8, 9, 10, 11});
  ints(6, {12});
  ints(7, {13});
  p.push_back({8, 1, 77, true});
  p.push_back({8, 2, 78, true});
  ints(9, {14});
  ints(10, {15});
  ints(11, {16});
  ints(12, {17, 18, 19});
  ints(13, {20, 21, 22});
  ints(14, {23, 24, 25, 26, 27, 28});
  ints(15, {29, 30, 31, 32, 33});
  ints(16, {34, 35, 36});
  ints(17, {63});
  ints(18, {37, 38, 39, 40, 41});
  ints(19, {42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 74, 75, 76});
  ints(20, {58});
  ints(21, {59, 60, 61, 62});
  ints(30, {67, 68, 69, 70, 71, 72, 73, 86, 87, 88});
  ints(33, {85});
  return p;
}

std::string bconf_path(const MaskContext& ctx) {
  return library_path(ctx, ctx.directory_numbers[kParamDirectoryEntry], "BCONF", 5);
}

void check_line(int32_t n) {
  if (n < 1 || n > ParameterTable::kLines)
    throw RunStop("*F*PARLIN: ZEILE " + std::to_string(n) + " AUSSERHALB 1-35");
}

}  // namespace

// memcpy moves the bits without a conversion, so bits_real gives back the same float; 1.0f is kept
// as 1065353216, not as 1.
int32_t real_bits(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float bits_real(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void parse_number_field(int32_t& result, int32_t n, int32_t length, std::string_view line) {
  result = 0;
  const auto f = find_field(line, length, n);
  if (!f) return;
  const std::string_view field = line.substr(f->first, f->second - f->first);
  // At most nine digits keep the number inside the int32_t range.
  if (field.size() > 9) throw runtime::FormatError(runtime::kFormatInputError,
                                                   "field too wide: " + std::string(field));
  result = runtime::read_integer(field);
}

void parse_real_field(int32_t length, std::string& line, int32_t n, float& result) {
  result = 0;
  const size_t limit = std::min(line.size(), size_t(std::max(length, 0)));
  // Control characters separate fields like blanks, in the caller's line as well.
  std::optional<std::pair<size_t, size_t>> f;
  size_t start = 0;
  int32_t count = 0;
  size_t point = std::string::npos;
  for (size_t i = 0; i < limit && !f; ++i) {
    if (static_cast<unsigned char>(line[i]) <= ' ') line[i] = ' ';
    // Remembers the latest point seen, which may belong to an earlier field; the test for inside
    // sorts that out below.
    if (line[i] == '.') point = i;
    if (line[i] != ' ') continue;
    if (i > start && ++count == n) f = std::make_pair(start, i);
    start = i + 1;
  }
  if (!f) return;
  const std::string field = line.substr(f->first, f->second - f->first);
  if (field.size() > 10) throw runtime::FormatError(runtime::kFormatInputError,
                                                    "field too wide: " + field);
  const bool inside = point != std::string::npos && point >= f->first && point < f->second;
  // For "12.50" after is 2 and the field is read with two decimals; "12" has no point and is read
  // as an integer.
  const size_t after = inside ? f->second - point - 1 : 0;
  if (inside && after >= 1 && after <= 7)
    result = float(runtime::read_real(field, int(after)));
  else
    result = float(runtime::read_integer(field));
}

void replace_number_field(int32_t value, int32_t n, int32_t length, std::string& line) {
  const std::string text = std::to_string(value);
  if (text.size() > 5) return;
  const auto f = find_field(line, length, n);
  if (!f) return;
  const size_t size = line.size();
  line.replace(f->first, f->second - f->first, text);
  // Restores the old length: a shorter number adds blanks at the end, a longer one pushes
  // characters off it.
  line.resize(size, ' ');
}

void read_text_lines(MaskContext& ctx, int32_t& status, int32_t unit) {
  ParameterTable& t = ctx.params;
  t.blank_lines();
  t.file_line.clear();
  status = 0;
  open_file_checked(ctx, unit, status, 5, "BCONF", kOpenOld, kFormFormatted, 0, 0,
                    ctx.directory_numbers[kParamDirectoryEntry]);
  std::string text;
  while (ctx.files.read_line(unit, text) == 0) t.file_line.push_back(text);
  ctx.files.close(unit);
  if (t.file_line.size() < 20)
    throw RunStop("BCONF: " + std::to_string(t.file_line.size()) +
                  " Zeilen, mindestens 20 erwartet");
  for (int32_t i = 1; i <= ParameterTable::kLines && size_t(i) <= t.file_line.size(); ++i) {
    t.line[size_t(i)] = padded(t.file_line[size_t(i - 1)], ParameterTable::kLineLength);
    // as_read is the state before parsing, against which write_param_file detects changes. Since
    // parse_real_field can blank control characters in t.line, a line may count as changed without
    // a set_param call.
    t.as_read[size_t(i)] = t.line[size_t(i)];
  }
  static const std::vector<Place> places = parameter_places();
  for (const Place& p : places) {
    std::string& line = t.line[size_t(p.line)];
    try {
      if (p.real) {
        float r = 0;
        parse_real_field(ParameterTable::kLineLength, line, p.field, r);
        // The table holds int32_t, so a real is stored by its bits and must be fetched with
        // get_param_real.
        t.value[p.param] = real_bits(r);
      } else {
        int32_t v = 0;
        parse_number_field(v, p.field, ParameterTable::kLineLength, line);
        t.value[p.param] = v;
      }
    } catch (const runtime::FormatError&) {
      throw RunStop("BCONF: Zeile " + std::to_string(p.line) + ", Feld " +
                        std::to_string(p.field) + ": keine Zahl",
                    runtime::kFormatInputError);
    }
  }
}

void write_param_file(MaskContext& ctx, int32_t& status, int32_t unit) {
  (void)unit;
  const ParameterTable& t = ctx.params;
  std::vector<std::string> out;
  // At least kLines lines go out, so a file of 20 lines comes back with 35.
  const size_t count = std::max(size_t(ParameterTable::kLines), t.file_line.size());
  for (size_t i = 1; i <= count; ++i) {
    std::string line;
    // Changed lines and lines the file lacked come from memory; the others come from file_line and
    // keep what stood past column 80. Beyond kLines, i cannot exceed file_line.size(), so the
    // index holds.
    if (i <= size_t(ParameterTable::kLines) &&
        (i > t.file_line.size() || t.line[i] != t.as_read[i]))
      line = t.line[i];
    else
      line = t.file_line[i - 1];
    const size_t last = line.find_last_not_of(' ');
    out.push_back(last == std::string::npos ? " " : line.substr(0, last + 1));
  }
  status = replace_file_lines(ctx, bconf_path(ctx), out);
  if (status != 0)
    throw RunStop("BCONF: Schreibfehler " + std::to_string(status), status);
}

void get_param(MaskContext& ctx, int32_t n, int32_t& value) { value = ctx.params.value[n]; }

float get_param_real(MaskContext& ctx, int32_t n) { return bits_real(ctx.params.value[n]); }

void set_param(MaskContext& ctx, int32_t n, int32_t value) {
  if (n < 1 || n > ParameterTable::kEntries) return;
  ParameterTable& t = ctx.params;
  t.value[n] = value;
  const int32_t len = ParameterTable::kLineLength;
  if (n >= 6 && n <= 11) replace_number_field(value, n - 5, len, t.line[5]);
  if (n >= 29 && n <= 33) replace_number_field(value, n - 28, len, t.line[15]);
  if (n == 63) replace_number_field(value, 1, len, t.line[17]);
}

void run_with_param_file(MaskContext& ctx, int32_t unit, std::string_view command,
                         int32_t command_length, int32_t n, float r1, float r2, float r3,
                         float r4) {
  int32_t status = 0;
  // The fresh read discards table and line changes that were not written.
  read_text_lines(ctx, status, unit);
  int32_t p10 = 0, p11 = 0;
  get_param(ctx, 10, p10);
  get_param(ctx, 11, p11);
  set_param(ctx, 6, int32_t(r1) + 1);
  set_param(ctx, 7, p10 - int32_t(r3));
  set_param(ctx, 8, p11 - int32_t(r2));
  set_param(ctx, 9, int32_t(r4) + 1);
  // Must come before the command, so that the program finds entries 6 to 9 in the file. The new
  // values stay in BCONF afterwards.
  write_param_file(ctx, status, unit);
  run_dos_command(ctx, command, command_length, n);
}

void get_param_line(MaskContext& ctx, int32_t n, int32_t length, std::string& text) {
  check_line(n);
  text = padded(ctx.params.line[size_t(n)], std::min(length, ParameterTable::kLineLength));
}

void set_param_line(MaskContext& ctx, int32_t n, int32_t length, std::string_view text) {
  check_line(n);
  // The inner call limits text to length characters, the outer one fills the line. Table entries
  // parsed from this line are not updated.
  ctx.params.line[size_t(n)] =
      padded(padded(text, std::max(length, 0)), ParameterTable::kLineLength);
}

}  // namespace masklib
