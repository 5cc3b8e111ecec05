// GamePauseEquip: the page of the hero's equipment and six status values that slides in at the right edge beside a menu.
#pragma once

#include "modes/dori/menu/SlideInfoBase.h"

class CCharDori;

class GamePauseEquip : public SlideInfoBase {
 public:
  static constexpr int32_t kPageWidth = 396;
  static constexpr float kShownLeft = 96.0f;
  static constexpr float kHiddenLeft = -320.0f;
  static constexpr float kLeftTravel = 384.0f;
  static constexpr float kScreenWidth = 1280.0f;
  // The item icons' sheet: 64-pixel cells, 16 to a row.
  static constexpr int kIconSlot = 62;
  static constexpr int kLabelSlot = 10;
  static constexpr int kValueSlot = 11;
  static constexpr int kFirstLabelText = 259;
  static constexpr int kStatusRows = 6;

  GamePauseEquip() { width = kPageWidth; }
  ~GamePauseEquip() override;

  // Takes the quest root's own hero (none without the root); hidden, at rest.
  void Reset();
  // One frame of sliding in or out.
  void UpdateSlide();
  void SetRestPosition();
  void SlideIn();
  void SlideOut();
  void Draw();

  CCharDori* hero = nullptr;  // not owned
  float leftX = kHiddenLeft;
  float rightX = kScreenWidth;
  bool shown = false;
};
