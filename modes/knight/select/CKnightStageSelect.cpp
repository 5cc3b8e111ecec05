// The knight world map's life: set-up from the root's stage and the save, the state machine, the dash between stages, the sage following and the stage's texts.
#include "modes/knight/select/CKnightStageSelect.h"

#include <cmath>
#include <cstdio>

#include "compat/win32/Random.h"
#include "modes/dori/root/FieldTokens.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/root/KnightRecords.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/save/KnightSaveRecord.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CGeneralSystemMenu.h"

namespace {

// The camera's x for each stage index: it moves every second stage.
constexpr float kSelectCameraX[CKnightStageSelect::kStagesPerContinent] = {0.0f, 0.0f, 120.0f, 120.0f, 240.0f, 240.0f};
// The map picture of each continent.
constexpr int kSelectPicture[CKnightStageSelect::kContinents] = {0, 0, 1, 1, 2};
// A higher rank number is a better result, so the keys run from fifth at 0 to first at 4.
constexpr const char* kSelectRankKeys[CKnightStageSelect::kBestRank + 1] = {"Knight_c5th", "Knight_c4th", "Knight_c3rd",
                                                                           "Knight_c2nd", "Knight_c1st"};
constexpr int kSelectMarkerTexture = 27;
constexpr int kSelectLandTexture = 28;
constexpr int kSelectKnightTexture = 18;
constexpr int kSelectSageTexture = 20;
constexpr int kSelectDrawGroup = 0;
constexpr int kSelectDashSound = 24;
constexpr int kSelectMenuSound = 4;
constexpr int kSelectDashFrames = 10;
constexpr float kSelectDashSpeed = 12.0f;
constexpr int kSelectCameraFrames = 20;
constexpr int kSelectFadeInFrames = 30;
constexpr int kSelectWalkSoundPeriod = 16;
// The square of 32 units, compared with a squared distance so that a standing sage needs no square
// root.
constexpr float kSelectFollowRange2 = 1024.0f;
constexpr float kSelectFollowShare = 1.0f / 15.0f;
constexpr int kSelectIdleMotions = 3;

// The first frame of a key, or a held one on the menus' repeat.
bool SelectRepeated(int key) { return CWin32Input::Instance().GetButton(key, false, true) < kKeyReleased; }
bool SelectPressed(int key) { return CWin32Input::Instance().GetKeyState(key) == kKeyPressed; }

// Scales 31 frames at 60 per second to the running frame rate, rounding down: 30 frames per second
// gives 15.
int SelectFadeFrames() { return GetFrameRate() * 31 / 60; }

CDrawTex* SelectDrawable(int texture, float scale) {
  // The root's owner id puts the drawable among those the root releases for the whole mode. The
  // result can be null, and the callers here test for it before use.
  CDrawTex* drawable = CreateDrawTexEx(kSelectDrawGroup, CKnightZemra::kOwnerId, texture);
  if (drawable != nullptr) {
    drawable->packet.scaleX = scale;
    drawable->packet.scaleY = scale;
    drawable->packet.SetColour(0xFFFFFFFFu);
  }
  return drawable;
}

void SelectPicture(CDrawTex* drawable, int texture, float u, float v, float width, float height, float depth) {
  if (drawable == nullptr) return;
  drawable->packet.textureId = texture;
  // The source cell is 128 by 64 for each picture, and the destination size does the stretching.
  // The sky's 256 by 96 therefore doubles the width but adds only half to the height.
  drawable->SetSrcRect(u, v, 128.0f, 64.0f);
  drawable->SetDestRect(0.0f, 0.0f, width, height);
  drawable->packet.depth = depth;
}

}  // namespace

// The root is looked up once and kept. It may be null, so the methods that use it test for that
// first.
CKnightStageSelect::CKnightStageSelect() : root_(CKnightZemra::Running()), pool_(2) {}

