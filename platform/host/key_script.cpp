/*
 * Reads a key script, UTF-8 text with one step per line, into steps whose keys are already BIOS
 * codes and whose typed and expected texts are CP437. Each line is split into words, then
 * parse_line picks the step by its first word and checks the arguments. The helpers report a bad
 * argument by throwing LineError; parse_key_script catches it line by line, so one pass collects
 * the errors of the whole script. load_key_script adds the file reading and the size limit.
 */
#include "platform/host/key_script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/cp437.h"
#include "platform/host/bios_keys.h"

namespace platform::host {
namespace {

constexpr double kMaxWait = 7 * 86400.0;  // a week of virtual time is more than any run needs

// Carries no line number, since the helpers do not know it; parse_key_script puts "line N: " in
// front.
struct LineError {
  std::string message;
};

// The carriage return counts as a blank, so scripts with CR LF line ends parse like those with LF.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string lower(std::string_view s) {
  std::string out;
  // The cast to unsigned char matters: bytes of UTF-8 characters can be negative as char, and
  // tolower is undefined for those.
  for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits a line into words; a quoted word keeps its blanks and loses its quotes. A "#" that
// begins a word outside quotes ends the line. rest_at[i] is where word i starts in the line,
// so that "type" can take the rest of the line as it stands.
struct Words {
  // The three vectors run in parallel; one index means the same word in each.
  std::vector<std::string> words;
  std::vector<bool> quoted;
  // For a quoted word this is the position of the opening quote.
  std::vector<size_t> start;
  size_t end = 0;  // end of the line's content before a comment, trailing blanks removed
};

// The line type "a b" # x gives the words type and a b, quoted false and true, start 0 and 5, and
// end 10, just past the closing quote.
Words split(std::string_view line) {
  Words w;
  size_t i = 0;
  while (true) {
    while (i < line.size() && is_space(line[i])) ++i;
    // The "#" is tested where a word would begin, so a#b stays one word.
    if (i >= line.size() || line[i] == '#') break;
    w.start.push_back(i);
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        // A backslash escapes a quote or another backslash; before anything else it is an ordinary
        // character, so "C:\DOS" keeps it.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) throw LineError{"the quoted text has no closing quote"};
      // A "#" may touch the closing quote; the next round of the loop takes it as the start of a
      // comment.
      if (i < line.size() && !is_space(line[i]) && line[i] != '#')
        throw LineError{"a blank must follow the closing quote"};
      w.quoted.push_back(true);
    } else {
      while (i < line.size() && !is_space(line[i])) word += line[i++];
      w.quoted.push_back(false);
    }
    w.words.push_back(std::move(word));
    w.end = i;
  }
  return w;
}

std::string to_cp437(std::string_view utf8) {
  auto chars = cp437::decode_utf8(utf8);
  if (!chars) throw LineError{"the text is not valid UTF-8"};
  std::string out;
  for (char32_t c : *chars) {
    auto b = cp437::from_unicode(c, cp437::Controls::Glyphs);
    // Raw control characters are refused whatever the table says, for example a tab between the
    // words of an unquoted text.
    if (!b || c < 0x20) {
      std::string shown;
      cp437::append_utf8(shown, c);
      throw LineError{"the character '" + shown + "' is not in the DOS character set"};
    }
    out += static_cast<char>(*b);
  }
  return out;
}

// The end check refuses trailing characters as in "12x", and a number too large for int comes back
// as an error code, so it is refused too.
int parse_int(const std::string& s, int lo, int hi, const char* what) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size() || v < lo || v > hi)
    throw LineError{std::string(what) + " must be a whole number from " + std::to_string(lo) +
                    " to " + std::to_string(hi) + ", got '" + s + "'"};
  return v;
}

double parse_seconds(const std::string& s) {
  // Plain decimal numbers only ("1.5", "60"); no signs, exponents or names like "inf".
  bool digit = false, point = false;
  for (char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      // Clearing digit makes one stray character fail the whole word, whatever came before it.
      // ".5" and "5." pass, a lone "." does not.
      digit = false;
      break;
    }
  }
  double v = digit ? std::strtod(s.c_str(), nullptr) : -1;
  if (!digit || !(v >= 0) || v > kMaxWait)
    throw LineError{"wait expects a number of seconds from 0 to " + std::to_string(int(kMaxWait)) +
                    ", got '" + s + "'"};
  return v;
}

