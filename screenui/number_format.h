// Fixed-width number texts from digit masks such as "##.##", "#######.#" or the digit part of
// "AUSWAHL: ###", as the number fields, the choice fields and the installer's figures show them.
#pragma once

#include <cstdint>
#include <string>

namespace screenui {

// Rounds value to the mask's decimals (in place: the caller's variable keeps the rounded value)
// and writes it into result, exactly as many characters as format has. Only the length of
// format and the position of its first "." count; every other character is a digit position.
// A mask without a point rounds to as many decimals as it has characters and shows the integer
// digits only (the fraction is cut). The integer digits stand right-aligned before the point, a
// minus sign takes an integer position, and a value without integer digits shows "0" in the
// last integer position. When the integer part does not fit, result is all "*" and overflow 1.
void format_number(const std::string& format, float& value, std::string& result, int16_t& overflow);

}  // namespace screenui
