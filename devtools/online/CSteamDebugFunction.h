// CSteamDebugFunction: the developer menu of Steam account tests: the cloud save's delete dialog, resetting every stat and achievement, and a language picked for display.
#pragma once

#include <cstdint>

#include "devtools/online/DebugTextLines.h"
#include "runtime/scene/CSeqSkeleton.h"

class CSteamDebugFunction : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 106;
  static constexpr int kItemCount = 6;
  static constexpr int kLanguageCount = 6;
  static constexpr int kLanguageItem = 2;
  static constexpr int kDeleteSaveItem = 4;
  static constexpr int kResetStatsItem = 5;
  static constexpr int kDeleteDialogSceneId = 100;
  static constexpr int kDialogLayer = 3;
  static constexpr int kMessageLayer = 4;
  static constexpr int kFadeFrames = 15;

  enum State : int32_t {
    kCheckLogOn = 0,
    kMenu = 1,
    kWaitDialog = 3,
  };

  static const char* ItemName(int item);
  static const char* LanguageName(int language);

  int Init(int requestInt, const char* requestText) override;
  int Update() override;
  int Draw() override;

  int32_t CurrentState() const { return state_; }
  int32_t Cursor() const { return cursor_; }
  int32_t ChosenLanguage() const { return chosenLanguage_; }
  // What Draw shows, in the 480 x 270 layout (the wait mark in screen pixels).
  DebugTextLines MenuLines() const;
  DebugTextLines ScreenLines() const;

 private:
  void UpdateMenu();
  void RunItem();

  int32_t state_ = kMenu;
  int32_t cursor_ = 0;
  int32_t chosenLanguage_ = 0;
  bool loggedOn_ = false;
};
