// korvine-pc: runs one DOS command line in a fresh virtual PC and exits with its exit code.
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launcher/console_out.h"
#include "launcher/programs.h"
#include "platform/host/front_end.h"
#include "platform/host/stop.h"
#include "platform/machine.h"
#include "runtime/cp437.h"

namespace {

namespace fs = std::filesystem;

using platform::host::kExitInternal;
using platform::host::kExitUsage;
using platform::host::kExitWriteFailed;

constexpr const char* kVersion = "0.1";

// Everything the command line asks for; build_machine turns it into a machine.
struct Options {
  platform::MachineConfig config;
  // In the order given; --drive refuses a letter that is already in the list.
  std::vector<std::pair<char, fs::path>> drives;
  // An upper-case letter, like the other drive letters here; empty leaves the machine's own choice
  // in place.
  std::optional<char> current_drive;
  std::vector<std::pair<char, std::string>> directories;  // CP437 DOS paths
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::pair<char, uint64_t>> free_space;
  std::optional<fs::path> log;
  platform::host::ScreenOptions screen;  // input, window, snapshots and devices
  std::optional<std::pair<char, std::string>> windows_directory;  // drive, CP437 \PATH
  bool help = false;
  bool version = false;
  std::vector<std::string> command;  // the DOS command line's words, as given (UTF-8)
};

// A handler checks and stores one option's value; it returns an error text or "".
using OptionHandler = std::string (*)(Options&, const std::string& value);

// One row serves both parse_options and print_usage. A value name that is not null also tells the
// parser to take the next word as the value, so a flag must keep nullptr there.
struct OptionSpec {
  const char* name;
  const char* value;  // name of the value in the help text; nullptr for a flag
  const char* help;
  OptionHandler apply;
};

// Takes "c", "C" or "c:" and gives 'C'. The result is always A to Z, which lets build_machine turn
// it into a drive number with letter - 'A'.
std::optional<char> parse_drive_letter(std::string_view s) {
  if (s.size() == 2 && s[1] == ':') s.remove_suffix(1);
  if (s.size() != 1) return std::nullopt;
  char c = s[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'Z') return std::nullopt;
  return c;
}

// The whole text must be a number that fits T. "640K" is refused because from_chars stops before
// the K, "70000" as uint16_t because it overflows, and "-1" because an unsigned type takes no
// sign.
template <class T>
std::optional<T> parse_number(std::string_view s) {
  T v{};
  if (s.empty()) return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Splits "X=REST" into a drive letter and the rest.
std::optional<std::pair<char, std::string>> parse_drive_value(const std::string& value) {
  // The first '=' splits, so "c:=/data/a=b" gives 'C' and "/data/a=b". The rest may be empty; the
  // handlers that need text check for that themselves.
  size_t eq = value.find('=');
  if (eq == std::string::npos) return std::nullopt;
  auto letter = parse_drive_letter(std::string_view(value).substr(0, eq));
  if (!letter) return std::nullopt;
  return std::make_pair(*letter, value.substr(eq + 1));
}

// Host text (UTF-8) as DOS text; refused when a character has no CP437 form.
std::string to_dos_text(const std::string& utf8, const char* what, std::string& out) {
  // Converting back and comparing finds a character that did not survive, such as the euro sign.
  // The output is filled even on an error, so a caller must look at the returned text before using
  // it.
  out = runtime::utf8_to_cp437(utf8);
  if (runtime::cp437_to_utf8(out) != utf8)
    return std::string(what) + " holds a character the DOS character set lacks: " + utf8;
  return "";
}

// The option's name goes along with its value, so one function of the front end serves all the
// screen rows of the table. It gets the machine configuration too, since it may have to change
// more than the screen options.
std::string screen_option(Options& o, const std::string& name, const std::string& value) {
  return platform::host::apply_screen_option(o.screen, o.config, name, value);
}

// The handlers check and store, and leave the machine alone. That is why --dir C=\DATA may stand
// before --drive C=/data: whether a drive is mapped is tested in build_machine, after all options
// are read.
const OptionSpec kOptions[] = {
    {"--drive", "X=DIR", "map drive X to the host folder DIR (repeatable)",
     [](Options& o, const std::string& v) -> std::string {
       auto d = parse_drive_value(v);
       if (!d || d->second.empty()) return "--drive expects X=DIR, got '" + v + "'";
       // Both letters are already in upper case, so "c=/a" and "C:=/b" count as the same drive.
       for (const auto& [letter, dir] : o.drives)
         if (letter == d->first) return std::string("drive ") + letter + ": is mapped twice";
       o.drives.emplace_back(d->first, fs::path(d->second));
       return "";
     }},
    {"--cd", "X", "make X the current drive",
     [](Options& o, const std::string& v) -> std::string {
       auto letter = parse_drive_letter(v);
       if (!letter) return "--cd expects a drive letter, got '" + v + "'";
       o.current_drive = *letter;
       return "";
     }},
    {"--dir", "X=\\PATH", "make \\PATH the current directory of drive X",
     [](Options& o, const std::string& v) -> std::string {
       auto d = parse_drive_value(v);
       if (!d || d->second.empty()) return "--dir expects X=\\PATH, got '" + v + "'";
       std::string path;
       if (auto e = to_dos_text(d->second, "--dir", path); !e.empty()) return e;
       o.directories.emplace_back(d->first, path);
       return "";
     }},
    {"--env", "NAME=VALUE", "set an environment variable (repeatable)",
     [](Options& o, const std::string& v) -> std::string {
       // An empty name is refused but an empty value is not: "X=" stores X with no text. Later '='
       // signs belong to the value.
       size_t eq = v.find('=');
       if (eq == std::string::npos || eq == 0) return "--env expects NAME=VALUE, got '" + v + "'";
       std::string name, value;
       if (auto e = to_dos_text(v.substr(0, eq), "--env", name); !e.empty()) return e;
       if (auto e = to_dos_text(v.substr(eq + 1), "--env", value); !e.empty()) return e;
       // DOS keeps variable names in upper case, as SET stores them.
       for (char& c : name)
         if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
       o.environment.emplace_back(name, value);
       return "";
     }},
    {"--log", "FILE", "write every command line the interpreter runs to FILE (UTF-8)",
     [](Options& o, const std::string& v) -> std::string {
       if (v.empty()) return "--log expects a file name";
       o.log = fs::path(v);
       return "";
     }},
    {"--memory", "KB", "conventional memory the BIOS reports (1-640)",
     [](Options& o, const std::string& v) -> std::string {
       // 0 and 641 fail the range test; 70000 already fails in parse_number because it does not
       // fit 16 bits.
       auto kb = parse_number<uint16_t>(v);
       if (!kb || *kb < 1 || *kb > 640) return "--memory expects 1 to 640 (KB), got '" + v + "'";
       o.config.base_memory_kb = *kb;
       return "";
     }},
    {"--free-memory", "BYTES", "memory free to a started program",
     [](Options& o, const std::string& v) -> std::string {
       auto bytes = parse_number<uint32_t>(v);
       if (!bytes) return "--free-memory expects a number of bytes, got '" + v + "'";
       o.config.free_memory = *bytes;
       return "";
     }},
    {"--free-space", "X=BYTES", "free space drive X reports instead of the host's",
     [](Options& o, const std::string& v) -> std::string {
       auto d = parse_drive_value(v);
       // A bad drive part and a bad number both end as nullopt here, so one message covers them.
       // The d-> below is reached only with a valid pair.
       auto bytes = d ? parse_number<uint64_t>(d->second) : std::nullopt;
       if (!bytes) return "--free-space expects X=BYTES, got '" + v + "'";
       o.free_space.emplace_back(d->first, *bytes);
       return "";
     }},
    {"--windows-dir", "X=\\PATH", "the Windows directory programs are told (C=\\WINDOWS)",
     [](Options& o, const std::string& v) -> std::string {
       auto d = parse_drive_value(v);
       // "\WINDOWS" passes; "\" is too short, "WINDOWS" lacks the leading backslash and
       // "\WINDOWS\" has one too many at the end.
       if (!d || d->second.size() < 2 || d->second[0] != '\\' || d->second.back() == '\\')
         return "--windows-dir expects X=\\PATH (a folder below the root), got '" + v + "'";
       std::string path;
       if (auto e = to_dos_text(d->second, "--windows-dir", path); !e.empty()) return e;
       // emplace replaces an earlier value, so the last --windows-dir counts.
       o.windows_directory.emplace(d->first, runtime::ucase(path));
       return "";
     }},
    // The screen half: front end, snapshots and devices.
    {"--keys", "FILE", "run headless, with the input from a key script",
     [](Options& o, const std::string& v) { return screen_option(o, "--keys", v); }},
    {"--window", nullptr, "show the screen in a window (the default with a display)",
     [](Options& o, const std::string& v) { return screen_option(o, "--window", v); }},
    {"--snap-dir", "DIR", "write snapshots (NAME.png, NAME.txt, final.*) into DIR",
     [](Options& o, const std::string& v) { return screen_option(o, "--snap-dir", v); }},
    {"--printer", "FILE", "write what is printed to FILE",
     [](Options& o, const std::string& v) { return screen_option(o, "--printer", v); }},
    {"--clock", "\"YYYY-MM-DD HH:MM:SS\"", "start the clock at this date and time",
     [](Options& o, const std::string& v) { return screen_option(o, "--clock", v); }},
    {"--mouse", "none|present", "whether a mouse is connected (present)",
     [](Options& o, const std::string& v) { return screen_option(o, "--mouse", v); }},
    {"--tablet", "none|text|binary", "a digitizer tablet on COM1 and its protocol (none)",
     [](Options& o, const std::string& v) { return screen_option(o, "--tablet", v); }},
    {"--help", nullptr, "show this help (also -h)",
     [](Options& o, const std::string&) -> std::string {
       o.help = true;
       return "";
     }},
    {"--version", nullptr, "show the version",
     [](Options& o, const std::string&) -> std::string {
       o.version = true;
       return "";
     }},
};

void print_usage(std::FILE* to) {
  std::fprintf(to,
               "usage: korvine-pc [options] [--] [COMMAND LINE]\n"
               "Runs one DOS command line in a fresh virtual PC and exits with its exit code;\n"
               "without a command line, the command interpreter's prompt.\n"
               "\noptions:\n");
  for (const OptionSpec& o : kOptions) {
    // Column width 22 is a minimum: a longer left side, such as that of --clock, pushes its help
    // text to the right instead of being cut.
    std::string left = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
    std::fprintf(to, "  %-22s %s\n", left.c_str(), o.help);
  }
  std::fprintf(to, "\nexit codes: the command line's own (0-63), or the launcher's:\n");
  for (const auto& row : platform::host::kExitCodes)
    std::fprintf(to, "  %-4d %s\n", row.code, row.meaning);
}

// Parses argv into options; the first word that is not an option (or everything after
// "--") is the DOS command line.
std::string parse_options(int argc, char** argv, Options& o) {
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    // A lone "-" goes on as an option and is reported as unknown, while an empty word already
    // starts the command line.
    if (arg.empty() || arg[0] != '-') break;
    if (arg == "-h") arg = "--help";
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : kOptions)
      if (arg == s.name) spec = &s;
    if (!spec) return "unknown option '" + arg + "'";
    std::string value;
    // The next word is taken as the value whatever it looks like, even if it begins with a dash.
    if (spec->value) {
      if (i + 1 >= argc) return std::string(spec->name) + " expects " + spec->value;
      value = argv[++i];
    }
    // The first error ends the parsing and leaves the options half filled, so the caller must not
    // go on with them.
    if (auto e = spec->apply(o, value); !e.empty()) return e;
  }
  // From the first command word on, nothing is read as an option: in "--cd C dir --help" the last
  // word goes to DOS.
  for (; i < argc; ++i) o.command.emplace_back(argv[i]);
  return "";
}

