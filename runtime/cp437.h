// Code page 437 byte texts: conversion to and from UTF-8 at the host edge, and upper and
// lower casing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace runtime {

// How bytes 00h-1Fh and 7Fh convert: as the control characters they are (logs, console
// streams: CR LF stays CR LF) or as the glyphs the adapter shows for them (screen text).
using Controls = platform::cp437::Controls;

// The Unicode code point of a CP437 byte.
char32_t cp437_to_unicode(uint8_t byte, Controls controls = Controls::Keep);
std::string cp437_to_utf8(std::string_view cp437, Controls controls = Controls::Keep);
// UTF-8 to CP437; both the control characters and their glyphs map back to 00h-1Fh and 7Fh.
// A character CP437 lacks, and a malformed sequence, become '?'.
std::string utf8_to_cp437(std::string_view utf8);

// Upper and lower casing of a-z only, as the menu programs' UCASE$ and LCASE$ do and as DOS
// names are compared; umlauts and other CP437 letters are left as they are.
std::string ucase(std::string_view text);
std::string lcase(std::string_view text);

}  // namespace runtime
