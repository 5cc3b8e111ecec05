// The knight stage result: scoring in Init, then the result, level-up and trap windows as a state machine, and the way on.
#include "modes/knight/result/CKnightResult.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/root/KnightGuide.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/save/KnightSaveRecord.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/Achievements.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/text/TextTable.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "runtime/util/OneStringFormat.h"
#include "runtime/util/SplitTime.h"
#include "world/effect/EffectPool.h"
#include "world/unit/CUnitTblReader.h"

namespace {

constexpr int kKnightResultScreen = 1;  // effects placed on the screen
constexpr int kKnightResultEffectLayer = 4;
constexpr int kKnightResultLeftKey = 2;
constexpr int kKnightResultRightKey = 3;
constexpr int kKnightResultDecideSound = 0;
constexpr int kKnightResultMoveSound = 1;
constexpr int kKnightResultRefuseSound = 3;
constexpr int kKnightResultLevelText = 286;
constexpr int kKnightResultHighlightSplit = 7;  // work numbers from 7 on are the entries' second part
constexpr uint32_t kKnightResultCursorLow = 0xFFC00000u;
constexpr uint32_t kKnightResultCursorHigh = 0xFFFF0000u;
constexpr uint32_t kKnightResultIdleLow = 0xC0808080u;
constexpr uint32_t kKnightResultIdleHigh = 0xFFFFFFFFu;
constexpr uint32_t kKnightResultOkActive = 0xFFFF0000u;
constexpr uint32_t kKnightResultOkIdle = 0x80808060u;
constexpr size_t kKnightResultLineSize = 128;

// Indexed by trap, 0 to 4, so the order has to match the trapLevels entries that HandleTrapCustom
// raises at cursor - 1.
constexpr const char* kKnightResultGuideKeys[CKnightResult::kTrapEntries] = {
    "SCARECROW_GUIDE", "FENCE_GUIDE", "MEET_GUIDE", "BOMB_GUIDE", "TACK_GUIDE"};
// The index is the rank itself: 0 is the slowest clear and kBestRank the fastest.
constexpr const char* kKnightResultRankKeys[knightresult::kBestRank + 1] = {
    "Knight_c5th", "Knight_c4th", "Knight_c3rd", "Knight_c2nd", "Knight_c1st"};

// About half a second at the current frame rate: 60 gives 31 frames, 30 gives 15. The rate is
// raised to at least 1 before the multiplication.
int KnightResultFrames() { return std::max(GetFrameRate(), 1) * 31 / 60; }

// Moving the cursor passes true for repeat; the decide key passes false everywhere in this scene.
bool KnightResultFired(int key, bool repeat) {
  return CWin32Input::Instance().GetButton(key, true, repeat) == kKeyPressed;
}

// A null owner and an owner of another scene type both give null here, which is why each callback
// tests the result before it touches the scene.
CKnightResult* KnightResultOf(CSeqSkeleton* owner) { return dynamic_cast<CKnightResult*>(owner); }

// A node without a record gets -1, which lies outside every range the callbacks accept, so such a
// node is left alone. The node itself must not be null.
int32_t KnightResultWork(const CBaseUI* node) { return node->Record() != nullptr ? node->Record()->workNum : -1; }

// A data text formatted with the caller's arguments only.
void KnightResultSetFont(CBaseUI* node, const char* key, std::initializer_list<DataTextArg> args) {
  // Nodes that are not fonts are ignored. A null key selects an empty format, which the callbacks
  // use to blank a line.
  auto* font = dynamic_cast<CUIFont*>(node);
  if (font == nullptr) return;
  char text[kKnightResultLineSize];
  FormatDataText(text, sizeof text, key != nullptr ? FindSettingText(key) : "", args);
  font->SetText(text);
}

// Colours a picture on all its packet corners, or a font through its one colour. A null node
// passes through both casts as null and does nothing; TrapOkNode relies on that because it does
// not test its node.
void KnightResultTint(CBaseUI* node, uint32_t colour) {
  if (auto* picture = dynamic_cast<CUITex*>(node); picture != nullptr && picture->Drawable() != nullptr) {
    for (uint32_t& corner : picture->Drawable()->packet.colour) corner = colour;
  }
  if (auto* font = dynamic_cast<CUIFont*>(node)) font->colour = colour;
}

}  // namespace

