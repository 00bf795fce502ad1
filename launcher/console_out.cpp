/*
 * Turns a program's CP437 output into UTF-8 for the host stream, holding a CR back until the byte
 * after it is known. The held CR outlives the call, so text may be cut anywhere, and finish must
 * follow the last write.
 */
#include "launcher/console_out.h"

#include "platform/cp437.h"

namespace launcher {

namespace cp437 = platform::cp437;

namespace {
bool harmless_control(char c) {
  return c == '\r' || c == '\n' || c == '\t' || c == '\b' || c == '\a';
}
}  // namespace

std::string ConsoleOut::convert(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // CR LF becomes LF, while CR CR LF becomes CR LF: just the CR right before the LF is dropped.
    if (pending_cr_) {
      pending_cr_ = false;
      if (c != '\n') out += '\r';
    }
    if (c == '\r') {
      pending_cr_ = true;
      continue;
    }
    const auto byte = static_cast<uint8_t>(c);
    const bool glyph = terminal_ && byte < 0x20 && !harmless_control(c);
    cp437::append_utf8(
        out, cp437::to_unicode(byte, glyph ? cp437::Controls::Glyphs : cp437::Controls::Keep));
  }
  return out;
}

void ConsoleOut::write(std::string_view text) {
  const std::string bytes = convert(text);
  std::fwrite(bytes.data(), 1, bytes.size(), to_);
}

void ConsoleOut::finish() {
  if (pending_cr_) std::fputc('\r', to_);
  pending_cr_ = false;
  std::fflush(to_);
}

}  // namespace launcher
