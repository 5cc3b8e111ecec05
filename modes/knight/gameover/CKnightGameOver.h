// CKnightGameOver: after the sage has fallen: the yes/no dialog, and the way to the trap making for another try or back to the stage select.
#pragma once

#include "modes/evillord/gameover/CSatanGameOver.h"

// The evil lord's game over under the knight's names; "Yes" leads to the trap
// making, not straight back into the battle.
class CKnightGameOver : public CSatanGameOver {
 public:
  static constexpr int kSceneId = 62;
  static constexpr const char* kKnightControlDesign = "KnightGameOver_Control";
  static constexpr const char* kKnightDialogDesign = "KnightGameOver_Dialog";
  static constexpr const char* kKnightMusic = "KISI_GAMEOVER";
  static constexpr int kTrapMakeSceneId = 59;

  CKnightGameOver();

  void RequestNextScene() override;
};
