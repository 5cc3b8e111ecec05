// The princess stage result: the grading and records in Init, then the counting display, its catch-up and the way on to the post-stage event.
#include "modes/princess/result/CPrincessResult.h"

#include <algorithm>
#include <cstdio>

#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessSceneFlow.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/ui/CPrincessUIWindow.h"
#include "modes/princess/ui/PrincessWindowNodes.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/services/Achievements.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/ui/design/UIByName.h"
#include "world/effect/EffectPool.h"

namespace {

constexpr int kResultStringTable = 3;
constexpr int kResultLineSize = 128;  // a window line holds 127 characters
// The hopping princess: her cell on the enemies' sheet, where she stands.
constexpr int32_t kResultPictureTexture = 21;
constexpr TexRect kResultPictureSource{64.0f, 0.0f, 32.0f, 32.0f};
constexpr Vec2 kResultPicturePlace{400.0f, 240.0f};
constexpr Vec2 kResultPictureOffset{-16.0f, -24.0f};
constexpr float kResultPictureScale = 2.0f;
constexpr float kResultPictureShadow = 8.0f;
constexpr float kResultFirstHop = -10.0f;
// The new-time sparkle, on the effect pool's layer of the windows.
constexpr int kResultEffectWorld = 0;
constexpr int kResultEffectLayer = 4;
constexpr float kResultEffectX = 240.0f;
constexpr float kResultEffectY = 130.0f;
constexpr float kResultEffectHeight = 5.0f;

constexpr const char* kGoldText = "PrincessResult_Gold";
constexpr const char* kTimesText = "PrincessResult_Times";
constexpr const char* kKnightsText = "PrincessResult_Knights";

// Returns an empty string, never null, when there is no Global or the name has no text, so callers
// can hand the result straight to a %s format.
const char* ResultText(const char* name) {
  const Global* global = Global::Existing();
  const char* text = global != nullptr ? global->FindStringListText(name) : nullptr;
  return text != nullptr ? text : "";
}

// Clamps instead of wrapping: a negative value becomes 0 and one above the 32-bit range becomes
// UINT32_MAX. Callers widen to 64 bits before they multiply, so a score of 50,000,000 times 100
// arrives here as 5,000,000,000 and is capped at 4,294,967,295.
uint32_t Unsigned(int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX)); }

bool ResultDecidePressed() {
  // The key state reads as not pressed while the console is open or the
  // input is held elsewhere.
  return CWin32Input::Instance().GetKeyState(logical_key::kDecide) == kKeyPressed;
}

}  // namespace

CPrincessResult::CPrincessResult()
    : root_(CPrincessZemra::GetCurrent()), effects_(std::make_unique<CPrincessEffectSet>()) {
  // Without a Global the row keeps its default of -1, which Show takes as "no rank names" and
  // leaves the rank blank.
  if (const Global* global = Global::Existing()) classBaseRow_ = global->FindStringListRow(kResultStringTable, kClassRow);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
  DrawPacket::Setup(&packet_, DrawPacket::kWorldSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u, ~0u, ~0u,
                    ~0u);
  princessflow::FadeIn();
}

CPrincessResult::~CPrincessResult() {
  backdrop_.reset();
  // The base class owns the window and this member only points at it, so the pointer is cleared
  // before SetWindow(nullptr) lets the window go.
  window_ = nullptr;
  SetWindow(nullptr);
  effects_.reset();
}

CBaseUI* CPrincessResult::WindowRoot() const { return window_ != nullptr ? window_->Root() : nullptr; }
CBaseUI* CPrincessResult::BackdropRoot() const { return backdrop_ != nullptr ? backdrop_->Root() : nullptr; }