// Builds the machine the options describe: drives, free space, environment, current
// directories and drive, and every registered program.
std::unique_ptr<platform::Machine> build_machine(const Options& o, std::string& error) {
  // The order of the steps matters. Drives come first because the later options may name one, and
  // the default COMSPEC is set before the --env values so that they can replace it. On a failure
  // the function fills the error text and returns null.
  auto m = std::make_unique<platform::Machine>(o.config);
  platform::dos::Dos& dos = m->dos();
  for (const auto& [letter, dir] : o.drives) {
    std::error_code ec;
    // With the error_code form a folder that cannot be examined counts as not found instead of
    // throwing.
    if (!fs::is_directory(dir, ec)) {
      error = std::string("drive ") + letter + ": folder not found: " + dir.string();
      return nullptr;
    }
    if (!dos.map_drive(letter, dir).ok()) {
      error = std::string("drive ") + letter + ": cannot map folder " + dir.string();
      return nullptr;
    }
  }
  // Fills the error text itself, so a caller just returns null when this gives false.
  auto require_mapped = [&](char letter, const char* option) {
    if (dos.drive_mapped(letter - 'A')) return true;
    error = std::string(option) + " names drive " + letter + ":, which is not mapped (use --drive)";
    return false;
  };
  for (const auto& [letter, bytes] : o.free_space) {
    if (!require_mapped(letter, "--free-space")) return nullptr;
    dos.set_free_space_override(letter, bytes);
  }
  dos.environment().set("COMSPEC", "C:\\COMMAND.COM");
  for (const auto& [name, value] : o.environment) dos.environment().set(name, value);
  for (const auto& [letter, path] : o.directories) {
    if (!require_mapped(letter, "--dir")) return nullptr;
    // The letter and path are joined to a full DOS path: 'C' and "\DATA" give "C:\DATA". The
    // directory must exist on the mapped drive, otherwise the run ends before a program starts.
    if (!dos.change_directory(std::string(1, letter) + ":" + path).ok()) {
      error = std::string("--dir: no directory ") + runtime::cp437_to_utf8(path) + " on drive " +
              letter + ":";
      return nullptr;
    }
  }
  if (o.windows_directory) {
    const auto& [letter, path] = *o.windows_directory;
    if (!require_mapped(letter, "--windows-dir")) return nullptr;
    m->windows().set_windows_directory(std::string(1, letter) + ":" + path);
  }
  if (o.current_drive) {
    if (!require_mapped(*o.current_drive, "--cd")) return nullptr;
    // Drives are numbered from 0 here, so 'C' becomes 2, while map_drive above takes the letter.
    dos.select_drive(*o.current_drive - 'A');
  }
  launcher::register_programs(m->programs());
#ifdef KORVINE_WITH_FIXTURES
  launcher::register_fixture_programs(m->programs());
#endif
  return m;
}

