// The library's small text routines on fixed-length, blank-padded texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace masklib {

// Position (1..n) of the last non-blank character among the first n; 1 when all are blank
// and for n <= 0.
int32_t len_trim(int32_t n, std::string_view text);
inline int32_t len_trim_text(int32_t n, std::string_view text) { return len_trim(n, text); }
// The same for '.' instead of the blank.
int32_t len_trim_points(int32_t n, std::string_view text);
// Characters before the first one below code 32 among the first n; n when there is none
// (and for n <= 0).
int32_t len_to_control(int32_t n, std::string_view text);
// Position (1..n) of the first c[0] among the first n characters; 0 when absent or n <= 0.
int32_t index_of_char(int32_t n, std::string_view text, std::string_view c);
// 1 when the magnitudes of a and b differ by less than 1.0E-4, else 0.
int32_t reals_close(float a, float b);
// target(first..last) := source(source_first..source_last), the rest of first..last blank
// (positions from 1; the target grows when it is shorter).
void copy_substring(std::string& target, int32_t first, int32_t last, std::string_view source,
                    int32_t source_first, int32_t source_last);
// The text of length n, cut or blank-padded.
std::string padded(std::string_view text, int32_t n);

}  // namespace masklib
