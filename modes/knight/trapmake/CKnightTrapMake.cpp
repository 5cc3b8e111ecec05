// The trap-making night's flow: the budget and the cost, the fades, the cursor over the tools and sleep, the guides, and the way on to the battle or back to the stage select.
#include "modes/knight/trapmake/CKnightTrapMake.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "modes/knight/root/CKnightZemra.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/BalanceTables.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/WholeNumber.h"

namespace {

// The string-list keys of the guides: the five tools in order, then sleep.
constexpr const char* kTrapGuideKeys[CKnightTrapMake::kTools + 1] = {
    "SCARECROW_GUIDE", "FENCE_GUIDE", "MEET_GUIDE", "BOMB_GUIDE", "TACK_GUIDE", "ZZZ_GUIDE"};
constexpr int kTrapFadeOutFrames = 31;  // at 60 frames per second
constexpr int kTrapBaseFrameRate = 60;

float TrapBalance(const char* name, int column) {
  const Global* global = Global::Existing();
  return BalanceTables::ModeRowValue(global != nullptr ? global->FindKnightBallance(name) : nullptr, column);
}

void TrapClearSlot(int slot) { SetTextSlotF("", 0, slot, 0.0f, 0); }

bool TrapKeyPressed(int key) { return CWin32Input::Instance().GetKeyState(key) == kKeyPressed; }

// Pressed this frame or repeating while held.
bool TrapKeyFired(int key) { return CWin32Input::Instance().GetButton(key, false, true) < kKeyReleased; }

}  // namespace

// root_ is borrowed and may be null, in which case save_ stays null too; the methods below check
// them before use. The guide slots are cleared here and again in the destructor, so no guide text
// outlasts the scene.
CKnightTrapMake::CKnightTrapMake() : root_(CKnightZemra::Running()) {
  if (root_ != nullptr) save_ = root_->progress;
  for (int slot = kFirstGuideSlot; slot < kFirstGuideSlot + kGuideLines; ++slot) TrapClearSlot(slot);
  // Until the first stage has been cleared its battle starts without a night.
  const bool firstStage = root_ != nullptr && root_->currentStage != nullptr && root_->currentStage->stage == 0;
  skip_ = firstStage && save_ != nullptr && !save_->stages[0].IsCleared();
}

CKnightTrapMake::~CKnightTrapMake() {
  for (int slot = kFirstGuideSlot; slot < kFirstGuideSlot + kGuideLines; ++slot) TrapClearSlot(slot);
}

int32_t CKnightTrapMake::ToolLevel(int i) const {
  if (save_ == nullptr || i < 0 || i >= kTools) return 0;
  return save_->trapLevels[i];
}

// The tool list is emptied before the skip is tested, so a battle without a night does not inherit
// tools from an earlier one. A skipped night also zeroes both bonuses and requests the battle
// without opening the window.
int CKnightTrapMake::Init(int integer, const char*) {
  if (root_ != nullptr) {
    std::memset(root_->toolNames, 0, sizeof root_->toolNames);
    root_->toolCount = 0;
  }
  madeCount_ = 0;
  if (skip_) {
    if (root_ != nullptr) {
      root_->trapBonusA = 0;
      root_->trapBonusB = 0;
    }
    scenes::RequestSubScene(kBattleSceneId, integer, "");
    return 0;
  }
  design_ = OpenUIWindowEx(&DefaultUIDesignCallback, kDesign, this);
  SetUIChildCallback(kDesign, "IconBase", &IconBaseNode);
  SetUIChildCallback(kDesign, "Icon", &IconNode);
  SetUIChildCallback(kDesign, "Font", &FontNode);
  SetUIChildCallback(kDesign, "Fire", &FireNode);
  // The budget stays fixed as the measure for the rest bonus, while timeLeft_ is what MakeTool
  // spends.
  budget_ = Whole(TrapBalance("KNIGHT_TIME", 0));
  timeLeft_ = budget_;
  // Guts past the budget make tools free; they never give time back.
  const int32_t guts = save_ != nullptr ? save_->guts : 0;
  // A budget of 100 with 30 guts makes each tool cost 70; with 120 guts the cost is 0. The
  // subtraction is done in 64 bits so that extreme values cannot overflow.
  cost_ = std::max(ClampToInt32(static_cast<int64_t>(budget_) - guts), 0);
  ShowTimeLeft();
  nextScene_ = 0;
  state_ = kStateFadeIn;
  PlayBGM(kMusic);
  return 0;
}

