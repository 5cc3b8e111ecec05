// The staff roll: the timelines that roll the staff lines and cue the white flash, decide to go on, and the records written before the next hero scene.
#include "frontend/CStaffroll.h"

#include <algorithm>

#include "frontend/StaffLines.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/DoriResultList.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/Colours.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignTimeline.h"
#include "runtime/ui/system/OperateExpl.h"
#include "world/chars/CharRecords.h"
#include "world/chars/DoriPorts.h"
#include "world/effect/EffectPool.h"

namespace {

constexpr int kDecideKey = 5;
constexpr int kFadeInFrames = 1;
constexpr int kFadeOutFrames = 15;
constexpr int kFlashFrames = 10;
constexpr int kFlashClearFrames = 30;

// The quest's event flags, carried to later stages when a quest ends.
constexpr int kFirstQuestFlag = 200;
// The range holds 512 flags, and flag 200 + n belongs to the item table row with id n.
constexpr int kLastQuestFlag = 711;
// Best-time marks: 91 + 2 (mode - 1), one more on hard.
constexpr int kFirstBestTimeFlag = 91;
// A run shorter than a second is no run: it counts as seven minutes.
constexpr int32_t kShortestRunMs = 1000;
constexpr int32_t kShortRunCountsAs = 420000;
// Item kinds whose events count as item events, and the special events' kind.
constexpr int32_t kFirstItemEventKind = 2;
constexpr int32_t kLastItemEventKind = 6;
constexpr int32_t kSpecialEventKind = 8;

// The picture shown behind the roll: the extra modes' logo entry, else the wallpaper slot.
int32_t PictureTexture(int gameMode, int* builtIndex) {
  *builtIndex = -1;
  // The wallpaper slot is used as it is, and builtIndex stays -1 to tell the caller that there is
  // nothing to release.
  if (gameMode != CStaffroll::kModeFirstExtra && gameMode != CStaffroll::kModeSecondExtra) {
    return CStaffroll::kWallpaperSlot;
  }
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return kNoTexture;
  const char* entry = gameMode == CStaffroll::kModeSecondExtra ? "0_0" : "0_256";
  int index = 0;
  // A missing entry falls back to the first one. If building fails as well, builtIndex is still -1
  // and the caller gets no texture.
  if (graphics->FindCatEntry(CStaffroll::kExtraLogoSlot, entry, &index) == nullptr) index = 0;
  if (graphics->BuildCatAt(CStaffroll::kExtraLogoSlot, index) < 0) return kNoTexture;
  *builtIndex = index;
  return MakeSubTextureId(CStaffroll::kExtraLogoSlot, index);
}

// The masks of the quest flags whose item-table events are item events
// (kinds 2 to 6) and special events (kind 8).
void EventMasks(const FlagSet& questFlags, const CCscvTable* items, FlagSet* itemMask, FlagSet* specialMask) {
  // Without an item table there are no rows, so both masks stay empty and both completions become
  // 0.
  const auto rows = static_cast<int32_t>(items != nullptr ? items->GetNum() : 0);
  for (int bit = kFirstQuestFlag; bit <= kLastQuestFlag; ++bit) {
    if (!questFlags.Test(bit)) continue;
    for (int32_t i = 0; i < rows; ++i) {
      const DoriItemRow* row = ItemRowOf(items, i);
      if (row == nullptr) break;
      // Flag 205 looks for the row with id 5. The first match decides, and later rows with the
      // same id are not considered. Kinds outside 2 to 6 and 8 put the flag in neither mask.
      if (row->id != bit - kFirstQuestFlag) continue;
      if (row->kind >= kFirstItemEventKind && row->kind <= kLastItemEventKind) itemMask->Set(bit, 1);
      if (row->kind == kSpecialEventKind) specialMask->Set(bit, 1);
      break;
    }
  }
}

// 0 without events; bit 0 with some, bit 1 as well when the flags hold them all.
uint8_t CompletionOf(const FlagSet& flags, const FlagSet& mask) {
  if (mask.IsEmpty()) return 0;
  FlagSet held;
  // Flags outside the mask are dropped before the comparison, so unrelated flags cannot spoil a
  // full set. With two events in the mask, holding one gives 1 and holding both gives 3.
  FlagSet::MaskCopy(&held, flags, mask.bytes);
  return held.Equals(mask) ? 3 : 1;
}

}  // namespace

