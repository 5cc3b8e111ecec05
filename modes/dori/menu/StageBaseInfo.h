// StageBaseInfo: the world map's stage information box, resting at the left or right edge and changing sides by sliding out and back in.
#pragma once

#include <cstdint>

#include "modes/dori/menu/SlideInfoBase.h"

class StageBaseInfo : public SlideInfoBase {
 public:
  enum ShownState : int32_t { kShown = 0, kHidden = 1, kNew = 2 };
  // The optional checklist rows and their text slots.
  static constexpr int kOptionalRows = 3;
  static constexpr int kFirstOptionalSlot = 35;
  static constexpr int kRowSlots = 8;
  static constexpr int32_t kNoMedal = -1;
  static constexpr int32_t kMedalTexture = 90;
  static constexpr int32_t kIconTexture = 64;
  static constexpr float kDepth = 100.0f;
  static constexpr float kTextDepth = 4000.0f;

  StageBaseInfo();
  ~StageBaseInfo() override;

  // Where the box rests on its side in the current look.
  float RestX() const;
  void SetRestPosition() { x = RestX(); }
  // The classic look's width: the widest of its rows, at least 372.
  int32_t MeasureWidth() const;
  // One step of the slide; once a closing ends with a turn request, the box
  // comes back on the other side.
  void UpdateSlide();
  void Draw();

  // What the world map asks of it.
  void Open();
  void Close();
  void Turn();
  // Resting where it can be seen (not leaving, not hidden).
  bool AtRest() const { return slideState == kOpen && shownState != kHidden; }
  // The window's height with the optional rows that are not shown left out.
  int32_t WindowHeight(bool classic) const;
  // The medal picture's cell in the medal texture.
  static void MedalCell(int32_t medal, float* u, float* v);

  bool rightSide = false;
  int32_t shownState = kNew;
  float x = 0.0f;
  bool turnRequest = false;
  int32_t medal = 0;
  bool rowActive[2] = {};
  bool optionalShown[kOptionalRows] = {};
  bool iconComplete[kOptionalRows] = {};

 private:
  void DrawClassic();
  void DrawModern();
};
