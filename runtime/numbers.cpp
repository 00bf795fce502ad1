/*
 * Converts between numbers and text and rounds doubles to integers. val copies the accepted
 * characters into a normalized text before converting it, str_single builds its output from seven
 * rounded digits and a decimal exponent, and cint and clng share one rounding step. Results out of
 * range surface as RuntimeError with kOverflow.
 */
#include "runtime/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/errors.h"

namespace runtime {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Works from the floor, which also suits negative values: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
// -2. Infinities and NaN throw before the range checks of the callers.
double round_half_even(double value) {
  if (!std::isfinite(value)) throw RuntimeError(kOverflow);
  const double down = std::floor(value);
  const double diff = value - down;
  if (diff > 0.5) return down + 1;
  if (diff < 0.5) return down;
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

}  // namespace

double val(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // Gather the number in the form from_chars reads: [-]digits[.digits][e[-]digits].
  std::string number;
  // from_chars accepts no leading plus sign, so a plus is skipped and not copied.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (is_digit(c)) {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      if (text[j] == '-') exponent += '-';
      ++j;
    }
    bool exponent_digits = false;
    for (; j < text.size() && is_digit(text[j]); ++j) {
      exponent += text[j];
      exponent_digits = true;
    }
    // An exponent letter without digits is left out, so "5E" reads as 5.
    if (exponent_digits) number += exponent;
  }
  double value = 0.0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports both overflow and underflow; a tiny value reads as 0.
    const double rough = std::strtod(number.c_str(), nullptr);
    if (std::isinf(rough)) throw RuntimeError(kOverflow);
    return 0.0;
  }
  return value;
}

std::string str_single(float value) {
  if (!std::isfinite(value)) throw RuntimeError(kOverflow);
  const std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  // Returning here also keeps a negative zero from showing a minus.
  if (value == 0) return " 0";
  // Seven significant digits: d.dddddde+XX.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(value)));
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 6);
  // Index 9 is the exponent's sign, after one digit, the point, six digits and the "e".
  const int exponent = std::atoi(buf + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  const int before_point = exponent + 1;  // digits in front of the decimal point

  std::string out = sign;
  // 1234.5 has digits "12345" and exponent 3, so four digits go before the point.
  if (before_point > 0 && before_point <= 7) {
    if (count <= before_point) {
      out += digits + std::string(before_point - count, '0');
    } else {
      out += digits.substr(0, before_point) + "." + digits.substr(before_point);
    }
  } else if (before_point <= 0 && count - before_point <= 7) {
    // 0.05 needs two places and becomes " .05"; 1.5E-08 would need nine and takes the exponent
    // form below.
    out += "." + std::string(-before_point, '0') + digits;
  } else {
    out += digits.substr(0, 1);
    if (count > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += e;
  }
  return out;
}

std::string str_integer(int32_t value) {
  return (value >= 0 ? " " : "") + std::to_string(value);
}

int16_t cint(double value) {
  const double r = round_half_even(value);
  // The range is tested after rounding and before the cast, which is undefined for values that do
  // not fit: 32767.4 passes, 32767.5 rounds to 32768 and throws.
  if (r < -32768.0 || r > 32767.0) throw RuntimeError(kOverflow);
  return static_cast<int16_t>(r);
}

int32_t clng(double value) {
  const double r = round_half_even(value);
  if (r < -2147483648.0 || r > 2147483647.0) throw RuntimeError(kOverflow);
  return static_cast<int32_t>(r);
}

}  // namespace runtime