CKnightStageSelect::~CKnightStageSelect() {
  // The pool's animations were given the knight and sage sprites, so the pool is released before
  // those sprites are deleted.
  pool_.Release();
  for (CDrawTex*& marker : markers_) DeleteDrawTex(marker);
  DeleteDrawTex(sky_);
  DeleteDrawTex(land_);
  DeleteDrawTex(foreground_);
  DeleteDrawTex(knight_);
  DeleteDrawTex(sage_);
}

// A number outside the range becomes stage 0 and not the nearest end, so one past the last stage
// also opens the first.
int CKnightStageSelect::ClampStage(int n) { return n >= 0 && n < kStages ? n : 0; }

const char* CKnightStageSelect::RankKey(int rank) {
  return rank >= 0 && rank <= kBestRank ? kSelectRankKeys[rank] : nullptr;
}

const KNIGHT_MAPSETTING* CKnightStageSelect::Row(int n) const {
  return root_ != nullptr && n >= 0 && n < kStages ? root_->StageRow(n) : nullptr;
}

const KnightStageEntry* CKnightStageSelect::Entry(int n) const {
  if (root_ == nullptr || root_->progress == nullptr || n < 0 || n >= kStages) return nullptr;
  return &root_->progress->stages[n];
}

bool CKnightStageSelect::StageOpen(int n) const {
  const KnightStageEntry* entry = Entry(n);
  // Both the table row and the save entry must exist. A stage unlocked in the save but absent from
  // the table counts as closed, so it can't be walked to.
  return Row(n) != nullptr && entry != nullptr && entry->state != KnightStageEntry::kLocked;
}

uint32_t CKnightStageSelect::MarkerColour(int i) const {
  return StageOpen(continent_ * kStagesPerContinent + i) ? 0xFFFFFFFFu : kLockedColour;
}

int CKnightStageSelect::Init(int request, const char*) {
  // The stage row's number is outside input as much as the request's.
  const int n = ClampStage(root_ != nullptr && root_->currentStage != nullptr ? root_->currentStage->stage : request);
  // The continent and the index on it have to be known first, since the row, the walkers, the
  // camera, the markers and the pictures all derive from them. With six stages to a continent,
  // stage 13 is index 1 on continent 2.
  continent_ = n / kStagesPerContinent;
  stageIndex_ = n % kStagesPerContinent;
  selected_ = Row(n);
  DrawRank();
  SetupWalkers();
  camera_.Reset();
  camera_.SetPos(kSelectCameraX[stageIndex_], 0.0f);
  for (CDrawTex*& marker : markers_) marker = SelectDrawable(kSelectMarkerTexture, 2.0f);
  SetMarkers();
  sky_ = SelectDrawable(kSelectMarkerTexture, 1.0f);
  land_ = SelectDrawable(kSelectLandTexture, 1.0f);
  foreground_ = SelectDrawable(kSelectLandTexture, 1.0f);
  SetMapPictures();
  state_ = kShowContinent;
  scenes::FadeFromBlack(SelectFadeFrames());
  PlayBGM(kMusic);
  return 0;
}

int CKnightStageSelect::Exit() {
  if (Global* global = Global::Existing()) global->StopBgm();
  return 0;
}

// Places the knight on the chosen stage with the sage a gap to his left, then gives both a sprite
// and an animation in one loop. The pointer arrays let the loop fill the members themselves. A
// missing sprite or an unloaded table skips just that walker's remaining steps.
void CKnightStageSelect::SetupWalkers() {
  const float x = static_cast<float>(stageIndex_) * kStageSpacing;
  knightNode_.Reset();
  knightNode_.SetPos(x, 0.0f);
  sageNode_.Reset();
  sageNode_.SetPos(x - kFollowerGap, 0.0f);
  CDrawTex** sprites[2] = {&knight_, &sage_};
  CAnimeSlot** slots[2] = {&knightAnim_, &sageAnim_};
  const int textures[2] = {kSelectKnightTexture, kSelectSageTexture};
  const int tables[2] = {CKnightZemra::kKnightAnimTable, CKnightZemra::kPriestAnimTable};
  const char* motions[2] = {"idle_tired_d", "lmu_d"};
  for (int w = 0; w < 2; ++w) {
    CDrawTex* sprite = SelectDrawable(textures[w], 2.0f);
    *sprites[w] = sprite;
    if (sprite == nullptr) continue;
    sprite->SetSrcRect(0.0f, 64.0f, 32.0f, 32.0f);
    sprite->SetDestRect(8.0f, 0.0f, 32.0f, 32.0f);
    const CCscvTable* table = root_ != nullptr ? root_->TableAt(tables[w]) : nullptr;
    if (table == nullptr || !table->IsLoaded()) continue;
    pool_.AddAndGet(table, sprite, motions[w], slots[w]);
    // The slot can still be null after the pool call, so it is tested here and again wherever a
    // motion is set later.
    if (*slots[w] != nullptr) (*slots[w])->SetAnime(motions[w]);
  }
  // The figure tables count in the sheets' own pixels, as in the battle.
  pool_.SetHighDefinition(true);
}

