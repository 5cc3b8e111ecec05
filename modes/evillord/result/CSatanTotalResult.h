// CSatanTotalResult: the evil-lord campaign's total result (scene 56): the grade from the 30 stage ranks, the clear count and the best-grade flag, then the autosave on to the mode select.
#pragma once

#include <cstdint>

#include "runtime/ui/design/CUIDesignBase.h"

class CSatanTotalResult : public CUIDesignBase {
 public:
  static constexpr int kSceneId = 56;
  static constexpr const char* kDesign = "SatanTotalResult_Control";
  static constexpr const char* kSumDesign = "SatanSumResult";
  static constexpr const char* kMusic = "BGM_DORI_TOTALRESULT";
  static constexpr int kFadeFrames = 60;
  static constexpr int kAutoSaveSceneId = 107;
  // The autosave's request: then the title host with the mode select.
  static constexpr int32_t kAutoSaveToModeSelect = (10 << 14) | 8;
  // Save flags of the best grade, normal and hard.
  static constexpr int kBestGradeFlag = 91;
  static constexpr int kBestGradeHardFlag = 92;

  CSatanTotalResult();
  ~CSatanTotalResult() override;

  // Design handlers, music, the grade, the clear count and the best-grade flag.
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  void RequestNextScene() override;

  // "SatanSumResult"'s text lines, read from the save block.
  static int SumText(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
};
