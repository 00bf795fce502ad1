// The menu programs' number rules: text to number (VAL), number to text (STR$) and rounding
// to integers (CINT, CLNG).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// VAL: skips leading blanks and tabs, then reads an optional sign, digits with at most one
// point, and an optional exponent (E or D, optional sign, digits); stops at the first other
// character. A text without a number gives 0. A value beyond the double range is error 6.
double val(std::string_view text);

// STR$ of a single: a leading blank for values >= 0 (a minus sign otherwise), at most 7
// significant digits, no trailing zeros, no zero before the point (" .5"). The plain form is
// used while it needs at most 7 digits in all (leading zeros after the point included),
// otherwise the exponent form " 1.5E-08", " 1E+07".
std::string str_single(float value);
// STR$ of an integer (16 or 32 bit): " 5", "-5".
std::string str_integer(int32_t value);

// CINT and CLNG: round to the nearest integer, an exact half to the even one; a result
// outside the type's range is error 6 (overflow).
int16_t cint(double value);
int32_t clng(double value);

}  // namespace runtime
