// Ghost file writer.
#include "tools/writers/GhostFileWriter.h"

#include <algorithm>
#include <cstring>

#include "compat/steam/SharedFile.h"

namespace hgtools {

// Edits an in-memory image of the ghost file and hands it out through Bytes. The buffer gets its
// full length here, the other constructor delegates to this one, and later writes go into it in
// place. SetRun turns a stage into offsets through PlaceOf, overwrites that slot and updates its
// header bit. MakeWalkingRun makes runs to store, and ShareGhostFile wraps the finished bytes in a
// shared-file record.
GhostFileWriter::GhostFileWriter() : bytes_(ghostfile::kFileSize, 0) {}

GhostFileWriter::GhostFileWriter(std::span<const uint8_t> bytes) : GhostFileWriter() {
  std::copy_n(bytes.begin(), std::min(bytes.size(), bytes_.size()), bytes_.begin());
}

bool GhostFileWriter::SetRun(int stage, const GhostRun& run) {
  if (!ghostfile::IsStoredStage(stage)) return false;
  const ghostfile::SlotPlace place = ghostfile::PlaceOf(stage);
  // The zeroed array is copied whole, so a shorter run also clears events left from an earlier
  // one; samples below work alike.
  uint32_t events[ghostfile::kEvents] = {};
  std::copy_n(run.events.begin(), std::min<size_t>(run.events.size(), ghostfile::kEvents), events);
  std::memcpy(bytes_.data() + place.eventOffset, events, sizeof events);
  std::vector<uint16_t> samples(place.sampleCount, 0);
  std::copy_n(run.samples.begin(), std::min<size_t>(run.samples.size(), samples.size()), samples.begin());
  std::memcpy(bytes_.data() + place.sampleOffset, samples.data(), samples.size() * sizeof(uint16_t));
  ghostfile::GhostFileHeader header;
  std::memcpy(&header, bytes_.data(), sizeof header);
  const uint16_t bit = static_cast<uint16_t>(1u << place.slot);
  // Only this slot's bit changes: slot 3 sets or clears 0x0008.
  header.validBits = run.valid ? (header.validBits | bit) : (header.validBits & static_cast<uint16_t>(~bit));
  std::memcpy(bytes_.data(), &header, sizeof header);
  return true;
}

void GhostFileWriter::SetUnusedBytes(uint16_t value) {
  ghostfile::GhostFileHeader header;
  std::memcpy(&header, bytes_.data(), sizeof header);
  header.unused = value;
  std::memcpy(bytes_.data(), &header, sizeof header);
}

GhostRun MakeWalkingRun(int samples, int events) {
  GhostRun run;
  // The first argument wraps after 127 and the second then steps up: sample 130 packs 2 and 4.
  for (int i = 0; i < samples; ++i) run.samples.push_back(ghostfile::PackSample(i % 128, 3 + (i / 128) % 100, 1));
  for (int i = 0; i < events && i < ghostfile::kEvents; ++i) {
    run.events.push_back(ghostfile::PackEvent(1 + i % ghostfile::kMaxKind, static_cast<uint32_t>(1000 * (i + 1))));
  }
  return run;
}

SharedGhost ShareGhostFile(uint32_t ownerAccount, int stage, const GhostFileWriter& file) {
  compat::steam::SharedFile shared;
  shared.ownerAccount = ownerAccount;
  char name[16];
  ghostfile::FileName(stage, name, sizeof name);
  shared.fileName = name;
  shared.handle = compat::steam::SharedFile::HandleFor(ownerAccount, shared.fileName);
  shared.content.assign(file.Bytes().begin(), file.Bytes().end());
  SharedGhost ghost;
  ghost.handle = shared.handle;
  ghost.relativePath = compat::steam::SharedFile::PathIn("", shared.handle).generic_string();
  // These bytes come from the record's FileBytes, not straight from file.Bytes().
  const std::vector<unsigned char> bytes = shared.FileBytes();
  ghost.bytes.assign(bytes.begin(), bytes.end());
  return ghost;
}

}  // namespace hgtools
