// CDebugMenu: the developer's scene select: a cursor over the debug scene table, the mode shortcuts and the ranking code.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class CDebugMenu : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 4;
  static constexpr int kFadeFrames = 15;
  static constexpr int kLoadingSceneId = 81;
  // The light panel the menu's black texts stand on.
  static constexpr uint32_t kPanelColour = 0xFF8C8C8Cu;

  // Fades in from black, stops the music, waits for a choice.
  int Init(int requestInt, const char* requestText) override;
  // Up/down move the cursor with wrap, decide or start starts an enabled
  // row, L, triangle, R and square jump to the mode rows; once a start is
  // chosen, the hand-over waits for the fade and the loading scene.
  int Update() override;
  int Draw() override;

  int Cursor() const { return cursor_; }
  bool Starting() const { return starting_ != 0; }

 private:
  void StartRow(int row);
  void StartScene();

  int32_t cursor_ = 0;
  uint8_t starting_ = 0;
};
