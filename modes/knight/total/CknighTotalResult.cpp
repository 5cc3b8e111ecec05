// The knight total result: the campaign's sums and rank title into the save block, the title shown, the clear count.
#include "modes/knight/total/CknighTotalResult.h"

#include <cstring>

#include "platform/graphics/Colours.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIInstance.h"

// Sums the campaign when the scene opens, shows the rank title and stores the result when it
// closes. totals_ links the steps: OnOpen fills it, TitleText reads it for the font nodes and
// OnClose copies it into the save data. RequestNextScene then stops the music and hands over to
// the autosave scene, and the destructor raises the clear count.
CknighTotalResult::CknighTotalResult() {
  SetDesignName(kDesign);
  CPostSeq::SetFade(colour::kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kFadeFrames);
}

// The count depends on destruction alone, not on OnClose, so even an instance that was never
// opened would raise it.
CknighTotalResult::~CknighTotalResult() {
  if (Global* global = Global::Existing()) ++global->Progress().knightClearCnt;
}

int CknighTotalResult::OnOpen(int, const char*, CBaseUI*) {
  SetUIWindowHandler(kSumDesign, &DefaultUIDesignCallback, 0, this);
  SetUIChildCallback(kSumDesign, "font", &TitleText);
  Global* global = Global::Existing();
  if (global == nullptr) return 0;
  global->PlayBgm(kMusic);
  totals_ = SumKnightCampaign(global->Progress().knight);
  return 0;
}

int CknighTotalResult::OnClose(CBaseUI* root) {
  if (Global* global = Global::Existing()) {
    SaveData& save = global->Progress();
    // Only the low 16 bits are stored: a sum of 70000 becomes 4464. The full value exists in
    // totals_ alone.
    save.knightTimeSum = static_cast<int16_t>(static_cast<uint16_t>(totals_.timeSum));
    save.knightKnockOutSum = static_cast<int16_t>(totals_.knockOutSum);
    save.knightRankTitle = static_cast<int16_t>(totals_.rankTitle);
    // The flag is only ever set here, so a later campaign with a lower title leaves it standing.
    if (totals_.rankTitle == KnightCampaignTotals::kTopRank) {
      save.saveFlags.Set(save.hard_mode != 0 ? kTopTitleHardFlag : kTopTitleFlag, 1);
    }
  }
  return CUIDesignBase::OnClose(root);
}

void CknighTotalResult::RequestNextScene() {
  if (Global* global = Global::Existing()) global->StopBgm();
  scenes::EmptyLayer(3);
  scenes::EmptyLayer(4);
  scenes::RequestScene(2, kAutoSaveSceneId, kAutoSaveToModeSelect, "");
}

int CknighTotalResult::TitleText(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  auto* font = dynamic_cast<CUIFont*>(node);
  auto* scene = dynamic_cast<CknighTotalResult*>(owner);
  Global* global = Global::Existing();
  if (message != kUIMessageOpen || font == nullptr || global == nullptr) return 0;
  // The sums are read at open; a scene not yet open shows the title its save gives.
  const int32_t title =
      scene != nullptr ? scene->totals_.rankTitle : SumKnightCampaign(global->Progress().knight).rankTitle;
  const char* text = global->FindSettingRow(KnightRankTitleRow(title));
  if (text == nullptr) text = "";
  // A text of 8 bytes leaves (16 - 8) / 2 = 4 glyphs, so the node moves 56 to the right. The shift
  // is added to the current position, so it must be applied once per opening.
  const int shift = (kTitleField - static_cast<int>(std::strlen(text))) / 2;
  const Vec3 at = font->GetDrawPosition();
  font->SetPosition(at.x + static_cast<float>(shift) * kTitleGlyphWidth, at.y, at.z);
  font->SetText(text);
  return 0;
}