CStaffroll::CStaffroll(uint8_t embedded) : CUIDesignBase(false, embedded) {
  EffectClearAll();
  table_ = new CCscvTable();
  // The row count is needed by every roll step, so the table is loaded before any timeline exists.
  // The table and the guide are raw pointers owned by this object until OnClose deletes them.
  rowCount_ = staffroll::LoadStaffTable(*table_);
  SetDesignName(kControlDesign);
  // The roll reads decide itself.
  decideKey = kNoKey;
  guide_ = new OperateExpl(kGuideRolling, kGuideDepth);
}

CStaffroll::~CStaffroll() {
  // Exit runs here only if it has not run yet and there is still a root node. The calls are
  // qualified because a destructor cannot reach overrides of a derived class.
  if (option != 0 && !exited_ && GetRootNode() != nullptr) CStaffroll::Exit();
  // OnClose may already have run. It clears each pointer, count and index it releases, so a second
  // pass finds nothing to do.
  CStaffroll::OnClose(nullptr);
}

int CStaffroll::Exit() {
  // The mark is set before the base runs, so the destructor does not exit a second time.
  exited_ = true;
  return CUIDesignBase::Exit();
}

// The result is null when there is no quest root or it is of another type, and each caller tests
// for that.
CDoriZemra* CStaffroll::HeroRoot() { return dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find()); }

int CStaffroll::OnOpen(int, const char*, CBaseUI*) {
  CPostSeq::SetFade(colour::kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kFadeInFrames);
  if (Global* global = Global::Existing()) global->PlayBgm(kMusic);
  if (CDoriZemra* root = HeroRoot()) {
    root->inPlay = 0;
    root->ResetMessages(false);
  }
  AttachRoll();
  ShowPicture();
  return 0;
}

void CStaffroll::AttachRoll() {
  // Two timelines run side by side over the same period: this one moves the text, and the one on
  // the wallpaper node only watches for the moment of the flash.
  AttachUIDesignTimeline(this, kRollDesign, nullptr, static_cast<uint32_t>(period_), kTimelineRoll);
  AttachUIDesignTimeline(this, kRollDesign, kWallpaperNode, static_cast<uint32_t>(period_), kTimelineCue);
}

void CStaffroll::ShowPicture() {
  auto* picture = dynamic_cast<CUITex*>(FindUIChild(kRollDesign, kPictureNode));
  if (picture == nullptr) return;
  const Global* global = Global::Existing();
  int built = -1;
  const int32_t texture = PictureTexture(global != nullptr ? global->gameMode : 0, &built);
  compat::d3d9::SurfaceDesc desc;
  if (texture == kNoTexture || !GetTextureDesc(texture, &desc) || desc.width == 0 || desc.height == 0) {
    // The design's own rectangle stays.
    if (built >= 0) CWin32Graphics::Instance()->ReleaseCatAt(kExtraLogoSlot, built);
    return;
  }
  // From here on OnClose is responsible for releasing the built entry; -1 means there is none.
  logoBuilt_ = built;
  const auto w = static_cast<float>(desc.width);
  const auto h = static_cast<float>(desc.height);
  picture->SetPicture(texture, {0.0f, 0.0f, w, h}, {0.0f, 0.0f, w, h});
  const Vec3 at = picture->GetDrawPosition();
  // The picture is centred on a 1280 by 720 screen and keeps the design's depth. A picture of 512
  // by 256 lands at 384, 232.
  picture->SetPosition((1280.0f - w) / 2.0f, (720.0f - h) / 2.0f, at.z);
}

