// CTitle: the press-start screen on layer 2, which resets the game to a fresh state and opens the save dialog on any key.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class CTitleControl;

class CTitle : public CSeqSkeleton {
 public:
  enum State : int32_t {
    kShowLogo = 1,
    kStartKeyWait = 2,
    kKeyWait = 3,
    kKeyPressed = 4,
    kOpenDialog = 6,
    kDialogOpen = 7,
    kOverlayWait = 13,
  };

  CTitle();

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;
  // Empties layers 3 and 4 and goes on to the start menu, through the hero
  // loading scene the first time; nothing while a fade runs.
  void RequestNextScene();

  int32_t CurrentState() const { return state_; }
  bool LogoShown() const { return logoShown_; }

 private:
  void CheckStartKey();

  CTitleControl* titleControl_ = nullptr;
  int32_t state_ = kShowLogo;
  bool logoShown_ = false;
  int32_t keyWait_ = 0;
};
