// GhostFileWriter: builds the 8,192-byte cloud file of ghost runs, the inverse of the ghost store's reader.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "compat/steam/SteamTypes.h"
#include "steam/GhostFile.h"

namespace hgtools {

// One run as the store records it.
struct GhostRun {
  std::vector<uint32_t> events;   // packed event words, at most 26
  std::vector<uint16_t> samples;  // packed sample words
  bool valid = true;
};

class GhostFileWriter {
 public:
  GhostFileWriter();
  // Starts from existing file bytes (shorter input is zero-padded).
  explicit GhostFileWriter(std::span<const uint8_t> bytes);

  // Puts the run into the stage's slot and sets or clears its valid bit;
  // samples beyond the slot's room are cut. False for a stage with no slot.
  bool SetRun(int stage, const GhostRun& run);
  void SetUnusedBytes(uint16_t value);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// A run of `samples` samples walking right along a row with `events` events of kinds 1, 2, 3...
GhostRun MakeWalkingRun(int samples, int events);

// A ghost file as an account has shared it in the Steam stand-in's store:
// the shared-file record friends download by its handle.
struct SharedGhost {
  compat::steam::UGCHandle_t handle = compat::steam::k_UGCHandleInvalid;
  std::string relativePath;  // below the storage root
  std::vector<uint8_t> bytes;
};
// The stage's file ("ghostN") of the writer's bytes, shared by the owner.
SharedGhost ShareGhostFile(uint32_t ownerAccount, int stage, const GhostFileWriter& file);

}  // namespace hgtools