int CStaffroll::OnClose(CBaseUI*) {
  delete table_;
  table_ = nullptr;
  delete guide_;
  guide_ = nullptr;
  // linesShown_ is the highest number of slots used in any frame, so this also empties slots that
  // the last frames no longer filled.
  for (int slot = 0; slot < linesShown_; ++slot) SetTextSlotF("", 0, slot, 0.0f, 0);
  linesShown_ = 0;
  if (logoBuilt_ >= 0) {
    if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->ReleaseCatAt(kExtraLogoSlot, logoBuilt_);
    logoBuilt_ = -1;
  }
  return 0;
}

// The speed is cut to a whole step. Zero or less gives 0, which also avoids converting a negative
// float to an unsigned value, as that is undefined.
uint32_t CStaffroll::TimelineStep() const { return speed_ > 0.0f ? static_cast<uint32_t>(speed_) : 0u; }

void CStaffroll::StopAtPeriod(UITimelineNode* link) {
  // The counter can jump past the period when the step is larger than 1, so the test cannot be for
  // equality.
  if (link->counter >= link->period) link->running = 0;
}

void CStaffroll::SetGuideKind(int kind) {
  if (guide_ != nullptr) guide_->SetKind(kind, guide_->Mode());
}

void CStaffroll::OnTimeline(int32_t kind, UITimelineNode* link, CBaseUI* node, int32_t) {
  if (link == nullptr || link->running != 1) return;
  switch (kind) {
    case kTimelineRoll:
      RollLines(link);
      break;
    case kTimelineCue:
      // The cue takes the same step as the roll, so fast forward brings the flash nearer in
      // proportion. The flash timeline keeps its own step and is not sped up.
      link->step = TimelineStep();
      OnCue(link);
      StopAtPeriod(link);
      break;
    case kTimelineFlash:
      Flash(link, node);
      break;
    default:
      break;
  }
}

void CStaffroll::RollLines(UITimelineNode* link) {
  // The distance between phase and counter is what the timeline advanced this frame, so a faster
  // step moves the text further. The new step is set afterwards and affects only later frames.
  y_ -= staffroll::RollDelta(rowCount_, period_, link->counter - link->phase);
  link->step = TimelineStep();
  const staffroll::VisibleRows rows = staffroll::VisibleStaffRows(y_, rowCount_);
  int slot = 0;
  char line[tagStaffroll::kLineSize];
  // Both limits matter: the visible rows decide what is shown, and kLineSlots caps how many text
  // slots are taken. Slots are numbered from 0 each frame, whichever row comes first.
  for (int32_t i = rows.first; i <= rows.last && slot < kLineSlots; ++i, ++slot) {
    // The text must be in its slot before its width can be read for centring on x_.
    SetTextSlotF(staffroll::CopyStaffLine(table_, i, line), 0, slot, 0.0f, 0);
    const float x = x_ - static_cast<float>(GetTextSlotWidth(slot)) / 2.0f;
    // y_ is the position of row 0, and row i hangs i line gaps below it, so moving y_ alone moves
    // the whole roll.
    DrawTextSlot(slot, x, y_ + static_cast<float>(i) * staffroll::kLineGap, TextDepth(), 1.0f, colour::kWhite);
  }
  linesShown_ = slot > linesShown_ ? slot : linesShown_;
  StopAtPeriod(link);
}

void CStaffroll::OnCue(UITimelineNode* link) {
  // The test asks whether this frame's stretch contains the cue, because a fast step can jump over
  // it. If the cue were at 100, a frame from 98 to 104 would still start the flash.
  if (link->phase <= kFlashAt && link->counter >= kFlashAt) {
    AttachUIDesignTimeline(this, kRollDesign, kWallpaperNode, kFlashPeriod, kTimelineFlash);
  }
}