int CKnightTrapMake::Exit() {
  TrapClearSlot(kTimeSlot);
  CloseUIWindow(kDesign);
  design_ = nullptr;
  if (root_ != nullptr) root_->toolCount = madeCount_;
  return 0;
}

// Runs the night as a chain of states. In the switch, break goes on to the next state at once and
// return ends the frame, so each waiting step must return or the loop would spin.
int CKnightTrapMake::Update() {
  const Global* global = Global::Existing();
  // While the music player is drawn the whole chain stands still, input included.
  if (global != nullptr && global->GetMusicPlayerDraw()) return 0;
  // A step that is done lets the next one run in the same frame.
  for (;;) {
    switch (state_) {
      case kStateFadeIn:
        if (!StartFadeIn()) return 0;
        state_ = kStateWaitFadeIn;
        break;
      case kStateWaitFadeIn:
        if (!IsFadeDone()) return 0;
        state_ = kStateSettle;
        break;
      // Gives up one frame, so input is first read in the frame after the fade has ended.
      case kStateSettle:
        state_ = kStateGuide;
        return 0;
      case kStateGuide:
        ShowGuide(cursor_ - 1);
        state_ = kStateInput;
        break;
      case kStateInput:
        if (!HandleInput()) return 0;
        state_ = kStateChosen;
        break;
      case kStateChosen:
        state_ = kStateFadeOut;
        return 0;
      case kStateFadeOut:
        if (!StartFadeOut()) return 0;
        state_ = kStateWaitFadeOut;
        break;
      case kStateWaitFadeOut:
        if (!WaitFadeOut()) return 0;
        state_ = kStateGoNext;
        break;
      case kStateGoNext:
        if (!GoNext()) return 0;
        // The idle state falls to the default case, so the next scene is requested only once.
        state_ = kStateIdle;
        return 0;
      default:
        return 0;
    }
  }
}

bool CKnightTrapMake::StartFadeIn() {
  scenes::FadeFromBlack(kFadeInFrames);
  if (budget_ <= 0) cursor_ = kNoCursor;
  return true;
}

bool CKnightTrapMake::IsFadeDone() const { return !CPostSeq::FadeRunning(); }

// Returns true once a next scene is chosen. Entries count from 1, the tools first and sleep last,
// whereas tools and guides are indexed from 0, hence the cursor_ - 1.
bool CKnightTrapMake::HandleInput() {
  // With nothing more to make, the cursor is held on sleep and left and right are not read.
  if (Full()) {
    cursor_ = kSleepEntry;
  } else {
    int step = 0;
    if (TrapKeyFired(logical_key::kLeft)) step = -1;
    if (TrapKeyFired(logical_key::kRight)) step = 1;
    if (step != 0) {
      cursor_ += step;
      // The row wraps: left from the first tool lands on sleep, and right from sleep lands on the
      // first tool.
      if (cursor_ < 1) cursor_ = kSleepEntry;
      if (cursor_ > kSleepEntry) cursor_ = 1;
      Sound(kSoundMove);
      ShowGuide(cursor_ - 1);
    }
  }
  if (TrapKeyPressed(logical_key::kDecide)) {
    if (cursor_ >= 1 && cursor_ <= kTools) {
      MakeTool(cursor_ - 1);
    } else if (cursor_ == kSleepEntry) {
      Sound(kSoundDecide);
      ConvertRestTime();
      nextScene_ = kBattleSceneId;
    }
  }
  // Read after decide, so cancel wins when both are pressed.
  if (TrapKeyPressed(logical_key::kCancel)) {
    Sound(kSoundCancel);
    nextScene_ = kStageSelectSceneId;
  }
  return nextScene_ != 0;
}