// Both pointers stay null when no knight root is running. Init then skips the scoring, and the
// later users of root_ and record_ test for null or for a scored award.
CKnightResult::CKnightResult() : root_(CKnightZemra::Running()) {
  if (root_ != nullptr) record_ = root_->progress;
  ClearTextSlots();
}

// The windows were given this scene as their owner in OpenWindow, so the UI has to drop the
// pointer before the object is gone.
CKnightResult::~CKnightResult() {
  ClearTextSlots();
  ForgetUIOwner(this);
}

void CKnightResult::ClearTextSlots() {
  for (int slot = kFirstTextSlot; slot < kFirstTextSlot + kTextSlots; ++slot) SetTextSlotF("", 0, slot, 0.0f, 0);
}

const char* CKnightResult::RankKey(int32_t rank) { return kKnightResultRankKeys[knightresult::SafeRank(rank)]; }

// Scores straight into the save record before the first window opens, so the windows only report
// what has already been granted. With no root, record or current stage the award keeps its
// defaults and the scene still runs through to its exit.
int CKnightResult::Init(int, const char*) {
  if (root_ != nullptr && record_ != nullptr && root_->currentStage != nullptr) {
    award = knightresult::Score(*record_, *root_->currentStage, root_->playFrames, GetFrameRate(), root_->knockOutCount,
                                knightresult::LoadBalance());
  }
  if (award.newRecord) {
    EffectEntry(kKnightResultScreen, kKnightResultEffectLayer, 240.0f, 64.0f, 5.0f, kNewRecordEffect, 0, 0.0f, 0.0f);
  }
  // A separate countdown for the trap window; award.techniquePoints keeps the full number because
  // the level-up text and LevelupNextNode still read it.
  techniqueLeft = award.techniquePoints;
  // The scored test comes first because it also proves that root_ and currentStage are not null.
  if (award.scored && root_->currentStage->stage == 4) UnlockAchievement(25);
  if (award.scored && root_->currentStage->stage == knightresult::kLastStage) UnlockAchievement(26);
  state = kOpenResult;
  scenes::FadeFromBlack(KnightResultFrames());
  if (Global* global = Global::Existing()) global->PlayBgm(kMusic);
  return 0;
}

// Closes all three windows whatever the state, so leaving the scene early needs no knowledge of
// which one was open.
int CKnightResult::Exit() {
  CloseUIWindow(kResultDesign);
  CloseUIWindow(kLevelupDesign);
  CloseUIWindow(kTrapDesign);
  return 0;
}

// Clearing next is essential. It still holds the step that led here, for example kOpenLevelup (4);
// left in place, kWaitLevelup would advance at once, close the window and return to 4 without end.
// The next-button callbacks also ignore the decide key while next is not 0.
void CKnightResult::OpenWindow(const char* design) {
  OpenUIWindow(design, true);
  SetUIWindowHandler(design, &DefaultUIDesignCallback, 0, this);
  next = 0;
}

