#include "runtime/units.h"

#include "platform/dos/dos.h"

namespace runtime {

namespace dos = platform::dos;

UnitTable::UnitTable(dos::Dos& d) : dos_(d) {}

UnitTable::~UnitTable() {
  // Never throws: no interrupt cuts the write-back short (one that comes meanwhile stops the
  // run at its next DOS call). After an interrupt nothing is written back: a file that was
  // there keeps what it had when its unit was opened, and a file that the unit's open made
  // goes, as every file an interrupted run was writing does.
  const dos::Dos::InterruptHold hold(dos_);
  for (auto& [number, unit] : units_) {
    try {
      if (!dos_.writing_abandoned())
        flush(unit);
      else if (unit.created)
        dos_.remove(unit.how.path);
    } catch (...) {
    }
  }
}

int32_t UnitTable::open(int32_t unit, const UnitOpen& how) {
  if (units_.count(unit)) return kUnitAlreadyOpen;
  Unit u;
  u.how = how;
  if (how.access == UnitAccess::Direct && how.record_length < 1) return kUnitBadRecord;
  if (how.status != UnitStatus::Scratch) {
    const auto resolved = dos_.resolve(how.path);
    if (!resolved.ok()) return resolved.error;
    if (resolved.value.is_directory) return dos::kAccessDenied;
    const bool exists = resolved.value.exists;
    if (how.status == UnitStatus::Old && !exists) return dos::kFileNotFound;
    if (how.status == UnitStatus::New && exists) return dos::kFileExists;
    if (exists) {
      const auto h = dos_.open(how.path, dos::OpenMode::Read);
      if (!h.ok()) return h.error;
      char buffer[4096];
      for (;;) {
        const auto n = dos_.read(h.value, buffer, sizeof buffer);
        if (!n.ok()) {
          dos_.close(h.value);
          return n.error;
        }
        if (n.value == 0) break;
        u.data.append(buffer, n.value);
      }
      dos_.close(h.value);
    } else {
      const auto h = dos_.create(how.path);
      if (!h.ok()) return h.error;
      dos_.close(h.value);
      u.created = true;
    }
  }
  units_.emplace(unit, std::move(u));
  return 0;
}

int32_t UnitTable::flush(Unit& u) {
  if (!u.dirty || u.how.status == UnitStatus::Scratch) return 0;
  u.dirty = false;
  // Written beside the file and put in its place when whole: a full disk or an interrupt
  // half-way leaves the file as it was.
  const auto h = dos_.create_replacement(u.how.path);
  if (!h.ok()) return h.error;
  struct Closer {  // closing a replacement that was not put in place removes it
    dos::Dos& d;
    uint16_t handle;
    bool open = true;
    ~Closer() {
      if (open) d.close(handle);
    }
  } closer{dos_, h.value};
  const auto n = dos_.write(h.value, u.data.data(), uint32_t(u.data.size()));
  if (!n.ok()) return n.error;
  if (n.value != u.data.size()) return kUnitWriteFailed;
  const auto c = dos_.commit(h.value);
  closer.open = false;  // a commit that returns has closed the handle
  return c.ok() ? 0 : c.error;
}

int32_t UnitTable::close(int32_t unit, bool remove) {
  auto it = units_.find(unit);
  if (it == units_.end()) return 0;
  int32_t status = 0;
  if (remove) {
    if (it->second.how.status != UnitStatus::Scratch) {
      const auto r = dos_.remove(it->second.how.path);
      status = r.ok() ? 0 : r.error;
    }
  } else {
    status = flush(it->second);
  }
  units_.erase(it);
  return status;
}

bool UnitTable::is_open(int32_t unit) const { return units_.count(unit) != 0; }

std::string UnitTable::path(int32_t unit) const {
  auto it = units_.find(unit);
  return it == units_.end() ? std::string() : it->second.how.path;
}

int32_t UnitTable::read_line(int32_t unit, std::string& line) {
  auto it = units_.find(unit);
  if (it == units_.end()) return kUnitNotOpen;
  Unit& u = it->second;
  if (u.how.access != UnitAccess::Sequential) return kUnitWrongAccess;
  if (u.at_ctrl_z || u.position >= u.data.size()) return kUnitEndOfFile;
  size_t end = u.data.find_first_of(std::string_view("\n\x1a", 2), u.position);
  if (end == std::string::npos) end = u.data.size();
  std::string text = u.data.substr(u.position, end - u.position);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (end < u.data.size() && u.data[end] == '\x1a') {
    // The text in front of a Ctrl-Z is a last line; nothing after it is read.
    u.at_ctrl_z = true;
    u.position = end;
    if (text.empty()) return kUnitEndOfFile;
  } else {
    u.position = end < u.data.size() ? end + 1 : end;
  }
  line = text;
  return 0;
}

int32_t UnitTable::write_line(int32_t unit, std::string_view line) {
  auto it = units_.find(unit);
  if (it == units_.end()) return kUnitNotOpen;
  Unit& u = it->second;
  if (u.how.access != UnitAccess::Sequential) return kUnitWrongAccess;
  u.data.resize(u.position);
  u.data.append(line);
  u.data.append("\r\n");
  u.position = u.data.size();
  u.at_ctrl_z = false;
  u.dirty = true;
  return 0;
}

int32_t UnitTable::rewind(int32_t unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return kUnitNotOpen;
  it->second.position = 0;
  it->second.at_ctrl_z = false;
  return 0;
}

int32_t UnitTable::read_record(int32_t unit, int32_t record, std::string& bytes) {
  auto it = units_.find(unit);
  if (it == units_.end()) return kUnitNotOpen;
  Unit& u = it->second;
  if (u.how.access != UnitAccess::Direct) return kUnitWrongAccess;
  const size_t length = size_t(u.how.record_length);
  if (record < 1 || size_t(record) * length > u.data.size()) return kUnitBadRecord;
  bytes = u.data.substr(size_t(record - 1) * length, length);
  return 0;
}

int32_t UnitTable::write_record(int32_t unit, int32_t record, std::string_view bytes) {
  auto it = units_.find(unit);
  if (it == units_.end()) return kUnitNotOpen;
  Unit& u = it->second;
  if (u.how.access != UnitAccess::Direct) return kUnitWrongAccess;
  if (record < 1) return kUnitBadRecord;
  const size_t length = size_t(u.how.record_length);
  std::string r(bytes.substr(0, length));
  r.resize(length, u.how.formatted ? ' ' : '\0');
  const size_t at = size_t(record - 1) * length;
  if (u.data.size() < at + length) u.data.resize(at + length, '\0');
  u.data.replace(at, length, r);
  u.dirty = true;
  return 0;
}

}  // namespace runtime
