// FakeKnightLinks: escort links with a settable princess, stage, scroll and balance rows, recording sounds, effects and pushes.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "modes/princess/knights/CPrincessKnightSet.h"

namespace princesstest {

// Stands in for everything the knight set asks of the game around it, so a test can drive knights
// without a princess, map or camera. Queries answer from public fields that a test sets before or
// between frames, while calls that would act on the game do nothing or are just counted or listed
// for later checks. Balance rows and yell names come from maps that start empty, so whatever a set
// is to find there must be entered before it looks.
class FakeKnightLinks : public PrincessKnightLinks {
 public:
  FakeKnightLinks() {
    for (int i = 0; i < kTexts; ++i) texts[i] = "line " + std::to_string(i);
  }

  Vec2 PrincessPosition() const override { return princess; }
  RectF PrincessHitBox() const override {
    // The box is held relative to the princess, so moving her carries it along: the defaults give
    // 232, 127 to 248, 143.
    return {princess.x + hitBox.left, princess.y + hitBox.top, princess.x + hitBox.right, princess.y + hitBox.bottom};
  }
  bool PrincessFree() const override { return free; }
  bool PrincessControllable() const override { return controllable; }
  bool PrincessInCharismaMode() const override { return charismaMode; }
  void ResetPrincessCounter() override { ++counterResets; }
  bool ScriptsDone() const override { return true; }
  int StageDirection() const override { return direction; }
  const PrincessMapView* MapView() const override { return nullptr; }
  Vec2 CameraCentre() const override { return camera; }
  Vec2 ScrollStep() const override { return {}; }
  RectF ScrollRange() const override { return scrollRange; }
  uint32_t TerrainBitAt(float, float) const override { return 0; }
  int32_t TerrainFreeCount() const override { return terrainFree; }
  int32_t GainBonusCount() const override { return gainBonus; }
  int32_t RemainingMs() const override { return remainingMs; }
  void PushPrincessAway(const PrincessKnightFoe&) override { ++pushes; }
  void MakeEffect(int32_t unitId, const Vec2&) override { effects.push_back(unitId); }
  void Emit(int, int, const Vec2&, float, float, float) override {}
  void PlaySound(int number) override { sounds.push_back(number); }
  const char* YellText(int32_t row) const override {
    // Rows 0 to 599 have a text; a row outside them gives null instead of reading past the array.
    return row >= 0 && row < kTexts ? texts[row].c_str() : nullptr;
  }
  int32_t FindYellRow(const char* name) const override {
    auto it = yellRows.find(name);
    return it != yellRows.end() ? it->second : -1;
  }
  bool HardMode() const override { return false; }
  int32_t KnightSupply() const override { return supply; }
  bool EventFlag(int) const override { return false; }
  void StepAnime(PrincessSprite&) const override {}
  bool ReadBalance(const char* name, float* values, int count) const override {
    auto it = rows.find(name);
    if (it == rows.end()) return false;
    // A stored row holds eight values, so the copy stops there even when more are asked for, and
    // entries past the eighth keep what the caller had in them.
    for (int i = 0; i < count && i < 8; ++i) values[i] = it->second[static_cast<size_t>(i)];
    return true;
  }
  // One balance row over the built-in defaults of the set.
  void SetRow(const std::string& name, std::vector<float> values) {
    // Padding or cutting to eight keeps the indexing in ReadBalance inside the vector; values not
    // given read as 0.
    values.resize(8, 0.0f);
    rows[name] = values;
  }
  // Every yell name found, each heading its own run of rows: the martyr lines
  // at 100, the others at 10 rows apart from 300.
  void NameEveryYell() {
    yellRows[CPrincessKnightSet::kYellRowNames[0]] = 100;
    // Index 0 was placed above, so these begin at 310 for index 1, then 320 and so on.
    for (int i = 1; i < CPrincessKnightSet::kYellRows; ++i) yellRows[CPrincessKnightSet::kYellRowNames[i]] = 300 + 10 * i;
  }

  static constexpr int kTexts = 600;
  std::string texts[kTexts];
  Vec2 princess{240.0f, 135.0f};
  RectF hitBox{-8.0f, -8.0f, 8.0f, 8.0f};
  bool free = true;
  bool controllable = true;
  bool charismaMode = false;
  int direction = 1;
  Vec2 camera{240.0f, 135.0f};
  RectF scrollRange{240.0f, 135.0f, 10240.0f, 135.0f};
  int32_t terrainFree = 0;
  int32_t gainBonus = 0;
  int32_t remainingMs = 30000;
  int32_t supply = 0;
  std::map<std::string, int32_t> yellRows;
  std::map<std::string, std::vector<float>> rows;
  int counterResets = 0;
  int pushes = 0;
  std::vector<int32_t> effects;
  std::vector<int> sounds;
};

}  // namespace princesstest