// The battle is settled first because everything after it, the shown scores, the purse and the
// later count, reads outcome_. The display starts from these values and never grades anything
// itself.
int CPrincessResult::Init(int, const char*) {
  PrincessSaveRecord& save = *GetPrincessSave();
  hiring_ = princessresult::LoadKnightHiring();
  if (root_ != nullptr) {
    outcome_ = princessresult::Settle(save, root_->result, root_->currentStage, root_->currentStageNumber,
                                      GetFrameRate(), hiring_);
  } else {
    // With no root there is no battle to read, so a default result with no stage is settled and
    // the screen still has an outcome to show.
    PrincessBattleResult none;
    outcome_ = princessresult::Settle(save, none, nullptr, PrincessSaveRecord::kStages, GetFrameRate(), hiring_);
  }
  shownStageScore_ = Unsigned(int64_t{outcome_.stageScore} * kScoreShownTimes);
  shownBestScore_ = Unsigned(int64_t{outcome_.bestScore} * kScoreShownTimes);
  wait_ = kPause;
  // Starts at the gold held before the knights are paid; Count takes off one price per knight, and
  // the last state sets it to the settled remainder.
  shownGold_ = outcome_.goldCarried;

  if (window_ == nullptr || !window_->IsOpen()) {
    auto window = std::make_unique<CPrincessUIWindow>(this, kWindowDesign);
    // The raw pointer is taken before the move, since ownership passes to the base on the next
    // line and the local is empty afterwards.
    window_ = window.get();
    SetWindow(std::move(window));
  }
  MakePicture();
  backdrop_ = std::make_unique<CPrincessUIWindow>(this, kBackdropDesign);
  ShowBackdropGold();
  if (Global* global = Global::Existing()) global->PlayBgm(kMusic);
  const uint32_t stage = root_ != nullptr ? root_->currentStageNumber : PrincessSaveRecord::kStages;
  // An achievement number of 0 means the stage has none to unlock.
  if (const int32_t achievement = princessresult::AchievementOf(stage); achievement != 0) {
    UnlockAchievement(achievement);
  }
  return 0;
}

void CPrincessResult::MakePicture() {
  PrincessSprite sprite;
  sprite.x = kResultPicturePlace.x;
  sprite.y = kResultPicturePlace.y;
  sprite.textureId = kResultPictureTexture;
  sprite.src = kResultPictureSource;
  sprite.scale = kResultPictureScale;
  sprite.direction = {1.0f, 0.0f};
  picture_ = effects_->Spawn(sprite, CPrincessEffectSet::kPictureLayer);
  // The hop settings below go on the spawned record itself, so nothing more can be done when the
  // set returns none.
  if (picture_ == nullptr) return;
  picture_->update = &BounceCallback;
  picture_->runsWhileFrozen = true;
  picture_->offset = kResultPictureOffset;
  picture_->shadowScale = kResultPictureShadow;
  picture_->flags |= PrincessSprite::kScripted;
  picture_->visible = 1;
  picture_->height = 0.0f;
  picture_->fallSpeed = kResultFirstHop;
  picture_->life = 0;
}

int CPrincessResult::Exit() {
  // LeaveForEvent has already cleared window_ on the normal way out, so this closes the window
  // only when the scene ends earlier.
  if (window_ != nullptr && window_->IsOpen()) CloseUIWindow(kWindowDesign);
  CloseUIWindow(kBackdropDesign);
  princessflow::QuickFadeOut();
  return 0;
}

int CPrincessResult::Update() {
  effects_->Update();
  Step(ResultDecidePressed());
  return 0;
}

void CPrincessResult::Step(bool decide) {
  // Count may jump display_ over several states, and the loop below then runs Show once for each
  // one passed. Decide pressed in state 1 sets display_ to 8, so Show runs for 2 to 8 in order and
  // no caption or final value is missed.
  Count(decide);
  while (shown_ < display_) Show(++shown_);
}

