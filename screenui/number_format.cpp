#include "screenui/number_format.h"

#include <cmath>
#include <string_view>

#include "runtime/numbers.h"

namespace screenui {
namespace {

// The digits of the mantissa of an exponent-form number text (" 1.234E-05" gives "1234") and
// the exponent's magnitude.
void split_exponent_form(std::string_view s, size_t e, std::string& digits, int& exponent) {
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') digits += s[i];
  exponent = 0;
  for (size_t i = e + 2; i < s.size(); ++i)
    if (s[i] >= '0' && s[i] <= '9') exponent = exponent * 10 + (s[i] - '0');
}

// The number text of value in plain notation: STR$ with its exponent form written out. A small
// magnitude (" 1.234E-05") becomes "0.00001234" ("-.00001234" when negative); a large one
// (" 1.234568E+07") becomes " 12345680", so that such a value is shown or overflows like any
// other instead of showing its mantissa.
std::string plain_number_text(float value) {
  std::string s = runtime::str_single(value);
  size_t e = s.find_first_of("ED");
  if (e == std::string::npos || e + 1 >= s.size()) return s;
  std::string digits;
  int exponent = 0;
  split_exponent_form(s, e, digits, exponent);
  if (s[e + 1] == '-') {
    std::string out = "0." + std::string(exponent > 0 ? exponent - 1 : 0, '0') + digits;
    if (value < 0) out[0] = '-';
    return out;
  }
  const size_t integer_digits = static_cast<size_t>(exponent) + 1;
  if (digits.size() < integer_digits) digits.append(integer_digits - digits.size(), '0');
  return std::string(value < 0 ? "-" : " ") + digits;
}

}  // namespace

void format_number(const std::string& format, float& value, std::string& result,
                   int16_t& overflow) {
  overflow = 0;
  const int flen = static_cast<int>(format.size());
  const size_t point = format.find('.');
  const int p = point == std::string::npos ? 0 : static_cast<int>(point) + 1;
  const int decimals = flen - p;

  if (!std::isfinite(value)) {
    overflow = 1;
    result.assign(format.size(), '*');
    return;
  }
  // Round half away from zero to the mask's decimals, in double precision.
  const double sign = value < 0 ? -1.0 : 1.0;
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::fabs(static_cast<double>(value)) * scale + 0.5;
  if (std::isfinite(scaled) && scale > 0)
    value = static_cast<float>(sign * std::floor(scaled) / scale);

  std::string s = plain_number_text(value);
  if (value >= 0) s.erase(0, 1);
  // Zero has no integer digit to show: the template's "0" stands for it, so that zero also fits
  // a mask without positions before the point.
  if (s == "0") s.clear();
  const int fi = p == 0 ? flen : p - 1;
  const size_t s_point = s.find('.');
  int si = s_point == std::string::npos ? static_cast<int>(s.size()) : static_cast<int>(s_point);
  // Without a point the fraction is cut; a negative value above -1 then has no digit left, and
  // a lone minus sign would show nothing: it is shown as zero.
  if (p == 0 && si == 1 && s[0] == '-') si = 0;
  const int slen = static_cast<int>(s.size());

  // Template: blanks before the last integer position, "0" from there on; the point stays.
  result = format;
  for (int i = 1; i <= flen; ++i) {
    if (i == p) continue;
    result[i - 1] = i < fi ? ' ' : '0';
  }
  if (fi < si) {
    overflow = 1;
    result.assign(format.size(), '*');
    return;
  }
  // Fraction digits left-aligned after the point; missing ones keep their "0".
  int k = si + 2;
  for (int i = fi + 2; i <= flen; ++i) {
    if (k <= slen) result[i - 1] = s[k - 1];
    ++k;
  }
  // Integer digits (a minus sign included) right-aligned before the point.
  k = si;
  for (int i = fi; i >= fi - si + 1; --i) result[i - 1] = s[--k];
}

}  // namespace screenui
