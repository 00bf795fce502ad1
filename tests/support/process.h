// Test helper: a program run as a subprocess, its standard output and error collected.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct Outcome {
  int code = -1;  // exit code, 128 + signal when killed, -1 when it could not start
  std::string out;
  std::string err;
};

// The whole content of a host file ("" when it cannot be read).
std::string slurp(const std::filesystem::path& p);

// Runs `program` with `args`, standard input from /dev/null, standard output and error caught in
// files of a temporary folder; `extra_env` ("NAME=VALUE") goes in front of the inherited
// environment.
Outcome run_program(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& extra_env = {});

}  // namespace testsupport
