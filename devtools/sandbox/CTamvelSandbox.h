// CTamvelSandbox: the developer sandbox scene: the music player, prepared save blocks with everything unlocked, and a text test page.
#pragma once

#include <cstdint>

#include "devtools/sandbox/SandboxScreen.h"
#include "runtime/scene/CSeqSkeleton.h"

class CTamvelSandbox : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 21;
  static constexpr int kFadeFrames = 15;
  static constexpr int kMenuItems = 6;
  static constexpr int kDialogLayer = 3;
  static constexpr int kMessageLayer = 4;
  static constexpr int kSaveDialogScene = 96;

  enum State : int32_t {
    kMenu = 0,
    kMusicOn = 1,
    kMusicRunning = 2,
    kMusicOff = 3,
    kAllOpen = 4,
    kWaitDialog = 5,
    kDialogDone = 6,
    kTextSetUp = 7,
    kTextShown = 8,
    kTextDone = 9,
    kKolvoOpen = 10,
    kTarnOpen = 11,
    kAchievementsClosed = 12,
  };

  // The text slots of the text test.
  static constexpr int kNumberSlot = 23;
  static constexpr int kCounterSlot = 24;

  CTamvelSandbox() = default;
  // Switches the music player test off when it is on.
  ~CTamvelSandbox() override;

  // A fade in from black.
  int Init(int requestInt, const char* requestText) override;
  int Draw() override;

  void DrawMenu();
  void MusicPlayerTestOn();
  void MusicPlayerTestOff();
  // Opens everything in the save block (the variant's states take some back)
  // and opens the save dialog.
  void WriteAllOpenSaveData();
  void SetupTestCode();
  void DrawTestCode();

  int32_t CurrentState() const { return state_; }
  int32_t Cursor() const { return cursor_; }
  const SandboxScreen& Screen() const { return screen_; }

 private:
  int32_t state_ = kMenu;
  int32_t cursor_ = 0;
  bool musicOn_ = false;
  SandboxScreen screen_;
};