void CStaffroll::Flash(UITimelineNode* link, CBaseUI* node) {
  // The timeline calls this on each of its frames, but the fade to white must be started only
  // once.
  if (!flashStarted_) {
    flashStarted_ = true;
    CPostSeq::SetFade(colour::kWhite, CPostSeq::kFadeOut, CPostSeq::Current(), kFlashFrames);
  }
  // The ending also runs once: it moves step_ on, and any later call stops here.
  if (step_ != kStepRolling || link->counter < link->period) return;
  if (auto* wallpaper = dynamic_cast<CUITex*>(node); wallpaper != nullptr && wallpaper->Drawable() != nullptr) {
    // The wallpaper's colour is cleared before the white begins to lift, so the change is made
    // while the flash still covers it.
    wallpaper->Drawable()->packet.SetColour(0);
  }
  CPostSeq::SetFade(colour::kWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kFlashClearFrames);
  link->running = 0;
  // Nothing else ends the rolling step, so decide can speed up the roll but not skip it.
  step_ = kStepWaitDecide;
  SetGuideKind(kGuideContinue);
}

void CStaffroll::ReadFastForward() {
  // Read as held rather than as a press, so decide held from the very start
  // (before the design has run a frame) rolls fast as well.
  const int state = CWin32Input::Instance().GetKeyState(kDecideKey);
  const bool down = state == kKeyPressed || state == kKeyHeld;
  // The speed changes only when the key's state changes. fast_ remembers the last state, so frames
  // in between leave speed_ alone.
  if (down && fast_ == 0) {
    fast_ = 1;
    speed_ = kFastSpeed;
  } else if (!down && fast_ != 0) {
    fast_ = 0;
    speed_ = kNormalSpeed;
  }
}

// Only a fresh press counts. Decide still held from fast forward does not go on; it must be let go
// and pressed again.
bool CStaffroll::DecidePressed() { return CWin32Input::Instance().GetKeyState(kDecideKey) == kKeyPressed; }

void CStaffroll::UpdateUI() {
  switch (step_) {
    case kStepRolling:
      ReadFastForward();
      break;
    case kStepWaitDecide:
      if (DecidePressed()) {
        PlaySE(kSoundDecide);
        CPostSeq::SetFade(colour::kBlack, CPostSeq::kFadeOut, CPostSeq::Current(), kFadeOutFrames);
        step_ = kStepFadingOut;
      }
      break;
    case kStepFadingOut:
      // The close is not fired before the black fade has ended. If firing fails, step_ stays and
      // the next frame tries again.
      if (!FadeInProgress() && CBaseUI::FireChild(GetRootNode(), "Close")) step_ = kStepClosing;
      break;
    default:
      break;
  }
  if (guide_ != nullptr) guide_->Activate();
}

void CStaffroll::RequestNextScene() {
  if (Global* global = Global::Existing()) global->StopBgm();
  MoveOn();
}

void CStaffroll::MoveOn() {
  Global* global = Global::Existing();
  const int mode = global != nullptr ? global->gameMode : Global::kModeHero;
  int sceneId = kResultSceneId;
  int integer = 0;
  // The extra modes go straight to the result scene with 0; neither a best time nor a clear is
  // recorded for them.
  if (mode != kModeFirstExtra && mode != kModeSecondExtra) {
    // The best time is taken whether or not another stage follows, while the clear below is
    // recorded only when none does.
    if (mode >= Global::kModeEvilLord && mode <= Global::kModeKnight) RecordBestTime();
    // Without the hero root the quest has nowhere further to go.
    CDoriZemra* root = HeroRoot();
    const int32_t next = root != nullptr ? root->NextStage(global != nullptr ? global->eventFlags : nullptr) : -1;
    // With a further stage the defaults stand and the result scene follows. At the end of the
    // quest the records are written before the stats scene is requested.
    if (next == tagCscvMapSetting::kNoStage) {
      RecordDoriClear();
      sceneId = kStatsSceneId;
      integer = -1;
    }
  }
  // Both upper layers are emptied before the next scene is requested on layer 2.
  scenes::EmptyLayer(3);
  scenes::EmptyLayer(4);
  scenes::RequestScene(2, sceneId, integer);
}

