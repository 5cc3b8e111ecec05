// CStartMenu: the first menu after the press-start title: single play, online play, change look, leaderboards, options and quit.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CTitleControl;
class OperateExpl;

class CStartMenu : public CSeqSkeleton {
 public:
  enum Row : int { kSinglePlay = 0, kOnlinePlay = 1, kChangeLook = 2, kLeaderboards = 3, kOptions = 4, kQuit = 5 };
  static constexpr int kSceneId = 7;
  static constexpr int kRows = 6;
  enum State : int {
    kOpening = 0,
    kChoosing = 1,
    kClosing = 2,
    kAfterLogOnNotice = 3,
    kAwaitingAnswer = 4,
    kFadingOut = 5,
    kInOptions = 6,
    kInLeaderboards = 7,
  };
  static constexpr int kOpenFrames = 8;
  // The row labels' text slots (one per row, from this one) and the description's.
  static constexpr int kFirstLabelSlot = 35;
  static constexpr int kDescriptionSlot = 27;
  // The message pages it asks: quitting and switching the look.
  static constexpr int kQuitPage = 33;
  static constexpr int kChangeLookPage = 35;
  // Not a scene: closing on the quit row ends the program.
  static constexpr int kQuitRequest = -1;

  // Borrows the title host of layer 1 and shows its map and clouds.
  CStartMenu();
  ~CStartMenu() override;

  // 0: a fade-in from black runs first; 1: back from the mode select.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;
  // Empties the overlays and goes where the closed menu leads.
  virtual void RequestNextScene();

  // The row texts of this frame into their slots.
  void SetMenuTexts();

  CTitleControl* titleControl = nullptr;
  int state = kOpening;
  int cursor = kSinglePlay;
  uint8_t awaitingAnswer = 0;
  int nextScene = 0;
  int openCount = 0;
  int returning = 0;
  std::unique_ptr<OperateExpl> guide;

 private:
  void UpdateChoosing();
  void DecideRow();
  void UpdateAnswer();
  void DrawClassic();
  void DrawStandard();
};
