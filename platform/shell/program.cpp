/*
 * Splits a started program's command tail into words and keeps the table that maps program names
 * to entry points. Storing and looking up both fold the name to upper case, so "pkunzip" finds an
 * entry added as "PKUNZIP".
 */
#include "platform/shell/program.h"

#include <cctype>

namespace platform::shell {

namespace {

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace

std::vector<std::string> ProgramContext::args() const {
  std::vector<std::string> words;
  std::string word;
  for (char c : tail) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // The clear() after this matters: a moved-from string has no guaranteed content.
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

void ProgramRegistry::add(std::string_view name, ProgramEntry entry) {
  entries_[upper(name)] = std::move(entry);
}

const ProgramEntry* ProgramRegistry::find(std::string_view name) const {
  auto it = entries_.find(upper(name));
  // The pointer goes straight into the map, where adding other names does not move it.
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> ProgramRegistry::names() const {
  std::vector<std::string> r;
  r.reserve(entries_.size());
  for (const auto& [name, entry] : entries_) r.push_back(name);
  return r;
}

}  // namespace platform::shell