// Runs one step per call. Each window has an open, a wait and a close state; the wait ends when a
// node callback stores the following step in next, and the close state jumps there. The level-up
// and trap windows can be skipped, and every path ends in fade out, wait and leave.
int CKnightResult::Update() {
  // The whole state machine stands still while this reports the music player as shown.
  if (GetMusicPlayerDraw()) return 0;
  switch (state) {
    case kOpenResult:
      OpenWindow(kResultDesign);
      SetUIChildCallback(kResultDesign, "font", &ResultFontNode);
      SetUIChildCallback(kResultDesign, "go_to_next", &ResultNextNode);
      state = kWaitResult;
      break;
    // Both waits share one step because each close state directly follows its wait in the enum: 2
    // becomes 3 and 5 becomes 6. Renumbering State would break this.
    case kWaitLevelup:
    case kWaitResult:
      if (next != 0) ++state;
      break;
    case kCloseResult:
      CloseUIWindow(kResultDesign);
      // Removes the new-record effect with its window. It has to happen before kOpenLevelup, which
      // places its own effect.
      EffectClearAll();
      state = next;
      break;
    case kOpenLevelup:
      if (award.levels > 0) {
        EffectEntry(kKnightResultScreen, kKnightResultEffectLayer, 1024.0f, 32.0f, 1000.0f, kLevelUpEffect, 0, 0.0f, 0.0f);
      }
      OpenWindow(kLevelupDesign);
      SetUIChildCallback(kLevelupDesign, "go_to_next", &LevelupNextNode);
      SetUIChildCallback(kLevelupDesign, "font", &LevelupFontNode);
      state = kWaitLevelup;
      break;
    case kCloseLevelup:
      CloseUIWindow(kLevelupDesign);
      state = next;
      break;
    case kOpenTrap:
      OpenWindow(kTrapDesign);
      SetUIChildCallback(kTrapDesign, "IconBase", &TrapIconBaseNode);
      SetUIChildCallback(kTrapDesign, "Font", &TrapFontNode);
      SetUIChildCallback(kTrapDesign, "Icon", &TrapIconNode);
      SetUIChildCallback(kTrapDesign, "OKBTN", &TrapOkNode);
      ShowPointsLeft();
      // The cursor counts from 1 because -1 stands for no trap selected, while the guide and the
      // trap levels count from 0; hence the 0 on the next line.
      cursor = 1;
      ShowTrapGuide(0);
      state = kHandleTrap;
      break;
    case kHandleTrap:
      // Spends points but never sets next; only TrapOkNode ends this state.
      HandleTrapCustom();
      if (next != 0) state = kCloseTrap;
      break;
    case kCloseTrap:
      ClearTextSlots();
      CloseUIWindow(kTrapDesign);
      state = next;
      break;
    case kStartFadeOut:
      scenes::FadeToBlack(KnightResultFrames());
      state = kWaitFadeOut;
      break;
    case kWaitFadeOut:
      if (!CPostSeq::FadeRunning()) state = kLeave;
      break;
    case kLeave:
      // The state stays at kLeave, so this is called again on every further update until the scene
      // is gone; leftScene keeps the request from being sent twice.
      Leave();
      break;
    default:
      // A state no step sets: go on rather than stand still.
      state = kStartFadeOut;
      break;
  }
  return 0;
}

void CKnightResult::Leave() {
  if (leftScene) return;
  leftScene = true;
  scenes::EmptyLayer(3);
  scenes::EmptyLayer(4);
  // A result that could not score still goes on to the stage select.
  const bool last = award.scored && root_->currentStage->stage == knightresult::kLastStage;
  // The last stage goes to the total result, all others to the autosave, which is told to continue
  // with the stage select.
  if (last) {
    scenes::RequestScene(2, kTotalResultSceneId, 0, "");
  } else {
    scenes::RequestScene(2, kAutoSaveSceneId, kAutoSaveToStageSelect, "");
  }
}

void CKnightResult::ShowPointsLeft() const {
  char text[16];
  std::snprintf(text, sizeof text, "%d", techniqueLeft);
  SetTextSlotF(text, 0, kFirstTextSlot, 0.0f, 0);
}

// The guide fills the slots after the points-left slot, which Draw then reads line by line.
void CKnightResult::ShowTrapGuide(int trap) {
  if (trap < 0 || trap >= kTrapEntries) return;
  knightguide::GuideText().Show(kKnightResultGuideKeys[trap], kFirstTextSlot + 1);
}

// Handles one frame of input in the trap window. A cursor of -1 means that nothing is left to
// spend, and TrapOkNode takes it as the sign to become active.
void CKnightResult::HandleTrapCustom() {
  if (techniqueLeft <= 0 || record_ == nullptr) {
    cursor = -1;
    return;
  }
  if (cursor < 1 || cursor > kTrapEntries) cursor = 1;
  int step = 0;
  if (KnightResultFired(kKnightResultLeftKey, true)) step = -1;
  if (KnightResultFired(kKnightResultRightKey, true)) step = 1;
  if (step != 0) {
    // Wraps around at both ends. Left from 1 gives (0 - 1 + 5) % 5 + 1 = 5, and right from 5 gives
    // (4 + 1 + 5) % 5 + 1 = 1. Adding kTrapEntries keeps the left side of % from going negative.
    cursor = (cursor - 1 + step + kTrapEntries) % kTrapEntries + 1;
    PlaySE(kKnightResultMoveSound);
    ShowTrapGuide(cursor - 1);
    // A move uses up the frame, so a decide press in the same frame cannot raise the trap just
    // moved to.
    return;
  }
  if (!KnightResultFired(kDecideKey, false)) return;
  // A reference into the save record: the raise takes effect at once and there is no way to take
  // it back in this window.
  int32_t& level = record_->trapLevels[cursor - 1];
  if (level < knightresult::kTopTrapLevel) {
    // A negative level from the save counts as 0, so -3 becomes 1.
    level = std::max(level, 0) + 1;
    --techniqueLeft;
    ShowPointsLeft();
    PlaySE(kKnightResultDecideSound);
    if (techniqueLeft <= 0) cursor = -1;
  } else {
    // A trap at the top level refuses the point and techniqueLeft stays as it was.
    PlaySE(kKnightResultRefuseSound);
  }
}