// The text argument of type and expect: one quoted word, or the rest of the line as written.
std::string text_argument(const Words& w, std::string_view line, const char* verb) {
  // The verb itself is word 0, so the text starts at word 1.
  if (w.words.size() < 2) throw LineError{std::string(verb) + " expects a text"};
  // Quotes are the way to give a text with blanks at its ends or with a word that begins with "#".
  if (w.quoted[1]) {
    if (w.words.size() > 2) throw LineError{std::string("text after the quoted text of ") + verb};
    return w.words[1];
  }
  for (size_t i = 1; i < w.words.size(); ++i)
    if (w.quoted[i]) throw LineError{std::string("mixed quoted and plain text after ") + verb};
  // Cut from the line instead of joined from the words, so several blanks between two words stay
  // as written.
  return std::string(line.substr(w.start[1], w.end - w.start[1]));
}

void expect_count(const Words& w, size_t lo, size_t hi, const char* usage) {
  // The subtraction leaves out the verb and cannot wrap, because parse_line has already returned
  // for a line without words.
  if (w.words.size() - 1 < lo || w.words.size() - 1 > hi)
    throw LineError{std::string("usage: ") + usage};
}

// Takes off a modifier prefix, then tries the rest as a key name and after that as a single
// character. Key names have at least two characters, so they hide no single-character key.
Step parse_key(const std::string& spec) {
  Step s;
  s.kind = Step::Kind::Key;
  std::string_view rest = spec;
  Modifier mod = Modifier::None;
  // Modifier prefixes; the rest is the key's name or its one character ("Alt++" is Alt and +).
  static const std::pair<const char*, Modifier> kPrefixes[] = {
      {"alt+", Modifier::Alt}, {"ctrl+", Modifier::Ctrl}, {"shift+", Modifier::Shift}};
  for (bool again = true; again;) {
    again = false;
    for (const auto& [prefix, m] : kPrefixes) {
      const size_t n = std::string_view(prefix).size();
      // At least one character must follow the prefix: "Alt+" alone is not taken apart and ends as
      // an unknown key. The search starts over after a match so that a second modifier is noticed
      // and refused.
      if (rest.size() > n && lower(rest.substr(0, n)) == prefix) {
        if (mod != Modifier::None)
          throw LineError{"only one of Alt+, Ctrl+ and Shift+ can be held, in '" + spec + "'"};
        mod = m;
        rest.remove_prefix(n);
        again = true;
        break;
      }
    }
  }
  // Indexed by the value of Modifier, so the order must stay None, Shift, Ctrl, Alt. Shift is
  // reported as the left Shift key.
  static constexpr uint8_t kBits[] = {0, kShiftLeft, kCtrlDown, kAltDown};
  s.shift_state = kBits[static_cast<int>(mod)];
  // "Alt+F1" gives scan code 68h with character 0.
  if (auto k = named_key(rest, mod)) {
    s.keys.push_back(*k);
    return s;
  }
  std::string cp;
  try {
    cp = to_cp437(rest);
  } catch (const LineError&) {
    // A text that cannot be converted is treated like one of the wrong length, so both get the
    // message about the unknown key.
    cp.clear();
  }
  // The length is counted after the conversion, so an umlaut, two bytes in UTF-8, is one character
  // here.
  if (cp.size() != 1)
    throw LineError{"unknown key '" + std::string(rest) +
                    "' (a key name such as Enter, Esc, F1, PgDn, or a single character)"};
  // "Ctrl+C" gives scan code 2Eh with character 3; "Ctrl+1" has no code and fails on the next
  // line.
  auto k = char_key(static_cast<uint8_t>(cp[0]), mod);
  if (!k) throw LineError{"the BIOS has no key code for '" + spec + "'"};
  s.keys.push_back(*k);
  return s;
}

// Each button is a bit of its own, the form in which the step hands it to the mouse.
uint16_t parse_button(const std::string& s) {
  const std::string b = lower(s);
  if (b == "left") return 1;
  if (b == "right") return 2;
  if (b == "middle") return 4;
  throw LineError{"click expects left, right or middle, got '" + s + "'"};
}

