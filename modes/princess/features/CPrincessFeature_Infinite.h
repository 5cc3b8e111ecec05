// CPrincessFeature_Infinite: an endless or counted stream of enemies of one unit entering from one side of the screen, never more than a given number alive.
#pragma once

#include <cstdint>

#include "modes/princess/features/CPrincessOwnedFeature.h"

struct UnitRecord;

class CPrincessFeature_Infinite : public CPrincessOwnedFeature {
 public:
  enum State : int32_t { kStarting = 0, kRunning = 2 };
  enum Side : int32_t { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

  explicit CPrincessFeature_Infinite(PrincessFeatureLinks* links = nullptr);

  // The script's request: mode the side, then the unit id, how many alive at
  // most and how many spawns (negative: without end), the values truncated.
  void Update() override;

  static bool StreamCallback(PrincessFeatureEnemy* enemy, int message);

  const UnitRecord* unitRow = nullptr;  // null until a request names a known unit
  int32_t side = kLeft;
  int32_t unitId = 0;
  int32_t maxAlive = 0;
  int32_t spawnsLeft = -1;
  float margin = 0.0f;  // how far beyond the screen edge enemies appear

 private:
  void ReadRequest();
  void SpawnStep();
  // Where the next enemy enters; false for a side the stream does not know.
  bool EntryPoint(Vec2* at) const;
};
