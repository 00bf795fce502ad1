// korvine-pc: runs one DOS command line in a fresh virtual PC and exits with its exit code.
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

#include "launcher/programs.h"
#include "platform/host/front_end.h"
#include "platform/machine.h"
#include "runtime/cp437.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHostFailure = 2;  // bad option, malformed value, missing folder, ...

// Everything the command line asks for; build_machine turns it into a machine.
struct Options {
  platform::MachineConfig config;
  std::vector<std::pair<char, fs::path>> drives;
  std::optional<char> current_drive;
  std::vector<std::pair<char, std::string>> directories;  // CP437 DOS paths
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::pair<char, uint64_t>> free_space;
  std::optional<fs::path> log;
  platform::host::ScreenOptions screen;  // input, window, snapshots and devices
  bool help = false;
  std::vector<std::string> command;  // the DOS command line's words, as given (UTF-8)
};

// A handler checks and stores one option's value; it returns an error text or "".
using OptionHandler = std::string (*)(Options&, const std::string& value);

struct OptionSpec {
  const char* name;
  const char* value;  // name of the value in the help text; nullptr for a flag
  const char* help;
  OptionHandler apply;
};

std::optional<char> parse_drive_letter(std::string_view s) {
  if (s.size() == 2 && s[1] == ':') s.remove_suffix(1);
  if (s.size() != 1) return std::nullopt;
  char c = s[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'Z') return std::nullopt;
  return c;
}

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
  size_t eq = value.find('=');
  if (eq == std::string::npos) return std::nullopt;
  auto letter = parse_drive_letter(std::string_view(value).substr(0, eq));
  if (!letter) return std::nullopt;
  return std::make_pair(*letter, value.substr(eq + 1));
}

// Host text (UTF-8) as DOS text; refused when a character has no CP437 form.
std::string to_dos_text(const std::string& utf8, const char* what, std::string& out) {
  out = runtime::utf8_to_cp437(utf8);
  if (runtime::cp437_to_utf8(out) != utf8)
    return std::string(what) + " holds a character the DOS character set lacks: " + utf8;
  return "";
}

std::string screen_option(Options& o, const std::string& name, const std::string& value) {
  return platform::host::apply_screen_option(o.screen, o.config, name, value);
}

const OptionSpec kOptions[] = {
    {"--drive", "X=DIR", "map drive X to the host folder DIR (repeatable)",
     [](Options& o, const std::string& v) -> std::string {
       auto d = parse_drive_value(v);
       if (!d || d->second.empty()) return "--drive expects X=DIR, got '" + v + "'";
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
       auto bytes = d ? parse_number<uint64_t>(d->second) : std::nullopt;
       if (!bytes) return "--free-space expects X=BYTES, got '" + v + "'";
       o.free_space.emplace_back(d->first, *bytes);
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
    {"--help", nullptr, "show this help",
     [](Options& o, const std::string&) -> std::string {
       o.help = true;
       return "";
     }},
};

void print_usage(std::FILE* to) {
  std::fprintf(to,
               "usage: korvine-pc [options] [--] COMMAND LINE\n"
               "Runs one DOS command line in a fresh virtual PC and exits with its exit code.\n"
               "\noptions:\n");
  for (const OptionSpec& o : kOptions) {
    std::string left = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
    std::fprintf(to, "  %-22s %s\n", left.c_str(), o.help);
  }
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
    if (arg.empty() || arg[0] != '-') break;
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : kOptions)
      if (arg == s.name) spec = &s;
    if (!spec) return "unknown option '" + arg + "'";
    std::string value;
    if (spec->value) {
      if (i + 1 >= argc) return std::string(spec->name) + " expects " + spec->value;
      value = argv[++i];
    }
    if (auto e = spec->apply(o, value); !e.empty()) return e;
  }
  for (; i < argc; ++i) o.command.emplace_back(argv[i]);
  return "";
}

