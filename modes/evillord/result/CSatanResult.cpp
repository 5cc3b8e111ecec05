// The evil-lord stage result: the window's texts and fade, experience and the one level-up a result may give, and booking the clear when it closes.
#include "modes/evillord/result/CSatanResult.h"

#include <algorithm>
#include <cstdio>

#include "modes/evillord/result/SatanResultRules.h"
#include "modes/evillord/result/SatanTimeText.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "platform/graphics/Colours.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/Achievements.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "world/effect/EffectPool.h"

namespace {

constexpr uint32_t kBestRankText = 0xFFFF0000u;
constexpr int kResultScreenEffects = 1;  // effects placed on the screen, not through the camera
constexpr int kResultEffectLayer = 4;
constexpr int32_t kClearFadeStep = 2;
constexpr int32_t kClearOpaque = 255;

// Each value is matched against workNum in a text node's design record, so renumbering one without
// the design data puts the wrong text on that line.
enum WindowLine : int32_t { kLineClearTime = 0, kLineHonour = 1, kLineDefeated = 2, kLineExperience = 3 };

// Replaces only the top byte: 0xFF123456 with alpha 128 becomes 0x80123456. Alpha must lie in
// 0..255, since higher bits are lost in the shift.
uint32_t ClearAlpha(uint32_t colour, int32_t alpha) {
  return (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
}

}  // namespace

// Without a running root, progress_ and row_ stay null and stage_ stays -1; the later steps test
// for null before they use either.
CSatanResult::CSatanResult() : root_(CSatanZemra::Running()) {
  SetDesignName(kDesign);
  CPostSeq::SetFade(colour::kWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kFadeFrames);
  if (root_ == nullptr) return;
  progress_ = root_->progress;
  row_ = root_->currentStage;
  if (row_ != nullptr) stage_ = row_->stage;
}

CSatanResult::~CSatanResult() = default;

SatanBattleResult* CSatanResult::Result() const { return root_ != nullptr ? &root_->battleResult : nullptr; }

int CSatanResult::OnOpen(int, const char*, CBaseUI*) {
  SetUIWindowHandler(kWindowDesign, &DefaultUIDesignCallback, 0, this);
  SetUIChildCallback(kWindowDesign, "font", &WindowText);
  SetUIWindowHandler(kClearDesign, &ClearFadeIn, 0, this);

  SatanBattleResult* result = Result();
  Global* global = Global::Existing();
  if (result != nullptr && progress_ != nullptr) {
    // The gain goes into the progress record itself, so a second pass here would add it again.
    // With 80 stored, 50 gained and a need of 100, the window gets 130 and 100, and the level-up
    // later leaves 30 in the record.
    result->experienceAfter = satanresult::GainExperience(*progress_, result->experienceGained);
    const uint8_t* row = global != nullptr ? global->FindSatanBallance(satanresult::kNextLevelRow) : nullptr;
    nextLevel_ = satanresult::NextLevelExperience(row, progress_->level);
    result->experienceNext = nextLevel_;
  }
  // WindowText prints this stored rank and RecordClear copies it into the stage's best, so it has
  // to be set before either runs.
  if (result != nullptr) result->rank = GetRank();
  if (global != nullptr) global->PlayBgm(kMusic);
  // The comparison needs the old best time, which stays in the record until RequestNextScene books
  // the clear. Booking first would make the two times equal and hide the mark.
  if (result != nullptr && progress_ != nullptr) {
    if (const SatanStageProgress* stage = progress_->Stage(stage_);
        stage != nullptr && satanresult::BeatsBest(result->clearTimeMs, *stage)) {
      EffectEntry(kResultScreenEffects, kResultEffectLayer, 240.0f, 64.0f, 5.0f, kNewRecordEffect, 0, 0.0f, 0.0f);
    }
  }
  if (stage_ == kFirstAchievementStage) UnlockAchievement(kFirstAchievement);
  if (stage_ == kLastAchievementStage) UnlockAchievement(kLastAchievement);
  return 0;
}

int CSatanResult::OnClose(CBaseUI*) {
  if (Global* global = Global::Existing()) global->StopBgm();
  return 0;
}

int32_t CSatanResult::GetRank() const {
  const SatanBattleResult* result = Result();
  if (row_ == nullptr || result == nullptr) return 1;
  return satanresult::Rank(result->clearTimeMs, *row_);
}

void CSatanResult::OnUpdate(bool, bool) {
  if (StepCounter() != kLevelStep) return;
  CBaseUI* design = GetRootNode();
  // LevelUp takes the need off the stored experience and raises the level. It refuses a need of -1
  // (top level or no balance row) and one above the experience; the design is then told to close.
  if (progress_ != nullptr && satanresult::LevelUp(*progress_, nextLevel_)) {
    if (Global* global = Global::Existing()) global->AddCappedCounter(static_cast<uint32_t>(nextLevel_));
    // Without its level-up step the design stays here, and the next frame
    // tries the next level with what is left.
    if (CBaseUI::FireChild(design, "Step01")) {
      EffectEntry(kResultScreenEffects, kResultEffectLayer, 1024.0f, 96.0f, 200.0f, kLevelUpEffect, 0, 2.0f, 0.0f);
      // Past kLevelStep the check at the top returns on later frames, which holds the result to
      // one level even when enough experience is left for another.
      SetStepCounter(kLevelStep + 1);
    }
    return;
  }
  CBaseUI::FireChild(design, "Close");
}

void CSatanResult::RequestNextScene() {
  bool last = false;
  // The clear is booked before the request because its return value picks the scene. booked_ keeps
  // a second call from adding the totals again.
  if (!booked_ && progress_ != nullptr && row_ != nullptr) {
    if (const SatanBattleResult* result = Result()) last = satanresult::RecordClear(*progress_, *row_, *result);
  }
  booked_ = true;
  scenes::EmptyLayer(3);
  scenes::EmptyLayer(4);
  if (last) {
    scenes::RequestScene(2, kTotalResultSceneId, 0, "");
  } else {
    scenes::RequestScene(2, kAutoSaveSceneId, kAutoSaveToStageSelect, "");
  }
  if (Global* global = Global::Existing()) global->StopBgm();
}

int CSatanResult::WindowText(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  auto* scene = dynamic_cast<CSatanResult*>(owner);
  auto* font = dynamic_cast<CUIFont*>(node);
  if (message != kUIMessageRunning || scene == nullptr || font == nullptr) return 0;
  const SatanBattleResult* result = scene->Result();
  if (result == nullptr) return 0;
  char text[64];
  switch (node->Record()->workNum) {
    case kLineClearTime:
      satanresult::FormatClearTime(result->clearTimeMs, text, sizeof text);
      break;
    case kLineHonour:
      std::snprintf(text, sizeof text, "SatanResultHonor%02d", result->rank);
      font->colour = result->rank == satanresult::kBestRank ? kBestRankText : colour::kWhite;
      break;
    case kLineDefeated:
      std::snprintf(text, sizeof text, "%d", result->defeated);
      break;
    // Both numbers are copies made at opening, so the line still shows 130 against 100 after
    // LevelUp has spent the need.
    case kLineExperience:
      if (result->experienceNext == satanresult::kTopLevel) {
        std::snprintf(text, sizeof text, "%4d\x81\x5E\x81\x5B", result->experienceAfter);
      } else {
        std::snprintf(text, sizeof text, "%4d\x81\x5E%4d", result->experienceAfter, result->experienceNext);
      }
      break;
    default:
      return 0;
  }
  font->SetText(text);
  return 0;
}

// The fade's alpha is kept in the design record's workNum between messages. The open message also
// writes its 0 to the picture and the font, so both start transparent.
int CSatanResult::ClearFadeIn(int message, int32_t, CSeqSkeleton*, CBaseUI* root) {
  if (root == nullptr) return 0;
  int32_t& alpha = root->Record()->workNum;
  if (message == kUIMessageOpen) {
    alpha = 0;
  } else if (message == kUIMessageRunning) {
    // After 127 running messages alpha is 254; the next sum, 256, is clamped to 255. Unclamped, it
    // would be shifted out of the colour and leave alpha 0.
    alpha = std::clamp(alpha + kClearFadeStep, 0, kClearOpaque);
  } else {
    return 0;
  }
  if (auto* picture = dynamic_cast<CUITex*>(CBaseUI::FindChild(root, "img")); picture && picture->Drawable()) {
    for (uint32_t& corner : picture->Drawable()->packet.colour) corner = ClearAlpha(corner, alpha);
  }
  if (auto* font = dynamic_cast<CUIFont*>(CBaseUI::FindChild(root, "font"))) font->colour = ClearAlpha(font->colour, alpha);
  return 0;
}