// The node's work number picks the line: 1 the clear time, 2 the rank, 3 the experience. Closing
// blanks these same three.
int CKnightResult::ResultFontNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CKnightResult* scene = KnightResultOf(owner);
  if (scene == nullptr || node == nullptr) return 0;
  const int32_t work = KnightResultWork(node);
  if (message == kUIMessageClose) {
    if (work >= 1 && work <= 3) KnightResultSetFont(node, nullptr, {});
    return 0;
  }
  // Bound after the design opened, so the texts are written on every frame too.
  if (message != kUIMessageOpen && message != kUIMessageRunning) return 0;
  const SplitTimeRecord time = SplitTime(static_cast<int32_t>(scene->award.clearTimeMs));
  // Each part is formatted to two digits here because the data text receives them as finished
  // strings.
  char minutes[8], seconds[8], hundredths[8];
  std::snprintf(minutes, sizeof minutes, "%02d", time.minutes);
  std::snprintf(seconds, sizeof seconds, "%02d", time.seconds);
  std::snprintf(hundredths, sizeof hundredths, "%02d", time.hundredths);
  switch (work) {
    case 1:
      KnightResultSetFont(node, "RSLT_TimeInfo", {minutes, seconds, hundredths});
      break;
    case 2:
      KnightResultSetFont(node, "RSLT_RankInfo", {FindSettingText(RankKey(scene->award.rank))});
      break;
    case 3:
      KnightResultSetFont(node, "RSLT_ExpInfo", {scene->award.experience});
      break;
    default:
      break;
  }
  return 0;
}

// Only the first decide press counts, since next is no longer 0 afterwards. Without a gained level
// the scene goes directly to the fade.
int CKnightResult::ResultNextNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI*) {
  CKnightResult* scene = KnightResultOf(owner);
  if (scene == nullptr || message != kUIMessageRunning || scene->next != 0) return 0;
  if (!KnightResultFired(kDecideKey, false)) return 0;
  PlaySE(kKnightResultDecideSound);
  scene->next = scene->award.levels > 0 ? kOpenLevelup : kStartFadeOut;
  return 0;
}

// Works like ResultFontNode, with work numbers 0 to 3 for level, brave, technique and guts.
int CKnightResult::LevelupFontNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CKnightResult* scene = KnightResultOf(owner);
  if (scene == nullptr || node == nullptr) return 0;
  const int32_t work = KnightResultWork(node);
  if (message == kUIMessageClose) {
    if (work >= 0 && work <= 3) KnightResultSetFont(node, nullptr, {});
    return 0;
  }
  if (message != kUIMessageOpen && message != kUIMessageRunning) return 0;
  const knightresult::KnightAward& award = scene->award;
  switch (work) {
    case 0:
      KnightResultSetFont(node, "RSLT_Lv_Lv", {award.levels});
      break;
    case 1:
      KnightResultSetFont(node, "RSLT_Lv_Brave", {});
      break;
    case 2:
      // A gain of 0 passes a null key, so the line is blank rather than showing a zero. The guts
      // line does the same.
      KnightResultSetFont(node, award.techniquePoints > 0 ? "RSLT_Lv_Tech" : nullptr, {award.techniquePoints});
      break;
    case 3:
      KnightResultSetFont(node, award.guts > 0 ? "RSLT_Lv_Guts" : nullptr, {award.guts});
      break;
    default:
      break;
  }
  return 0;
}