// The command log (--log): one UTF-8 line per command line; a failing write is kept to be
// reported once at the end of the run.
class CommandLog {
 public:
  // Truncates, so a log holds one run. The path is kept for the message error() builds later.
  bool open(const fs::path& path) {
    path_ = path;
    out_.open(path, std::ios::binary | std::ios::trunc);
    return out_.is_open();
  }
  // After the first failure nothing more is written, so the log has no gap in the middle and the
  // failure is reported once.
  void write(std::string_view line) {
    if (failed_) return;
    out_ << runtime::cp437_to_utf8(line) << '\n';
    // The flush comes before the state is tested because a full disk may show up only when the
    // buffer is written out. It also leaves the line in the file before the command's own work
    // goes on.
    out_.flush();
    failed_ = !out_.good();
  }
  std::string error() const {
    return failed_ ? "cannot write the command log " + path_.string() : std::string();
  }

 private:
  fs::path path_;
  std::ofstream out_;
  bool failed_ = false;
};

// Standard output is flushed first so that the message appears after the text already printed when
// both go to the same terminal.
void report(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "korvine-pc: %s\n", message.c_str());
}

// Goes from the options to the DOS line, the machine, its sinks, the front end and at last the
// interpreter. Anything wrong before the start ends the run with a message and, except for a front
// end failure, with kExitUsage; --help and --version return 0 without building a machine.
int run(int argc, char** argv) {
  Options options;
  if (auto e = parse_options(argc, argv, options); !e.empty()) {
    report(e + "\n(korvine-pc --help lists the options)");
    return kExitUsage;
  }
  if (options.help) {
    print_usage(stdout);
    return 0;
  }
  if (options.version) {
    std::printf("korvine-pc %s\n", kVersion);
    return 0;
  }
  std::string line_utf8;
  // The words are joined with single blanks and no quotes, so the one word "dir c:\x" and the two
  // words "dir" and "c:\x" give the same line.
  for (const std::string& w : options.command) line_utf8 += (line_utf8.empty() ? "" : " ") + w;
  std::string line;
  if (auto e = to_dos_text(line_utf8, "the command line", line); !e.empty()) {
    report(e);
    return kExitUsage;
  }

  std::string error;
  auto machine = build_machine(options, error);
  if (!machine) {
    report(error);
    return kExitUsage;
  }
  CommandLog log;
  if (options.log) {
    if (!log.open(*options.log)) {
      report("cannot write the log file " + options.log->string());
      return kExitUsage;
    }
    // The machine keeps a reference to the log, as it does to the console below, so both must stay
    // in scope for as long as it runs commands.
    machine->set_command_log([&log](std::string_view l) { log.write(l); });
  }
  launcher::ConsoleOut console(stdout, ::isatty(STDOUT_FILENO) == 1);
  machine->set_console_sink([&console](std::string_view bytes) { console.write(bytes); });

  // The front end: a window, or headless with the key script (or none).
  platform::host::FrontEnd front_end;
  // Read back from the machine instead of assumed, because --env COMSPEC=... may have named
  // another interpreter.
  std::string comspec = machine->dos().environment().get("COMSPEC").value_or("C:\\COMMAND.COM");
  // Without a command line the interpreter runs its prompt.
  std::string program =
      options.command.empty() ? std::string("COMMAND") : runtime::ucase(options.command.front());
  if (!front_end.start(*machine, options.screen, program, error)) {
    report(error);
    return front_end.failure_code();
  }

  platform::dos::Result<int> result;
  // The words "dir" and "/w" give the tail " /C dir /w", which makes the interpreter run that one
  // line and end. An empty tail brings up its prompt.
  const std::string tail = options.command.empty() ? std::string() : " /C " + line;
  // A code below 0 means that the front end has none of its own to give; then the result of exec
  // decides. The lambda stores that result outside because run returns only the front end's code.
  int code = front_end.run([&] { result = machine->exec(comspec, tail); });
  // Must come before any report, so that a CR still held back is written ahead of the message.
  console.finish();
  if (code < 0 && !result.ok()) {
    report("cannot start the command interpreter " + runtime::cp437_to_utf8(comspec) +
           " (DOS error " + std::to_string(result.error) + ")");
    code = kExitUsage;
  }
  // Keeps the low byte of the result: 0x0103 gives exit code 3.
  if (code < 0) code = result.value & 0xFF;
  // A program file naming an unregistered program makes the whole run fail, even if the command
  // line itself ended with 0. The message lists the registered names so that a misspelt one is
  // easy to spot.
  if (const std::string& name = machine->unknown_program(); !name.empty()) {
    std::string names;
    for (const std::string& n : machine->programs().names())
      names += (names.empty() ? "" : ", ") + n;
    report("a program file names the program " + runtime::cp437_to_utf8(name) +
           ", which korvine-pc does not have; it has " + names);
    code = kExitUsage;
  }
  // A printer file or command log that could not be written: the run's output is incomplete.
  bool write_failed = false;
  // Both errors are reported if both occurred, and kExitWriteFailed then takes the place of the
  // code found so far, even of a nonzero one.
  for (const std::string& e : {machine->printer().error(), log.error()}) {
    if (e.empty()) continue;
    report(e);
    write_failed = true;
  }
  return write_failed ? kExitWriteFailed : code;
}

}  // namespace

// The try covers parsing and building as well as the run, so a standard exception from any of them
// ends in a message and kExitInternal instead of an abort.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "korvine-pc: internal error: %s\n", e.what());
    return kExitInternal;
  }
}
