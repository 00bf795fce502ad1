/*
 * Scans, compares and copies blank-padded texts by positions counted from 1. Each scan first cuts
 * its count to the size of the text, so a larger count reads nothing beyond it. The two trims
 * share one backward scan and differ only in the character they skip.
 */
#include "masklib/text_routines.h"

#include <algorithm>
#include <cmath>

namespace masklib {
namespace {

int32_t last_not(int32_t n, std::string_view text, char c) {
  const int32_t limit = std::min<int32_t>(n, int32_t(text.size()));
  for (int32_t i = limit; i >= 1; --i)
    if (text[size_t(i - 1)] != c) return i;
  // A result of 1 therefore does not tell an all-blank text from one with a single character.
  return 1;
}

}  // namespace

int32_t len_trim(int32_t n, std::string_view text) { return last_not(n, text, ' '); }

int32_t len_trim_points(int32_t n, std::string_view text) { return last_not(n, text, '.'); }

int32_t len_to_control(int32_t n, std::string_view text) {
  if (n <= 0) return n;
  const int32_t limit = std::min<int32_t>(n, int32_t(text.size()));
  for (int32_t i = 0; i < limit; ++i)
    if (static_cast<unsigned char>(text[size_t(i)]) < 32) return i;
  // Returns n, not limit, so the result can exceed the size of a shorter text.
  return n;
}

int32_t index_of_char(int32_t n, std::string_view text, std::string_view c) {
  if (n <= 0 || c.empty()) return 0;
  const int32_t limit = std::min<int32_t>(n, int32_t(text.size()));
  for (int32_t i = 0; i < limit; ++i)
    if (text[size_t(i)] == c[0]) return i + 1;
  return 0;
}

int32_t reals_close(float a, float b) {
  // Signs are dropped first: 1.5 and -1.50005 count as close.
  return std::fabs(std::fabs(a) - std::fabs(b)) < 1.0e-4f ? 1 : 0;
}

void copy_substring(std::string& target, int32_t first, int32_t last, std::string_view source,
                    int32_t source_first, int32_t source_last) {
  if (first < 1 || last < first) return;
  if (target.size() < size_t(last)) target.resize(size_t(last), ' ');
  for (int32_t i = first; i <= last; ++i) {
    const int32_t s = source_first + (i - first);
    // Copying "ABCDEFG" 2..4 to 3..8 puts BCD at 3..5; positions 6..8 map to source 5..7 and
    // become blanks.
    const bool inside = s >= 1 && s <= source_last && size_t(s) <= source.size();
    target[size_t(i - 1)] = inside ? source[size_t(s - 1)] : ' ';
  }
}

std::string padded(std::string_view text, int32_t n) {
  // A negative n must become 0 before the cast, which would otherwise make it a huge size.
  std::string out(text.substr(0, size_t(std::max(n, 0))));
  out.resize(size_t(std::max(n, 0)), ' ');
  return out;
}

}  // namespace masklib
