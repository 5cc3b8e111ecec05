// CKnightNaming: a new knight game: the player names the knight, the first-start values are set, the game saves and the first battle starts.
#pragma once

#include <cstdint>

#include "modes/evillord/naming/CSatanNaming.h"

class CKnightZemra;

// The evil lord's naming with the knight's picture, name and first-start values.
class CKnightNaming : public CSatanNaming {
 public:
  static constexpr int kSceneId = 57;
  static constexpr int32_t kKnightPictureTexture = 18;
  static constexpr const char* kGutsRow = "GUTS_BALANCE";
  static constexpr int kGutsValue = 1;  // the row's second value, at byte 36

  CKnightNaming();

 protected:
  char* NameField(SaveData& save) override;
  void FirstStart(SaveData& save) override;
  void ResetRoot() override;
  void Leave() override;

 private:
  CKnightZemra* knightRoot_ = nullptr;
};