// Returns line -1 for an empty line or a pure comment; the real line number is filled in by
// parse_key_script.
Step parse_line(std::string_view line) {
  Words w = split(line);
  Step s;
  if (w.words.empty()) {
    s.line = -1;  // nothing on the line
    return s;
  }
  const std::string verb = lower(w.words[0]);
  if (verb == "type") {
    s.kind = Step::Kind::Type;
    for (char c : to_cp437(text_argument(w, line, "type")))
      s.keys.push_back(key_for_char(static_cast<uint8_t>(c)));
  } else if (verb == "key") {
    expect_count(w, 1, 1, "key [Alt+|Ctrl+|Shift+]NAME");
    s = parse_key(w.words[1]);
  } else if (verb == "mouse") {
    expect_count(w, 2, 2, "mouse X Y");
    s.kind = Step::Kind::Mouse;
    s.x = parse_int(w.words[1], 0, 639, "X");
    s.y = parse_int(w.words[2], 0, 349, "Y");
  } else if (verb == "click") {
    // Counted with the verb: 2 words without a position, 4 with one. An X without a Y makes 3 and
    // is refused, which the plain range of expect_count could not express.
    if (w.words.size() != 2 && w.words.size() != 4)
      throw LineError{"usage: click left|right|middle [X Y]"};
    s.kind = Step::Kind::Click;
    s.buttons = parse_button(w.words[1]);
    if (w.words.size() == 4) {
      s.has_position = true;
      s.x = parse_int(w.words[2], 0, 639, "X");
      s.y = parse_int(w.words[3], 0, 349, "Y");
    }
  } else if (verb == "wait") {
    expect_count(w, 1, 1, "wait SECONDS");
    s.kind = Step::Kind::Wait;
    s.seconds = parse_seconds(w.words[1]);
  } else if (verb == "snap") {
    expect_count(w, 1, 1, "snap NAME");
    if (!valid_snap_name(w.words[1]))
      throw LineError{"snapshot name '" + w.words[1] +
                      "' must be letters, digits, '_', '-' or '.', not starting with '.'"};
    s.kind = Step::Kind::Snap;
    s.text = w.words[1];
  } else if (verb == "expect") {
    s.kind = Step::Kind::Expect;
    s.text = to_cp437(text_argument(w, line, "expect"));
    // An empty type, by contrast, is accepted, and the headless runner passes over it.
    if (s.text.empty()) throw LineError{"expect needs a text that is not empty"};
  } else if (verb == "tablet") {
    expect_count(w, 3, 3, "tablet X Y BUTTON");
    s.kind = Step::Kind::Tablet;
    s.x = parse_int(w.words[1], 0, 9999, "X");
    s.y = parse_int(w.words[2], 0, 9999, "Y");
    // The limit of 7 also keeps the value within the one byte to which the headless runner narrows
    // it.
    s.buttons = static_cast<uint16_t>(parse_int(w.words[3], 0, 7, "BUTTON"));
  } else {
    throw LineError{"unknown step '" + w.words[0] +
                    "' (type, key, mouse, click, wait, snap, expect, tablet)"};
  }
  return s;
}

}  // namespace

bool valid_snap_name(std::string_view name) {
  // No name can be "." or "..", and the character test below keeps out path separators, so a name
  // stays a single entry in the snapshot folder.
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
      return false;
  return true;
}

// The good lines of a faulty script are still returned as steps, so a caller has to look at the
// errors before using them.
KeyScript parse_key_script(std::string_view text) {
  KeyScript script;
  int number = 0;
  // Left in place, the mark would stick to the first word and make its verb unknown.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
  while (!text.empty() || number == 0) {
    ++number;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    try {
      Step s = parse_line(line);
      // Skipped lines have been counted already, so the numbers in messages match those of an
      // editor.
      if (s.line == -1) continue;
      s.line = number;
      script.steps.push_back(std::move(s));
    } catch (const LineError& e) {
      script.errors.push_back("line " + std::to_string(number) + ": " + e.message);
    }
    if (text.empty()) break;
  }
  return script;
}

KeyScript load_key_script(const std::filesystem::path& path) {
  std::string data;
  bool ok = false;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    // Reading stops soon after the limit is passed, so a huge file costs at most one buffer more
    // than kMaxScriptBytes.
    while (data.size() <= kMaxScriptBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
      data.append(buf, n);
    // Tells a read error from the plain end of the file, and has to be asked while the file is
    // still open.
    ok = !std::ferror(f);
    std::fclose(f);
  }
  KeyScript failed;
  if (!ok) {
    failed.errors.push_back("cannot read the key script " + path.string());
  } else if (data.size() > kMaxScriptBytes) {
    failed.errors.push_back("the key script " + path.string() + " is larger than " +
                            std::to_string(kMaxScriptBytes >> 20) + " MB");
  } else {
    return parse_key_script(data);
  }
  return failed;
}

}  // namespace platform::host