void CPrincessResult::Count(bool decide) {
  switch (display_) {
    case kWaitTime:
    case kWaitScore:
    case kWaitRank:
      if (decide) {
        display_ = kAllShown;
      } else if (--wait_ <= 0) {
        // Each of these waits is numbered just before the state it leads to, so adding one turns 0
        // into 1, 2 into 3 and 4 into 5. A wait_ of 30 moves on in the 30th frame.
        ++display_;
      }
      break;
    case kCountTime: {
      if (decide) {
        display_ = kAllShown;
        break;
      }
      const uint32_t target = outcome_.stageTime;
      // A target at or above kNoTime is no countable time and is taken over at once. Others climb
      // by 43 a frame and are cut back to the target: 100 shows as 43, 86, then 100.
      shownTime_ = target >= princessresult::kNoTime ? target : Unsigned(int64_t{shownTime_} + kTimeStep);
      if (shownTime_ >= target) {
        shownTime_ = target;
        display_ = kWaitScore;
        wait_ = kPause;
      }
      char text[princessresult::kTimeTextSize];
      princessresult::FormatTime(shownTime_, text, sizeof text);
      SetText("StageTime", text);
      break;
    }
    case kCountScore:
      if (decide) {
        display_ = kAllShown;
        break;
      }
      // Counts in shown points, already multiplied by 100. A stage score of 50 is shown as 5000
      // and reached in three frames: 1847, 3694, then 5541 cut back to 5000.
      shownScore_ = Unsigned(int64_t{shownScore_} + kScoreStep);
      if (shownScore_ >= shownStageScore_) {
        shownScore_ = shownStageScore_;
        display_ = kWaitRank;
        wait_ = kPause;
      }
      SetWindowNumber(WindowRoot(), "StageScore", shownScore_);
      break;
    case kShowRank:
      // The rank text was written when this state was entered, so the state lasts a single frame
      // and only starts the next wait.
      display_ = decide ? kAllShown : kWaitKnights;
      wait_ = kPause;
      break;
    case kWaitKnights:
      if (decide) {
        display_ = kAllShown;
        wait_ = kKnightBeat;
      } else if (--wait_ <= 0) {
        display_ = kCountKnights;
        // Zero lets the first knight be paid in the first frame of the count; the following ones
        // come kKnightBeat frames apart.
        wait_ = 0;
      }
      break;
    case kCountKnights:
      // Tested before paying, so with no knights paid for the state ends in its first frame.
      // Decide is not read here: the count runs to its end.
      if (shownKnights_ >= outcome_.hiring.paid) {
        display_ = kAllShown;
      } else if (--wait_ <= 0) {
        ++shownKnights_;
        // Keeps the purse in step with the knights: from 300 gold at a price of 50, two knights
        // show 250 and then 200.
        shownGold_ -= hiring_.price;
        wait_ = kKnightBeat;
        ShowGold();
      }
      break;
    case kAllShown:
      // The press that skipped to this state was used up in its own frame, so leaving takes decide
      // read in a later one.
      if (decide) LeaveForEvent();
      break;
    default:
      break;
  }
}

void CPrincessResult::LeaveForEvent() {
  if (root_ != nullptr) {
    princessresult::Leave(*GetPrincessSave(), root_->result, root_->currentStageNumber);
  }
  // Setting both to kLeft keeps Step's loop from showing anything more, and Count does nothing in
  // that state if another frame runs.
  display_ = shown_ = kLeft;
  window_ = nullptr;
  SetWindow(nullptr);
  princessflow::LeaveFor(kPostEventSceneId);
}

void CPrincessResult::SetText(const char* node, const char* text) {
  if (window_ != nullptr) window_->SetText(node, text);
}

void CPrincessResult::SetCaption(const char* node, const char* textName) { SetText(node, ResultText(textName)); }

void CPrincessResult::ShowGold() {
  const char* gold = ResultText(kGoldText);
  char text[kResultLineSize];
  // Negative amounts are shown as 0 in the window's lines. The product below is formed in 64 bits
  // and capped, so a price of 50 for 3 knights prints 50, 3 and 150.
  const uint32_t price = Unsigned(hiring_.price);
  const uint32_t knights = Unsigned(shownKnights_);
  std::snprintf(text, sizeof text, "%2u%s%s%2u%s %u%s", price, gold, ResultText(kTimesText), knights,
                ResultText(kKnightsText), Unsigned(int64_t{price} * knights), gold);
  SetText("SpentGold", text);
  std::snprintf(text, sizeof text, "%u%s", Unsigned(shownGold_), gold);
  SetText("LeftGold", text);
  ShowBackdropGold();
}