void CStaffroll::RecordBestTime() {
  CDoriZemra* root = HeroRoot();
  Global* global = Global::Existing();
  if (root == nullptr || global == nullptr || global->eventFlags == nullptr) return;
  const int mode = global->gameMode;
  if (mode < Global::kModeEvilLord || mode > Global::kModeKnight) return;
  auto ms = static_cast<int32_t>(root->QuestTimer().total);
  if (ms < kShortestRunMs) ms = kShortRunCountsAs;
  tagCscvResultList limits;
  // Without a result list for the stage there is no limit to compare with, so no mark is given.
  if (!LoadDoriResultList(root->CurrentStage(), &limits)) return;
  // A time equal to the limit still earns the mark.
  if (ms > limits.gradeTime[0]) return;
  const int hard = global->Progress().hard_mode != 0 ? 1 : 0;
  // Each mode has two neighbouring flags, normal then hard. The mode after kModeEvilLord gives 91
  // + 2 = 93, or 94 on hard.
  global->eventFlags->Set(kFirstBestTimeFlag + 2 * (mode - Global::kModeEvilLord) + hard, 1);
}

void CStaffroll::RecordDoriClear() {
  CDoriZemra* root = HeroRoot();
  Global* global = Global::Existing();
  if (root == nullptr || global == nullptr) return;
  SaveData& save = global->Progress();
  const int32_t stage = root->CurrentStage();
  const CCscvTable* stages = &root->StageTable();
  // A stage outside the saved range gives null, which skips the carrying over below but not the
  // rest of the record.
  const tagCscvMapSetting* finished =
      stage >= 0 && stage < SaveData::kHeroStages ? MapSettingAt(stages, static_cast<uint32_t>(stage)) : nullptr;
  if (global->gameMode == Global::kModeHero && finished != nullptr && global->eventFlags != nullptr) {
    // The quest's events carry over to every stage played after this one.
    FlagSet carried;
    // Only the quest's own range is copied. All other bits of carried stay clear, so merging it
    // adds nothing else to a stage.
    for (int bit = kFirstQuestFlag; bit <= kLastQuestFlag; ++bit) carried.Set(bit, global->eventFlags->Test(bit) ? 1 : 0);
    for (int k = 0; k < SaveData::kHeroStages; ++k) {
      const tagCscvMapSetting* later = MapSettingAt(stages, static_cast<uint32_t>(k));
      // The table's number decides what is later, not the index k. Finishing the stage numbered 3
      // passes its events to 4 and 5 but not to 2, nor to 3 itself. Merging keeps the flags those
      // stages already had.
      if (later != nullptr && later->number > finished->number) save.stages[k].eventFlags.Merge(carried.bytes);
    }
    save.saveFlags.Merge(carried.bytes);
  }
  // The stages reached now count this stage's place in the order of play.
  root->stagesReached = std::max(root->stagesReached, CDoriZemra::StagePlace(root->stageRecord));
  root->StoreStageEventFlags(-1);
  root->SaveEquipment();
  UpdateStageRecord();
}

void CStaffroll::UpdateStageRecord() {
  CDoriZemra* root = HeroRoot();
  Global* global = Global::Existing();
  if (root == nullptr || global == nullptr) return;
  const int32_t stage = root->CurrentStage();
  // The stage indexes the save's array directly, so it has to be checked first.
  if (stage < 0 || stage >= SaveData::kHeroStages) return;
  StageRecord& record = global->Progress().stages[stage];
  // This run's flags are merged in before the completions are worked out, so events from earlier
  // runs and from this one count together.
  record.moreFlags.Merge(global->stageFlags.bytes);
  FlagSet items;
  FlagSet specials;
  // The masks come from the stage's own items, so completion is measured against what this stage
  // holds and not against the whole item table.
  EventMasks(root->stageItems, root->State().itemTable, &items, &specials);
  record.itemCompletion = CompletionOf(record.moreFlags, items);
  record.specialCompletion = CompletionOf(record.moreFlags, specials);
}
