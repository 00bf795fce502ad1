/*
 * Cuts or blank-pads a text to a declared length, and measures one without its trailing blanks,
 * counting at least 1.
 */
#include "runtime/fixed_text.h"

namespace runtime {

std::string fixed_text(std::string_view text, size_t length) {
  std::string out(text.substr(0, length));
  out.resize(length, ' ');
  return out;
}

int32_t len_trim(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return 1;
  return static_cast<int32_t>(last + 1);
}

}  // namespace runtime