// Runs at Init and again after a change of continent, reusing the same drawables, so every value
// that depends on the continent is written anew here.
void CKnightStageSelect::SetMarkers() {
  for (int i = 0; i < kStagesPerContinent; ++i) {
    CDrawTex* marker = markers_[i];
    if (marker == nullptr) continue;
    // A stage the table lacks keeps an empty marker.
    const KNIGHT_MAPSETTING* row = Row(continent_ * kStagesPerContinent + i);
    // Without a row the rectangle is all zeros, which leaves the marker with no size.
    const int32_t* r = row != nullptr ? row->marker : nullptr;
    const float u = r != nullptr ? static_cast<float>(r[0]) : 0.0f;
    const float v = r != nullptr ? static_cast<float>(r[1]) : 0.0f;
    const float w = r != nullptr ? static_cast<float>(r[2]) : 0.0f;
    const float h = r != nullptr ? static_cast<float>(r[3]) : 0.0f;
    marker->SetSrcRect(u, v, w, h);
    marker->SetDestRect(0.0f, 0.0f, w, h);
    marker->packet.x = kStageSpacing * static_cast<float>(i);
    marker->packet.y = -14.0f;
    marker->packet.depth = 160.0f;
    marker->packet.SetColour(MarkerColour(i));
  }
}

void CKnightStageSelect::SetMapPictures() {
  // The sky is chosen through kSelectPicture, so continents can share one, while the land has a
  // cell for each continent. On continent 3 the sky is picture 1, at u 128 and v 128, and the land
  // is cell 3, at u 128 and v 64.
  const int a = kSelectPicture[continent_];
  const int c = continent_;
  SelectPicture(sky_, kSelectMarkerTexture, static_cast<float>((a % 2) * 128), static_cast<float>((a / 2) * 64 + 128),
                256.0f, 96.0f, 100.0f);
  SelectPicture(land_, kSelectLandTexture, static_cast<float>((c % 2) * 128), static_cast<float>((c / 2) * 64), 256.0f,
                128.0f, 110.0f);
  // The foreground is the same cell on every continent, in the row below the land cells, and is
  // drawn at double scale.
  SelectPicture(foreground_, kSelectLandTexture, 0.0f, 192.0f, 256.0f, 64.0f, 130.0f);
  if (foreground_ != nullptr) foreground_->packet.scaleX = foreground_->packet.scaleY = 2.0f;
}

void CKnightStageSelect::ShowContinentName() const {
  char key[24];
  // The keys count from 1, so continent 0 reads "continent01". A missing text empties the slot,
  // which keeps the previous continent's name from staying up.
  std::snprintf(key, sizeof key, "continent%02d", continent_ + 1);
  const Global* global = Global::Existing();
  const char* text = global != nullptr ? global->FindSettingRow(key) : nullptr;
  SetTextSlot(0, text != nullptr ? text : "", kContinentSlot, 0, 0.0f, 0);
}

void CKnightStageSelect::SetSlot(int which, const char* text) {
  // The text is first copied into the member buffer, cut to kTextSize. The slot is then given that
  // buffer, so it never gets a pointer to a caller's local line or to a token that is about to go
  // away. A null text counts as empty.
  std::snprintf(texts_[which], kTextSize, "%s", text != nullptr ? text : "");
  SetTextSlot(0, texts_[which], kTextSlots[which], 0, 0.0f, 0);
}