// Makes tool i and enters it in the root's list, in the order of making. A tool whose level is
// below 1 is refused before any time is spent.
void CKnightTrapMake::MakeTool(int i) {
  if (ToolLevel(i) < 1) {
    Sound(kSoundRefused);
    return;
  }
  // With 100 left and a cost of 40, two tools leave 20 and a third is not made. At cost 0 time
  // never runs out, so the count is what keeps madeCount_ within the list.
  if (timeLeft_ >= cost_ && madeCount_ < kTools) {
    timeLeft_ -= cost_;
    if (root_ != nullptr) {
      const UnitRecord* unit = root_->makableTools[i];
      // The name is copied and cut to the field's size, with an empty name when there is no unit
      // record.
      std::snprintf(root_->toolNames[madeCount_], CKnightZemra::kToolNameSize, "%s",
                    unit != nullptr ? unit->name : "");
      root_->toolIcons[madeCount_] = static_cast<int16_t>(i);
    }
    ++madeCount_;
    if (root_ != nullptr) root_->toolCount = madeCount_;
    ShowTimeLeft();
  }
  // HandleInput would move the cursor as well, but without changing the guide, so the sleep guide
  // is shown here.
  if (Full()) {
    cursor_ = kSleepEntry;
    ShowGuide(kSleepEntry - 1);
  }
  Sound(kSoundDecide);
}

// Turns unspent time into the two battle bonuses: with 25 of 100 left, the share is 0.25 and a
// balance value of 40 gives 10.
void CKnightTrapMake::ConvertRestTime() {
  if (root_ == nullptr) return;
  // Without a budget there is no share of it left.
  const float share = budget_ > 0 ? static_cast<float>(timeLeft_) / static_cast<float>(budget_) : 0.0f;
  root_->trapBonusA = Whole(TrapBalance("Vitality", 1) * share);
  root_->trapBonusB = Whole(TrapBalance("Stamina", 3) * share);
}

bool CKnightTrapMake::StartFadeOut() {
  // Scales the fade to the frame rate: 31 frames at 60 per second, 15 at 30. The lower bound of 1
  // keeps the fade from having no frames.
  const int frames = std::max(GetFrameRate() * kTrapFadeOutFrames / kTrapBaseFrameRate, 1);
  scenes::FadeToBlack(frames);
  return true;
}

bool CKnightTrapMake::WaitFadeOut() {
  if (CPostSeq::FadeRunning()) return false;
  // GoNext times the knocks by frameCount, so it must restart once the screen is dark.
  frameCount = 0;
  return true;
}

// Returns false while the knocks are playing. Going back to the stage select, or sleeping without
// having made a tool, requests the next scene immediately.
bool CKnightTrapMake::GoNext() {
  // The tools are built while the screen is dark: three knocks 30 frames apart.
  if (nextScene_ == kBattleSceneId && madeCount_ > 0 && frameCount < kBuildSoundFrames) {
    if (frameCount % kBuildSoundPeriod == 0) {
      Sound(kBuildSound);
      ++buildKnocks_;
    }
    return false;
  }
  scenes::RequestSubScene(nextScene_, requestInt, "");
  return true;
}

void CKnightTrapMake::ShowGuide(int i) {
  // i may equal kTools, because the sleep guide follows the tools' guides.
  if (i < 0 || i > kTools) return;
  guide_.Show(kTrapGuideKeys[i], kFirstGuideSlot);
}

void CKnightTrapMake::ShowTimeLeft() const {
  // The longest 32-bit number, -2147483648, needs 12 characters with its terminator, so 16 are
  // enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", timeLeft_);
  SetTextSlotF(text, 0, kTimeSlot, 0.0f, 0);
}

void CKnightTrapMake::Sound(int number) {
  PlaySE(number);
  lastSound_ = number;
}
