// CCharaMenu: the mode select, where the player picks the hero quest, one of the other modes or an extra quest.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CTitleControl;
class OperateExpl;
class ReadyStageOther;

class CCharaMenu : public CSeqSkeleton {
 public:
  enum Row : int { kHeroQuest = 0, kFirstOtherMode = 1, kLastOtherMode = 3, kLongQuest = 4, kShortQuest = 5 };
  static constexpr int kRows = 6;
  enum State : int {
    kOpening = 0,
    kChoosing = 1,
    kClosing = 2,
    kChoiceOpening = 3,
    kChoosingDifficulty = 4,
    kChoiceClosing = 5,
    kReadyPanel = 6,
    kBackToChoosing = 7,
    kFadingOut = 11,
  };
  enum HardChoice : int { kNormal = 0, kHard = 1, kCancelled = 2 };
  static constexpr int kOpenFrames = 8;
  static constexpr int kFirstLabelSlot = 35;
  static constexpr int kDescriptionSlot = 27;
  static constexpr int kNormalSlot = 20;
  static constexpr int kHardSlot = 21;
  static constexpr int kMarkSlot = 22;
  static constexpr int kNoteSlot = 34;

  // Borrows the title host of layer 1 and shows its map and clouds.
  CCharaMenu();
  ~CCharaMenu() override;

  // 1: from the start menu; 0: a mode came back to the title.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;
  // Empties the overlays and puts the start menu or the chosen mode's root up.
  virtual void RequestNextScene();

  // Which rows progress has opened (row 0 always).
  void SetSelectableModes();
  bool IsSelectable(int row) const;
  void SetMenuTexts();

  CTitleControl* titleControl = nullptr;
  int state = kOpening;
  int cursor = kHeroQuest;
  int nextScene = 0;
  int openCount = 0;
  int subOpenCount = 0;
  int hardCursor = kNormal;
  uint8_t selectable[kRows - 1] = {};
  int returning = 1;
  int choiceWidth = 0;
  int choiceHeight = 0;
  int noteWidth = 0;
  std::unique_ptr<OperateExpl> guide;
  std::unique_ptr<ReadyStageOther> readyPanel;

 private:
  void UpdateChoosing();
  void Decide();
  void UpdateDifficulty();
  void CloseDifficulty();
  void UpdateReadyPanel();
  void OpenReadyPanel(int stage);
  // The mode root for a row, or 0 when this look has none to start yet.
  int ModeSceneOf(int row) const;
  void DrawClassic();
  void DrawStandard();
  void DrawDifficulty();
};