// Writes every stage text from selected_, so selected_ must be set before the call. Each path
// fills all the slots, if only with an empty text, so nothing of the stage shown before remains.
void CKnightStageSelect::DrawRank() {
  const KNIGHT_MAPSETTING* row = selected_;
  if (row == nullptr) {
    for (int which = 0; which < kStageTexts; ++which) SetSlot(which, "");
    return;
  }
  const FieldTokens name(row->name, "");
  SetSlot(kNameText, name.Count() > 0 ? name.Token(0) : "");
  // The description field ends before the marker rectangle whether or not it ends its text.
  const FieldTokens description(row->description, "\n");
  // A single line leaves the second slot empty, and lines after the second are not shown.
  const bool twoLines = description.Count() >= 2;
  SetSlot(kDescriptionText1, description.Count() > 0 ? description.Token(0) : "");
  SetSlot(kDescriptionText2, twoLines ? description.Token(1) : "");

  // The save entry is found by the row's own stage number, which Entry checks against the range,
  // and not by the place on the map.
  const KnightStageEntry* entry = Entry(row->stage);
  if (entry == nullptr || !entry->IsCleared()) {
    SetSlot(kTimeText, GetTextById(kNotClearedText));
    SetSlot(kRankText, "");
    return;
  }
  char line[kTextSize];
  // Split into minutes, seconds and hundredths, each rounded down: 83456 ms gives 1, 23 and 45.
  const uint32_t ms = entry->bestTimeMs;
  const char* timeLabel = GetTextById(kBestTimeText);
  std::snprintf(line, sizeof line, "%s\x81\x40\x81\x46\x81\x40%u\x81\x66%02u\x81\x66%02u", timeLabel != nullptr ? timeLabel : "",
                ms / 60000u, (ms / 1000u) % 60u, (ms / 10u) % 100u);
  SetSlot(kTimeText, line);
  // A rank outside 0..4 in the save names no rank.
  const char* key = RankKey(entry->bestRank);
  const Global* global = Global::Existing();
  const char* rank = key != nullptr && global != nullptr ? global->FindSettingRow(key) : nullptr;
  if (rank == nullptr) {
    SetSlot(kRankText, "");
    return;
  }
  const char* rankLabel = GetTextById(kBestRankText);
  std::snprintf(line, sizeof line, "%s\x81\x40\x81\x46\x81\x40%s", rankLabel != nullptr ? rankLabel : "", rank);
  SetSlot(kRankText, line);
}

