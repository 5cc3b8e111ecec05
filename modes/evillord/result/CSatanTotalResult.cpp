// The evil-lord total result: grading the campaign into the save block and showing its totals.
#include "modes/evillord/result/CSatanTotalResult.h"

#include <cstdio>
#include <cstring>

#include "modes/evillord/result/SatanResultRules.h"
#include "platform/graphics/Colours.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/SplitTime.h"

namespace {

constexpr float kSumCentreX = 240.0f;
constexpr float kSumHalfGlyph = 8.0f;

enum SumLine : int32_t { kSumGrade = 0, kSumCompletion = 1, kSumTime = 2, kSumDefeated = 3, kSumSummoned = 4 };

}  // namespace

CSatanTotalResult::CSatanTotalResult() {
  SetDesignName(kDesign);
  CPostSeq::SetFade(colour::kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kFadeFrames);
}

CSatanTotalResult::~CSatanTotalResult() = default;

int CSatanTotalResult::OnOpen(int, const char*, CBaseUI*) {
  SetUIWindowHandler(kSumDesign, &DefaultUIDesignCallback, 0, this);
  SetUIChildCallback(kSumDesign, "font", &SumText);
  Global* global = Global::Existing();
  if (global == nullptr) return 0;
  global->PlayBgm(kMusic);
  SaveData& save = global->Progress();
  // The average over 30 stages must exceed 4 for grade 5: ranks adding up to 121 give 4.03 and
  // grade 5, while 120 give exactly 4 and grade 4. The old grade is passed in because it is kept
  // when the average is 0.
  save.satanGrade = satanresult::CampaignGrade(save.satan, save.satanGrade);
  ++save.satanClearCnt;
  // Tests the grade just stored, so the order matters. The flag is only set here, never cleared: a
  // later, lower grade replaces satanGrade but leaves an earned flag standing.
  if (save.satanGrade == satanresult::kBestRank) {
    save.saveFlags.Set(save.hard_mode != 0 ? kBestGradeHardFlag : kBestGradeFlag, 1);
  }
  return 0;
}

// Changes no totals, as OnOpen has already written the grade, count and flag to the save block
// before the autosave is requested.
void CSatanTotalResult::RequestNextScene() {
  if (Global* global = Global::Existing()) global->StopBgm();
  scenes::EmptyLayer(3);
  scenes::EmptyLayer(4);
  scenes::RequestScene(2, kAutoSaveSceneId, kAutoSaveToModeSelect, "");
}

// Answers the open message as well as the running one, so the lines have their text from the
// start. A node with an unknown workNum keeps its own text.
int CSatanTotalResult::SumText(int message, int32_t, CSeqSkeleton*, CBaseUI* node) {
  auto* font = dynamic_cast<CUIFont*>(node);
  Global* global = Global::Existing();
  if ((message != kUIMessageOpen && message != kUIMessageRunning) || font == nullptr || global == nullptr) return 0;
  const SaveData& save = global->Progress();
  char text[128];
  switch (node->Record()->workNum) {
    case kSumGrade: {
      char label[48];
      std::snprintf(label, sizeof label, "SatanTotalResultHonor%02d", save.satanGrade);
      std::snprintf(text, sizeof text, "%s", GetSettingText(label));
      const Vec3 at = font->GetDrawPosition();
      // Centres the text by its byte count, so a two-byte character counts twice: 10 bytes put x
      // at 240 - 80 = 160. Starting from the fixed centre, not the current x, gives the same place
      // on each message.
      font->SetPosition(kSumCentreX - kSumHalfGlyph * static_cast<float>(std::strlen(text)), at.y, at.z);
      break;
    }
    case kSumCompletion:
      std::snprintf(text, sizeof text, "%3d", save.satanCompletion);
      break;
    case kSumTime: {
      const SplitTimeRecord split = SplitTime(save.reserved104);
      std::snprintf(text, sizeof text, "%02d\x81\x66%02d\x81\x66%02d", split.minutes, split.seconds, split.hundredths);
      break;
    }
    case kSumDefeated:
      std::snprintf(text, sizeof text, "%3d", save.satan.defeated);
      break;
    case kSumSummoned:
      std::snprintf(text, sizeof text, "%3d", save.satan.summoned);
      break;
    default:
      return 0;
  }
  font->SetText(text);
  return 0;
}
