// CSatanResult: the evil-lord stage result (scene 52): rank, experience and one level-up after a won battle, then the clear booked and the way on to the autosave or the campaign's total result.
#pragma once

#include <cstdint>

#include "runtime/ui/design/CUIDesignBase.h"

class CSatanZemra;
struct SATAN_MAPSETTING;
struct SatanBattleResult;
struct SatanSaveRecord;

class CSatanResult : public CUIDesignBase {
 public:
  static constexpr int kSceneId = 52;
  static constexpr const char* kDesign = "SatanResult_Control";
  static constexpr const char* kWindowDesign = "SatanResult_Window";
  static constexpr const char* kClearDesign = "SatanResult_Clear";
  static constexpr const char* kMusic = "BGM_SATAN_RESULT";
  static constexpr int kTotalResultSceneId = 56;
  static constexpr int kAutoSaveSceneId = 107;
  static constexpr int kStageSelectSceneId = 55;
  // The autosave's request: layer code 1, then the stage select.
  static constexpr int32_t kAutoSaveToStageSelect = (1 << 29) | (kStageSelectSceneId << 14);
  static constexpr int kFadeFrames = 60;
  static constexpr int kNewRecordEffect = 130;
  static constexpr int kLevelUpEffect = 102;
  static constexpr int kFirstAchievementStage = 4;
  static constexpr int kFirstAchievement = 21;
  static constexpr int kLastAchievementStage = 29;
  static constexpr int kLastAchievement = 22;
  // The level-up step: the first decide moves the step counter to it.
  static constexpr int kLevelStep = 1;

  // Takes the root's progress record, its current stage row and the row's stage number.
  CSatanResult();
  ~CSatanResult() override;

  // Design handlers, experience, next level, rank, music, the new-record mark and the achievements.
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  int OnClose(CBaseUI* root) override;
  // At the level-up step: one level gained (and its event fired), or the design closed.
  void OnUpdate(bool opened, bool fading) override;
  // Books the clear, then the total result or the autosave on to the stage select.
  void RequestNextScene() override;
  // The clear time's rank against the row's thresholds (1 without a row).
  int32_t GetRank() const;

  // "SatanResult_Window"'s text lines and "SatanResult_Clear"'s fade in.
  static int WindowText(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int ClearFadeIn(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);

  int32_t StageNumber() const { return stage_; }
  int32_t NextLevel() const { return nextLevel_; }
  bool Booked() const { return booked_; }

 private:
  SatanBattleResult* Result() const;

  CSatanZemra* root_ = nullptr;
  const SATAN_MAPSETTING* row_ = nullptr;
  int32_t stage_ = -1;
  SatanSaveRecord* progress_ = nullptr;
  int32_t nextLevel_ = -1;
  bool booked_ = false;
};