int CKnightStageSelect::Update() {
  // The offset is applied before the state runs, so a camera step made in this call shows from the
  // next one.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(camera_.x, camera_.y);
  // One state runs per call. A change of continent goes from kMapInput through kGoNext,
  // kStartFadeOut, kWaitFadeOut, kSetupContinent, kStartFadeIn, kWaitFadeIn and kFadedIn back to
  // kShowContinent, which writes the name and returns to the input.
  switch (state_) {
    case kShowContinent:
      ShowContinentName();
      state_ = kMapInput;
      break;
    case kMapInput:
      // Zero means that the input asked for nothing. It has to be cleared on each pass, or the
      // choice of an earlier frame would be taken again.
      nextState_ = 0;
      HandleMapInput();
      if (nextState_ != 0) state_ = kGoNext;
      break;
    case kGoNext:
      state_ = nextState_;
      break;
    case kStartFadeIn:
      scenes::FadeFromBlack(kSelectFadeInFrames);
      state_ = kWaitFadeIn;
      break;
    case kWaitFadeIn:
    case kWaitFadeOut:
      // Both fades keep the walking sound going, once every 16 frames.
      if (frameCount % kSelectWalkSoundPeriod == 0) PlaySE(kSelectDashSound);
      // The two waits share this code, so the state being left tells which way to go: on to
      // kFadedIn, or to the continent's set-up while the screen is black.
      if (!CPostSeq::FadeRunning()) state_ = state_ == kWaitFadeIn ? kFadedIn : kSetupContinent;
      break;
    case kFadedIn:
      state_ = kShowContinent;
      break;
    case kStartFadeOut:
      scenes::FadeToBlack(SelectFadeFrames());
      state_ = kWaitFadeOut;
      break;
    case kSetupContinent:
      SetupContinent();
      state_ = kStartFadeIn;
      break;
    case kGoToTrapMake:
      GoToTrapMake();
      break;
    case kOpenMenu:
      PlaySE(kSelectMenuSound);
      systemMenu_ = std::make_unique<CGeneralSystemMenu>();
      systemMenu_->Open();
      state_ = kWaitMenu;
      break;
    case kWaitMenu:
      // The menu's Update is true while it stays open. Once it ends, the menu is destroyed and the
      // stage texts are written again before the map goes on.
      if (systemMenu_ != nullptr && systemMenu_->Update()) break;
      systemMenu_.reset();
      DrawRank();
      state_ = kMenuClosed;
      break;
    case kMenuClosed:
      state_ = kShowContinent;
      break;
    default:
      // The frames between the choice and trap making.
      if (state_ >= kChosen && state_ < kChosenLast) {
        // A choice jumps to the state before kChosenLast, then to kChosenLast, then to trap
        // making, one step per call. The numbers in between are passed over.
        state_ = state_ < kChosenLast - 1 ? kChosenLast - 1 : kChosenLast;
      } else if (state_ == kChosenLast) {
        state_ = kGoToTrapMake;
      }
      break;
  }
  return 0;
}

// The caller has checked that the neighbour exists and may be entered. stageIndex_ changes at
// once, while the knight still runs for ten frames, and HandleMapInput detects that change to move
// the camera and rewrite the texts.
void CKnightStageSelect::Dash(int direction) {
  knightNode_.MoveTo(knightNode_.x + kStageSpacing * static_cast<float>(direction), knightNode_.y, kSelectDashFrames);
  knightNode_.velocityX = kSelectDashSpeed * static_cast<float>(direction);
  if (knightAnim_ != nullptr) knightAnim_->SetAnime(direction < 0 ? "dash_l" : "dash_r");
  PlaySE(kSelectDashSound);
  stageIndex_ += direction;
}

void CKnightStageSelect::HandleMapInput() {
  // The menu key is tested before the walkers and the camera move, so it works in the middle of a
  // dash too, and the dash goes on from where it stood once the map input returns.
  if (SelectPressed(kMenuKey)) {
    nextState_ = kOpenMenu;
    return;
  }
  knightNode_.Update();
  sageNode_.Update();
  camera_.Update();
  // A stage the table lacks has nothing to make traps for.
  if (SelectPressed(kDecideKey) && !knightNode_.IsMoving() && selected_ != nullptr) {
    nextState_ = kChosen;
    return;
  }
  StepFollower();
  const int oldIndex = stageIndex_;
  const int oldContinent = continent_;
  // Directions are read only at a standstill, so a held key starts the next dash after the last
  // one has ended.
  if (Still()) {
    if (knightAnim_ != nullptr) knightAnim_->SetAnime("idle_d", true);
    const int n = StageNumber();
    // The next continent opens with its first stage. Going back has no such test: left or up just
    // needs a continent before this one.
    const bool nextContinentOpen = continent_ < kContinents - 1 && StageOpen((continent_ + 1) * kStagesPerContinent);
    if (SelectRepeated(logical_key::kLeft)) {
      if (stageIndex_ > 0) {
        Dash(-1);
      } else if (continent_ > 0) {
        --continent_;
      }
    } else if (SelectRepeated(logical_key::kRight)) {
      if (stageIndex_ < kStagesPerContinent - 1) {
        // Left goes to a stage further back without a test, but right needs the next stage to be
        // open, so the knight can't pass a locked one.
        if (StageOpen(n + 1)) Dash(1);
      } else if (nextContinentOpen) {
        ++continent_;
      }
    } else if (SelectPressed(logical_key::kUp)) {
      if (continent_ > 0) --continent_;
    } else if (SelectPressed(logical_key::kDown)) {
      if (nextContinentOpen) ++continent_;
    }
  }
  // This comes before the continent test below, which also alters stageIndex_. A change of
  // continent thus starts no camera move and no new texts here; SetupContinent does both once the
  // screen is black.
  if (stageIndex_ != oldIndex) {
    camera_.MoveTo(kSelectCameraX[stageIndex_], 0.0f, kSelectCameraFrames);
    selected_ = Row(StageNumber());
    DrawRank();
  }
  if (continent_ != oldContinent) {
    nextState_ = kStartFadeOut;
    // Going back lands on the last stage of the earlier continent, going on lands on the first of
    // the next. From the first stage of continent 2, stage 12, left leads to stage 11, index 5 on
    // continent 1.
    stageIndex_ = continent_ < oldContinent ? kStagesPerContinent - 1 : 0;
    return;
  }
  // Not reached on the early returns, so the figures' animations hold still on a frame that opens
  // the menu, chooses a stage or leaves the continent.
  pool_.Step();
}