// The band's purse follows the gold counted down in the window; it is written
// only when that changes, not every frame.
void CPrincessResult::ShowBackdropGold() {
  CBaseUI* backdrop = BackdropRoot();
  if (backdrop == nullptr) return;
  char text[16];
  // Printed signed, unlike the window's lines; the longest value, -2147483648, takes 11 characters
  // and fits with its terminator.
  std::snprintf(text, sizeof text, "%d", shownGold_);
  SetUIFontText(backdrop, text, "Gold");
}

// Writes what belongs to a state on entering it. Step calls it once per state in rising order, so
// each case may rely on the earlier ones having run, even after a skip.
void CPrincessResult::Show(uint8_t shown) {
  char text[kResultLineSize];
  switch (shown) {
    case kCountTime:
      SetCaption("BestTimeCap", "PrincessResult_BestTime");
      SetCaption("StageTimeCap", "PrincessResult_ClearTime");
      princessresult::FormatTime(outcome_.bestTime, text, sizeof text);
      SetText("BestTime", text);
      break;
    case kWaitScore:
      // Written again from the outcome because a skip can pass over the count and leave the text
      // unset or part-way.
      princessresult::FormatTime(outcome_.stageTime, text, sizeof text);
      SetText("StageTime", text);
      // A missed goal's mark is below the "none yet" mark but is no time:
      // it is stored as the record keeps it, yet never shown as a new one.
      if (outcome_.stageTime < princessresult::kNoTime && outcome_.stageTime < outcome_.bestTime) {
        SetCaption("NewTime", "PrincessResult_NewTime");
        EffectEntry(kResultEffectWorld, kResultEffectLayer, kResultEffectX, kResultEffectY, kResultEffectHeight,
                    kNewRecordEffect, 0, 0.0f, 0.0f);
      }
      break;
    case kCountScore:
      SetCaption("BestScoreCap", "PrincessResult_BestScore");
      SetCaption("StageScoreCap", "PrincessResult_ClearScore");
      SetWindowNumber(WindowRoot(), "BestScore", shownBestScore_);
      break;
    case kWaitRank:
      SetWindowNumber(WindowRoot(), "StageScore", shownStageScore_);
      // Compares the plain points, not the multiplied and capped ones on show; equalling the best
      // is not a new record.
      if (outcome_.bestScore < outcome_.stageScore) SetCaption("NewScore", "PrincessResult_NewScore");
      break;
    case kShowRank: {
      SetCaption("RankCap", "PrincessResult_ClearRank");
      // The rank names lie in consecutive rows, so the rank is added to the first row's index.
      const char* rank = classBaseRow_ >= 0 ? GetStringListText(classBaseRow_ + outcome_.rank) : nullptr;
      SetText("Rank", rank != nullptr ? rank : "");
      break;
    }
    case kCountKnights:
      SetCaption("SpentGoldCap", "PrincessResult_SpendGold");
      SetCaption("LeftGoldCap", "PrincessResult_LeftGold");
      ShowGold();
      break;
    case kAllShown:
      // Sets the settled values outright, so a skip that never entered the knight count still ends
      // on the right gold and number.
      shownGold_ = outcome_.hiring.goldLeft;
      shownKnights_ = outcome_.hiring.paid;
      ShowGold();
      break;
    default:
      break;
  }
}

int CPrincessResult::Draw() {
  CDrawMgr* manager = Global::Existing() != nullptr ? Global::Existing()->drawMgr : nullptr;
  if (manager != nullptr) effects_->Draw(manager, &packet_, nullptr);
  // Flushes even when there was no draw manager and the sprites were passed over.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->FlushQuads();
  return 0;
}
