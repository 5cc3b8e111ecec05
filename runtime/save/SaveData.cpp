// The save block's own operations.
#include "runtime/save/SaveData.h"

#include <algorithm>
#include <cstring>

#include "compat/Log.h"

// Clears the save block, turns cleared stages into whole percentages for four modes, and hands
// back stored input and volume settings only after a range check. Three modes count cleared
// records in place; the princess mode counts single bits of its record instead. A stored value
// outside its range gives nullopt and a log line, while a slot number outside the table gives
// nullopt silently.
SaveData::SaveData() {
  saveFlags.Clear();
  satan = SatanSaveRecord{};
}

// Also overwrites defaults that are not 0: each stage's equipmentEnd is constructed as -1 and
// reads 0 afterwards.
void SaveData::Zero() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

int SaveData::HeroCompletion() const {
  auto cleared = std::count_if(std::begin(stages), std::end(stages), [](const StageRecord& r) { return r.IsCleared(); });
  // Multiplies before dividing, as cleared / 61 alone would be 0 until the last stage. 60 cleared
  // stages give 6000 / 61 = 98, so 100 needs all 61.
  return static_cast<int>(cleared * 100 / kHeroStages);
}

int SaveData::SatanCompletion() const {
  auto cleared = std::count_if(std::begin(satan.stages), std::end(satan.stages),
                               [](const SatanStageProgress& e) { return e.IsCleared(); });
  return static_cast<int>(cleared * 100 / kSatanStages);
}

bool SaveData::IsPrincessStageCleared(int stage) const {
  if (stage < 0 || stage >= kPrincessStages) return false;
  // Stages 0 to 29 map to bits 50 to 79; the range check keeps other stage numbers from reaching
  // unrelated event flags.
  return princess.TestFlag(kPrincessFirstBit + stage);
}

void SaveData::SetPrincessStageCleared(int stage) {
  if (stage < 0 || stage >= kPrincessStages) return;
  princess.SetFlag(kPrincessFirstBit + stage);
}

int SaveData::PrincessCompletion() const {
  int cleared = 0;
  for (int i = 0; i < kPrincessStages; ++i) cleared += IsPrincessStageCleared(i) ? 1 : 0;
  return cleared * 100 / kPrincessStages;
}

int SaveData::KnightCompletion() const {
  auto cleared = std::count_if(std::begin(knight.stages), std::end(knight.stages),
                               [](const KnightStageEntry& e) { return e.IsCleared(); });
  return static_cast<int>(cleared * 100 / kKnightStages);
}

std::optional<int32_t> SaveData::StoredPadButton(int slot) const {
  if (slot < 0 || slot >= kAssignmentSlots) return std::nullopt;
  int32_t value = padButtons[slot];
  if (!IsValidPadButton(value)) {
    compat::LogLine("save block: pad slot %d holds button %d, outside 0..%d; keeping the current assignment", slot,
                    value, kPadButtons - 1);
    return std::nullopt;
  }
  return value;
}

std::optional<uint8_t> SaveData::StoredKeyCode(int slot) const {
  if (slot < 0 || slot >= kAssignmentSlots) return std::nullopt;
  const uint8_t code = keyCodes[slot];
  // For a byte this refuses just 0 and 255. In a zeroed block each key slot is therefore refused,
  // while pad button 0 passes its own check.
  if (!IsValidKeyCode(code)) {
    compat::LogLine("save block: key slot %d holds key code %u, outside 1..254; keeping the current key", slot, code);
    return std::nullopt;
  }
  return code;
}

namespace {

std::optional<int> CheckedVolume(const char* what, int16_t volume) {
  if (volume < 0 || volume > SaveData::kMaxVolume) {
    compat::LogLine("save block: %s volume %d outside 0..%d; keeping the current volume", what, volume,
                    SaveData::kMaxVolume);
    return std::nullopt;
  }
  return volume;
}

}  // namespace

std::optional<int> SaveData::StoredBgmVolume() const { return CheckedVolume("music", bgmVolume); }
std::optional<int> SaveData::StoredSeVolume() const { return CheckedVolume("sound-effect", seVolume); }