// The sage stands while the knight is within 32 units; beyond that she closes a fifteenth of the
// gap per frame. At 60 units she moves 4 and 56 remain, so she slows as she nears him.
void CKnightStageSelect::StepFollower() {
  const float dx = knightNode_.x - sageNode_.x;
  const float dy = knightNode_.y - sageNode_.y;
  const float d2 = dx * dx + dy * dy;
  if (d2 > kSelectFollowRange2) {
    sageNode_.prevX = sageNode_.x;
    sageNode_.prevY = sageNode_.y;
    sageNode_.SetPos(sageNode_.x + dx * kSelectFollowShare, sageNode_.y + dy * kSelectFollowShare);
    // The division below can't meet a zero, because d2 is above 1024 in this branch.
    const float length = std::sqrt(d2);
    const float uy = dy / length;
    // Any vertical part wins over the horizontal one. On this map both walkers stay at y 0, so the
    // choice falls to dx: right when the knight is ahead, else left.
    const char* motion = uy < 0.0f ? "walk_u" : uy > 0.0f ? "walk_d" : dx > 0.0f ? "walk_r" : "walk_l";
    if (sageAnim_ != nullptr) sageAnim_->SetAnime(motion, true);
    // Starting the count at its limit makes the first standing frame exceed it, so an idle motion
    // replaces the walk at once.
    idle_ = kIdleReset;
    return;
  }
  if (++idle_ > kIdleReset) {
    char motion[16];
    // The remainder is 0 to 2, so the motion is one of "MapIdl01" to "MapIdl03". With the count
    // back at 0, the next pick comes after kIdleReset + 1 standing frames.
    std::snprintf(motion, sizeof motion, "MapIdl%02d", compat::rand() % kSelectIdleMotions + 1);
    if (sageAnim_ != nullptr) sageAnim_->SetAnime(motion);
    idle_ = 0;
  }
}

// Runs between the fades with continent_ and stageIndex_ already set by HandleMapInput. The camera
// and the walkers are placed directly and not moved there, so no one is seen sliding across the
// map when the picture returns.
void CKnightStageSelect::SetupContinent() {
  const float x = static_cast<float>(stageIndex_) * kStageSpacing;
  camera_.SetPos(kSelectCameraX[stageIndex_], 0.0f);
  knightNode_.SetPos(x, 0.0f);
  sageNode_.SetPos(x - kFollowerGap, 0.0f);
  ShowContinentName();
  SetMarkers();
  // Must come before DrawRank, which reads the row from selected_.
  selected_ = Row(StageNumber());
  DrawRank();
  SetMapPictures();
}

void CKnightStageSelect::GoToTrapMake() {
  // The root carries the choice to the next scene. Init reads currentStage back in preference to
  // its request, so a later visit to the map opens on this stage.
  if (root_ != nullptr) root_->currentStage = selected_;
  scenes::RequestSubScene(kTrapMakeSceneId, 0, "");
}
