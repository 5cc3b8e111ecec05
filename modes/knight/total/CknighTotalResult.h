// CknighTotalResult: the knight campaign's total result (scene 65): the rank title from the 30 stage records, the totals stored, then the autosave on to the mode select.
#pragma once

#include <cstdint>

#include "modes/knight/total/KnightCampaignTotals.h"
#include "runtime/ui/design/CUIDesignBase.h"

class CknighTotalResult : public CUIDesignBase {
 public:
  static constexpr int kSceneId = 65;
  static constexpr const char* kDesign = "KnighTotalResult_Control";
  static constexpr const char* kSumDesign = "KnightSumResult";
  static constexpr const char* kMusic = "BGM_DORI_TOTALRESULT";
  static constexpr int kFadeFrames = 60;
  static constexpr int kAutoSaveSceneId = 107;
  // The autosave's request: then the title host with the mode select.
  static constexpr int32_t kAutoSaveToModeSelect = (10 << 14) | 8;
  // Save flags of the top title, normal and hard.
  static constexpr int kTopTitleFlag = 95;
  static constexpr int kTopTitleHardFlag = 96;
  // The title is centred in a field of this many glyphs of this width.
  static constexpr int kTitleField = 16;
  static constexpr float kTitleGlyphWidth = 14.0f;

  CknighTotalResult();
  // Every finished campaign counts once, when the autosave replaces this scene.
  ~CknighTotalResult() override;

  // Design handlers, music and the sums.
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  // The sums and the title into the save block.
  int OnClose(CBaseUI* root) override;
  void RequestNextScene() override;

  const KnightCampaignTotals& Totals() const { return totals_; }

  // "KnightSumResult"'s "font" nodes: the title's text, centred, at open.
  static int TitleText(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);

 private:
  KnightCampaignTotals totals_;
};