int CKnightResult::LevelupNextNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI*) {
  CKnightResult* scene = KnightResultOf(owner);
  if (scene == nullptr || message != kUIMessageRunning || scene->next != 0) return 0;
  if (!KnightResultFired(kDecideKey, false)) return 0;
  PlaySE(kKnightResultDecideSound);
  // The trap window opens only when there are points to spend in it.
  scene->next = scene->award.techniquePoints > 0 ? kOpenTrap : kStartFadeOut;
  return 0;
}

// Reads the level from the record on every running frame, so a point spent in HandleTrapCustom
// shows up without any notice to the node.
int CKnightResult::TrapFontNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CKnightResult* scene = KnightResultOf(owner);
  if (scene == nullptr || node == nullptr || message != kUIMessageRunning || scene->record_ == nullptr) return 0;
  const int32_t trap = KnightResultWork(node);
  if (trap < 0 || trap >= kTrapEntries) return 0;
  auto* font = dynamic_cast<CUIFont*>(node);
  if (font == nullptr) return 0;
  char text[kKnightResultLineSize];
  FormatDataText(text, sizeof text, "%s%d", {GetTextById(kKnightResultLevelText), scene->record_->trapLevels[trap]});
  font->SetText(text);
  return 0;
}

int CKnightResult::TrapIconNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CKnightResult* scene = KnightResultOf(owner);
  auto* picture = dynamic_cast<CUITex*>(node);
  // Bound after the design opened: the picture is set on the first frame it runs.
  if (scene == nullptr || picture == nullptr || scene->root_ == nullptr) return 0;
  if (message != kUIMessageOpen && message != kUIMessageRunning) return 0;
  const int32_t tool = KnightResultWork(node);
  // The work number is an index into makableTools, so it is held against both the filled count and
  // the array size.
  if (tool < 0 || tool >= scene->root_->makableToolCount || tool >= CKnightZemra::kTools) return 0;
  const UnitRecord* unit = scene->root_->makableTools[tool];
  if (unit == nullptr || unit->texture == UnitRecord::kNoTexture) return 0;
  // Sets the picture only when the texture differs, not on every frame. The source is a square
  // cell of the unit's sheet; the destination keeps the place given by the design.
  if (picture->TextureId() != unit->texture) {
    const auto cell = static_cast<float>(unit->cellSize);
    picture->SetPicture(unit->texture,
                        {static_cast<float>(unit->sheetU), static_cast<float>(unit->sheetV), cell, cell},
                        picture->Dest());
  }
  if (CDrawTex* drawable = picture->Drawable()) drawable->packet.kind = DrawPacket::kScreenSpriteCopy;
  KnightResultTint(node, kKnightResultIdleHigh);
  return 0;
}

int CKnightResult::TrapIconBaseNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CKnightResult* scene = KnightResultOf(owner);
  if (scene == nullptr || node == nullptr || message != kUIMessageRunning) return 0;
  const int32_t work = KnightResultWork(node);
  // Work numbers 0 to 4 are the first parts of the five entries and 7 to 11 the second parts. 5
  // and 6 belong to no entry and drop out at the second range test.
  if (work < 0 || work >= kKnightResultHighlightSplit + kTrapEntries) return 0;
  const bool high = work >= kKnightResultHighlightSplit;
  const int32_t entry = high ? work - kKnightResultHighlightSplit : work;
  if (entry >= kTrapEntries) return 0;
  // For example, work 9 is the second part of entry 2 and lights up when the cursor is 3.
  const bool selected = scene->cursor == entry + 1;
  KnightResultTint(node, selected ? (high ? kKnightResultCursorHigh : kKnightResultCursorLow)
                                  : (high ? kKnightResultIdleHigh : kKnightResultIdleLow));
  return 0;
}

int CKnightResult::TrapOkNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CKnightResult* scene = KnightResultOf(owner);
  if (scene == nullptr || message != kUIMessageRunning) return 0;
  // Active once every point is spent, or when no trap can take one any more.
  const bool active = scene->cursor == -1 || scene->record_ == nullptr || !knightresult::CanLearnTechnique(*scene->record_);
  KnightResultTint(node, active ? kKnightResultOkActive : kKnightResultOkIdle);
  // Stores the step only; HandleTrap sees it in Update and moves to kCloseTrap, which then starts
  // the fade.
  if (active && scene->next == 0 && KnightResultFired(kDecideKey, false)) {
    PlaySE(kKnightResultDecideSound);
    scene->next = kStartFadeOut;
  }
  return 0;
}