// Builds the machine the options describe: drives, free space, environment, current
// directories and drive, and every registered program.
std::unique_ptr<platform::Machine> build_machine(const Options& o, std::string& error) {
  auto m = std::make_unique<platform::Machine>(o.config);
  platform::dos::Dos& dos = m->dos();
  for (const auto& [letter, dir] : o.drives) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      error = std::string("drive ") + letter + ": folder not found: " + dir.string();
      return nullptr;
    }
    if (!dos.map_drive(letter, dir).ok()) {
      error = std::string("drive ") + letter + ": cannot map folder " + dir.string();
      return nullptr;
    }
  }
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
    if (!dos.change_directory(std::string(1, letter) + ":" + path).ok()) {
      error = std::string("--dir: no directory ") + runtime::cp437_to_utf8(path) + " on drive " +
              letter + ":";
      return nullptr;
    }
  }
  if (o.current_drive) {
    if (!require_mapped(*o.current_drive, "--cd")) return nullptr;
    dos.select_drive(*o.current_drive - 'A');
  }
  launcher::register_programs(m->programs());
#ifdef KORVINE_WITH_FIXTURES
  launcher::register_fixture_programs(m->programs());
#endif
  return m;
}

// Console output: CP437 to UTF-8 on standard output, DOS line ends as host line ends.
class ConsoleOut {
 public:
  void write(std::string_view cp437) {
    std::string bytes;
    bytes.reserve(cp437.size());
    for (char c : cp437) {
      if (pending_cr_) {
        pending_cr_ = false;
        if (c != '\n') bytes += '\r';
      }
      if (c == '\r') {
        pending_cr_ = true;
        continue;
      }
      bytes += c;
    }
    std::string text = runtime::cp437_to_utf8(bytes);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  void finish() {
    if (pending_cr_) std::fputc('\r', stdout);
    pending_cr_ = false;
    std::fflush(stdout);
  }

 private:
  bool pending_cr_ = false;
};

int run(int argc, char** argv) {
  Options options;
  if (auto e = parse_options(argc, argv, options); !e.empty()) {
    std::fprintf(stderr, "korvine-pc: %s\n(korvine-pc --help lists the options)\n", e.c_str());
    return kHostFailure;
  }
  if (options.help) {
    print_usage(stdout);
    return 0;
  }
  if (options.command.empty()) {
    print_usage(stderr);
    return kHostFailure;
  }
  std::string line_utf8;
  for (const std::string& w : options.command) line_utf8 += (line_utf8.empty() ? "" : " ") + w;
  std::string line;
  if (auto e = to_dos_text(line_utf8, "the command line", line); !e.empty()) {
    std::fprintf(stderr, "korvine-pc: %s\n", e.c_str());
    return kHostFailure;
  }

  std::string error;
  auto machine = build_machine(options, error);
  if (!machine) {
    std::fprintf(stderr, "korvine-pc: %s\n", error.c_str());
    return kHostFailure;
  }
  std::ofstream log;
  if (options.log) {
    log.open(*options.log, std::ios::binary | std::ios::trunc);
    if (!log) {
      std::fprintf(stderr, "korvine-pc: cannot write the log file %s\n",
                   options.log->string().c_str());
      return kHostFailure;
    }
    machine->set_command_log([&log](std::string_view l) {
      log << runtime::cp437_to_utf8(l) << '\n';
      log.flush();
    });
  }
  ConsoleOut console;
  machine->set_console_sink([&console](std::string_view bytes) { console.write(bytes); });

  // The front end: a window, or headless with the key script (or none).
  platform::host::FrontEnd front_end;
  std::string program = runtime::ucase(options.command.front());
  if (!front_end.start(*machine, options.screen, program, error)) {
    std::fprintf(stderr, "korvine-pc: %s\n", error.c_str());
    return kHostFailure;
  }

  std::string comspec = machine->dos().environment().get("COMSPEC").value_or("C:\\COMMAND.COM");
  platform::dos::Result<int> result;
  const int stopped = front_end.run([&] { result = machine->exec(comspec, " /C " + line); });
  console.finish();
  if (stopped >= 0) return stopped;
  if (!result.ok()) {
    std::fprintf(stderr, "korvine-pc: cannot start the command interpreter %s (DOS error %u)\n",
                 runtime::cp437_to_utf8(comspec).c_str(), static_cast<unsigned>(result.error));
    return kHostFailure;
  }
  return result.value & 0xFF;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "korvine-pc: internal error: %s\n", e.what());
    return kHostFailure;
  }
}
