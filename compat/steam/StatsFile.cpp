// The stats file's payload: a count, then one record per stat or achievement.
#include "compat/steam/StatsFile.h"

#include "compat/steam/PayloadBytes.h"

namespace compat::steam {

std::vector<unsigned char> StatsFile::Encode() const {
  PayloadWriter out;
  out.Put(static_cast<uint32_t>(records.size()));
  for (const Record& record : records) {
    out.Put(StatsRecordHead{record.kind, static_cast<uint8_t>(record.name.size())});
    out.PutBytes(std::span(reinterpret_cast<const unsigned char*>(record.name.data()), record.name.size() & 0xFF));
    out.Put(record.value);
  }
  return out.Take();
}

bool StatsFile::Decode(std::span<const unsigned char> payload, StatsFile& out, std::string& problem) {
  out = StatsFile();
  PayloadReader in(payload);
  uint32_t count = 0;
  if (!in.Take(count)) {
    problem = "is shorter than its record count";
    return false;
  }
  // Each record takes at least 6 bytes, so the count cannot honestly pass this.
  if (count > in.Left() / (sizeof(StatsRecordHead) + sizeof(uint32_t))) {
    problem = "claims " + std::to_string(count) + " records, more than it holds";
    return false;
  }
  StatsFile file;
  file.records.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    StatsRecordHead head{};
    std::span<const unsigned char> name;
    Record record;
    if (!in.Take(head) || !in.TakeBytes(head.nameLength, name) || !in.Take(record.value)) {
      problem = "ends inside record " + std::to_string(i);
      return false;
    }
    if (head.kind > kAchievement || head.nameLength == 0) {
      problem = "has a record of unknown kind " + std::to_string(head.kind) + " or without a name";
      return false;
    }
    record.kind = static_cast<Kind>(head.kind);
    record.name.assign(name.begin(), name.end());
    file.records.push_back(std::move(record));
  }
  if (in.Left() != 0) {
    problem = "has " + std::to_string(in.Left()) + " bytes after its records";
    return false;
  }
  out = std::move(file);
  return true;
}

}  // namespace compat::steam
