// The mask library's formatted reading and writing: records written and read through format
// texts such as "(I4,1X,I4)", "(F7.3)", "(E20.8)", "(I2.2)" or "(A16)", and list-directed
// reading of blank- or comma-separated values.
//
// Writing: numbers are right-justified in their width; a value that does not fit shows as
// asterisks over the whole width. Iw.m writes at least m digits. Fw.d and Ew.d round to d
// decimals and drop the zero in front of the point when the width has no room for it.
//
// Reading: blanks inside a numeric field count as nothing and an all-blank field is 0. A real
// field without a decimal point has d implied decimals ("314" read with F5.2 is 3.14). Aw
// takes w characters into the target: the last characters of the field when w exceeds the
// target's length, else the field blank-padded. A field that does not read as a number is a
// FormatError (the run-time's input error).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace runtime {

// The run-time's input and format errors (the numbers shown with them).
enum FormatErrorNumber : int32_t {
  kFormatInputError = 100,  // a field that does not read as the number its edit asks for
  kFormatBadFormat = 104,   // a format text that cannot be understood
};

class FormatError : public std::runtime_error {
 public:
  FormatError(int32_t number, const std::string& what)
      : std::runtime_error(what), number_(number) {}
  int32_t number() const { return number_; }

 private:
  int32_t number_;
};

// One edit descriptor: I, F, E, A, X or a quoted literal ('L').
struct FormatEdit {
  char kind = 0;
  int width = 0;      // 0 for A without a width
  int decimals = -1;  // d of Fw.d / Ew.d, m of Iw.m; -1 when absent
  std::string literal;
};

// "(I4,1X,2F7.3)" or "I4": the edits in order, repeat counts unrolled. FormatError
// kFormatBadFormat for anything else.
std::vector<FormatEdit> parse_format(std::string_view format);

// Single fields.
std::string write_integer(int32_t value, int width, int min_digits = -1);
std::string write_fixed(double value, int width, int decimals);
std::string write_exponent(double value, int width, int decimals);
int32_t read_integer(std::string_view field);
double read_real(std::string_view field, int decimals);

// A text target of a declared length (the fixed-length text it stands for).
struct TextTarget {
  std::string* text;
  size_t length;
};
using WriteItem = std::variant<int32_t, float, double, std::string_view>;
using ReadTarget = std::variant<int32_t*, float*, TextTarget>;

// A record written with the format: each value goes to the next I, F, E or A edit. A value of
// the wrong kind for its edit, or more values than edits, is a FormatError.
std::string write_formatted(std::string_view format, std::initializer_list<WriteItem> items);
// Reads the record with the format into the targets in order; a record shorter than the
// fields reads as blank-padded.
void read_formatted(std::string_view format, std::string_view record,
                    std::initializer_list<ReadTarget> targets);
// List-directed reading: values separated by blanks or commas, texts optionally in quotes.
// Targets past the values of the record keep what they hold.
void read_list(std::string_view record, std::initializer_list<ReadTarget> targets);

}  // namespace runtime
