// CKnightResult: the knight stage result (scene 61): scores a cleared stage, shows the result and level-up windows, lets the player spend technique points on traps, then leads on to the autosave or the total result.
#pragma once

#include <cstdint>

#include "modes/knight/result/KnightResultRules.h"
#include "modes/knight/root/KnightGuide.h"
#include "runtime/scene/CSeqSkeleton.h"

class CBaseUI;
class CKnightZemra;
struct KnightSaveRecord;

class CKnightResult : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 61;
  static constexpr const char* kResultDesign = "KnightResultWindow";
  static constexpr const char* kLevelupDesign = "KnightLevelupWindow";
  static constexpr const char* kTrapDesign = "KnightTrapCustom";
  static constexpr const char* kMusic = "KISI_RESULT";
  static constexpr int kTotalResultSceneId = 65;
  static constexpr int kAutoSaveSceneId = 107;
  // The autosave's request: continue with the stage select (58) in layer 2.
  static constexpr int32_t kAutoSaveToStageSelect = 0x200E8000;
  static constexpr int kNewRecordEffect = 130;
  static constexpr int kLevelUpEffect = 102;
  static constexpr int kDecideKey = 5;
  static constexpr int kTrapEntries = 5;
  static constexpr int kFirstTextSlot = 0;
  static constexpr int kTextSlots = 4;  // 0 the points left, 1 to 3 the guide lines
  static constexpr int kGuideLines = knightguide::kLines;
  enum State : int32_t {
    kOpenResult = 1,
    kWaitResult = 2,
    kCloseResult = 3,
    kOpenLevelup = 4,
    kWaitLevelup = 5,
    kCloseLevelup = 6,
    kOpenTrap = 7,
    kHandleTrap = 8,
    kCloseTrap = 9,
    kStartFadeOut = 10,
    kWaitFadeOut = 11,
    kLeave = 12,
  };

  CKnightResult();
  ~CKnightResult() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  // The backdrop every frame; the points left and the guide while points are spent.
  int Draw() override;

  int32_t state = kOpenResult;
  int32_t next = 0;
  int32_t cursor = -1;
  int32_t techniqueLeft = 0;  // technique points not yet spent
  knightresult::KnightAward award;
  bool leftScene = false;

  // The window nodes' callbacks.
  static int ResultFontNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int ResultNextNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int LevelupFontNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int LevelupNextNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int TrapFontNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int TrapIconNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int TrapIconBaseNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int TrapOkNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);

  // The string-list guide of trap 0..4 in text slots 1 to 3.
  static void ShowTrapGuide(int trap);
  // A key's rank name, "Knight_c5th" (0) to "Knight_c1st" (4), for any rank (kept to 0..4).
  static const char* RankKey(int32_t rank);

 private:
  void OpenWindow(const char* design);
  void HandleTrapCustom();
  void ShowPointsLeft() const;
  static void ClearTextSlots();
  void Leave();

  CKnightZemra* root_ = nullptr;
  KnightSaveRecord* record_ = nullptr;
};
