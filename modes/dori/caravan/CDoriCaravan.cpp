// The caravan scene: the stage's caravan town set up as a town, the arrival phases over it, the leave entry and the way on.
#include "modes/dori/caravan/CDoriCaravan.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriKeys.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "modes/dori/root/TimeColor.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/LoadingScreen.h"
#include "runtime/ui/system/OperateExpl.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"

namespace {

using dori::kBlack;
constexpr int kOverlayDrawLayer = 2;
constexpr float kOverlayDepth = 4000.0f;
constexpr float kCaravanTextDepth = 4100.0f;
// The classic look's tall sheet stands lower on the street; picture 73 sits apart from its row.
constexpr int32_t kTallSheet = 40;
constexpr int32_t kOffsetPicture = 73;

using dori::Pressed;

// A fade of n frames authored at 60 per second lasts fps x n / 60 frames
// here; the fade layer adds one frame before it scales, so it is given one less.
void StartFade(int type, int frames) {
  CPostSeq::SetFade(kBlack, type, CPostSeq::Current(), frames - 1);
}

}  // namespace

// Starts with the street scrolled off at -500; the arrival brings it to 0. The hero may not exist
// yet, so the scene id is set only when there is one.
CDoriCaravan::CDoriCaravan() {
  scroll_ = kStartScroll;
  if (CCharDori* hero = Hero()) hero->sceneId = kSceneId;
}

// The equipment is loaded again only when the high word of Init's request asked for it, and only
// once this scene object goes away, not at Exit.
CDoriCaravan::~CDoriCaravan() {
  epilogue.Release();
  if (restoreEquipment != 0 && root_ != nullptr) root_->LoadEquipment();
}

// Fills the root's first town slot, which Init has released beforehand. A false return makes Init
// treat the stage as having no caravan at all.
bool CDoriCaravan::LoadStreet(const char* townName) {
  CCscvTable* town = root_->TownTable(0);
  if (!town->LoadChecked(townName, tagCscvTownTable::kRecordSize, tagCscvTownTable::kStructTag)) {
    compat::LogLine("caravan: the town table \"%s\" is missing", townName);
    return false;
  }
  const uint32_t rows = town->GetNum();
  for (uint32_t i = 0; i < rows; ++i) {
    auto* row = reinterpret_cast<tagCscvTownTable*>(town->GetData(i));
    row->savedKind = row->kind;
  }
  root_->PreloadTowns(town);
  // Too many rows are only logged and the load still succeeds. The landing arrays hold kMaxObjects
  // entries, so objectCount_ must never exceed that.
  if (rows > static_cast<uint32_t>(kMaxObjects)) {
    compat::LogLine("caravan: the town \"%s\" has %u rows; the street keeps %d objects", townName, rows, kMaxObjects);
  }
  return true;
}

// A negative choice, or an id the stage list lacks, leaves nextStageFilled at 0, which later sends
// the player to the world map. The record is copied by value because Exit reloads the tables
// before it starts the stage from it.
void CDoriCaravan::ChooseNextStage() {
  nextStageFilled = 0;
  // The result chose the next stage while the stage's flags were still its own.
  const int32_t next = root_->nextStageChosen;
  if (next < 0) return;
  const CCscvTable* list = &root_->StageTable();
  const uint32_t count = MapSettingCount(list);
  for (uint32_t i = 0; i < count; ++i) {
    const tagCscvMapSetting* record = MapSettingAt(list, i);
    if (record->id != next) continue;
    nextStageRecord = *record;
    nextStageFilled = 1;
    return;
  }
  compat::LogLine("caravan: the stage list lacks stage %d; the caravan leads to the world map", static_cast<int>(next));
}

// Needs the objects CDoriTown::Init has set up, so it runs after it. In the classic look both
// shifts can hit one object: a picture 73 on sheet 40 moves by 64 - 12 = 52.
void CDoriCaravan::PrepareObjects() {
  wagon = -1;
  const bool classic = DataClassicLook();
  for (int i = 0; i < objectCount_; ++i) {
    TownObject& object = objects_[i];
    if (object.row->kind == kWagonRow) {
      object.shown = 1;
      // Only the first wagon gives the index and the depth the goods are thrown from; further
      // wagons are simply shown from the start.
      if (wagon < 0) wagon = i;
    } else {
      object.shown = 0;
      if (!classic) {
        if (object.row->picture == kOffsetPicture) object.y += 12.0f;
      } else {
        if ((object.textureId & 0x3FFF) == kTallSheet) object.y += 64.0f;
        if (object.row->picture == kOffsetPicture) object.y -= 12.0f;
      }
    }
    // Taken after the shifts, so the throw and FinishEpilogue both bring an object back to its
    // corrected place.
    landingY_[i] = object.y;
    landingX_[i] = object.x;
  }
  markersShown_ = 0;
}

// The request packs two values: a zero low word skips the arrival, a nonzero high word asks for
// the equipment to be restored. 0x00010000 therefore opens the town directly and restores the
// equipment later.
int CDoriCaravan::Init(int requestInt, const char* /*requestText*/) {
  if (root_ == nullptr) return 0;
  root_->PrepareWindows();
  root_->State().control = 0;
  for (int i = 0; i < CDoriZemra::kTownSlots; ++i) root_->TownTable(i)->Release();
  stageNumber = root_->CurrentStage();
  ChooseNextStage();

  // One byte longer than the field and zeroed, so a name that fills the field still ends.
  char townName[sizeof root_->stageRecord.caravanTown + 1] = {};
  std::memcpy(townName, root_->stageRecord.caravanTown, sizeof root_->stageRecord.caravanTown);
  // A stage without a caravan town (or whose town is missing) goes on at once,
  // to the world map: an empty destination.
  if (townName[0] == '\0' || !LoadStreet(townName) || CDoriTown::Init(-1, "") != 0) {
    // Set before LeaveTown, which then starts no fade. Update sees the flag and calls GoNextStage
    // on the next frame it runs.
    noCaravan = 1;
    LeaveTown("", "");
    return 0;
  }
  epilogue.LoadChecked(tagEpilogueMess::kFileName, tagEpilogueMess::kRecordSize, tagEpilogueMess::kStructTag);
  root_->ClearMessageWindow();
  bandShown_ = 0;
  PrepareObjects();

  phase = kArrive;
  if ((requestInt & 0xFFFF) == 0) {
    StartFade(CPostSeq::kFadeIn, kQuickFadeFrames);
    // Sets the phase to kTown, so the arrival values below are left alone.
    FinishEpilogue();
  } else {
    StartFade(CPostSeq::kFadeIn, kArriveFadeFrames);
  }
  if ((static_cast<uint32_t>(requestInt) >> 16) != 0) restoreEquipment = 1;
  PlayBGM(kMusic);

  textY = kScreenHeight;
  if (phase != kTown) {
    counter = 0;
    limit = kArriveFrames;
    // From -500 this is about 1.67 a frame. PhaseArrive adds it 299 times, reaching about -1.67,
    // and then sets exactly 0.
    scrollSpeed = -scroll_ / static_cast<float>(kArriveFrames);
    overlayAlpha = 255;
  }
  SelectEpilogue();
  guide_ = std::make_unique<OperateExpl>(kGuideKind, kGuideDepth);
  leaving = 0;
  return 0;
}

// The first row that fits ends the search, even if all its lines are empty. Skipped lines leave no
// gap, since slots are numbered by lineCount rather than by the line's place in the row.
void CDoriCaravan::SelectEpilogue() {
  lineCount = 0;
  std::memset(lines, 0, sizeof lines);
  if (epilogue.GetRecordSize() != tagEpilogueMess::kRecordSize) return;
  const uint32_t rows = epilogue.GetNum();
  for (uint32_t i = 0; i < rows; ++i) {
    const auto* row = reinterpret_cast<const tagEpilogueMess*>(epilogue.GetData(i));
    if (row->stage != stageNumber) continue;
    if (row->flag != tagEpilogueMess::kAlways && !EventFlagOn(row->flag)) continue;
    for (const auto& line : row->lines) {
      // A line filling its field has no end of its own; it is cut at the field.
      const size_t length = strnlen(line, sizeof line);
      if (length == 0) continue;
      // The memset above supplies the terminator: a line filling all 72 bytes is copied as 71.
      std::memcpy(lines[lineCount], line, length < sizeof line ? length : sizeof line - 1);
      SetTextSlot(0, lines[lineCount], lineCount, 0, 0.0f, 0);
      ++lineCount;
    }
    return;
  }
}

int CDoriCaravan::Update() {
  if (root_ == nullptr) return 0;
  if (noCaravan != 0) {
    // No town was set up: the way on is chosen at once.
    if (leaveResult == kStaying) GoNextStage();
    return 0;
  }
  return CDoriTown::Update();
}

bool CDoriCaravan::UpdateMain() {
  switch (phase) {
    case kArrive: PhaseArrive(); break;
    case kUnload: PhaseUnload(); break;
    case kSkip: PhaseSkip(); break;
    default: PhaseTown(); break;
  }
  // Tested after the step, so the key takes effect on the next frame. A frame that has just run
  // PhaseSkip is already in kTown and cannot be sent back.
  if (phase != kTown && Pressed(kSkipKey)) phase = kSkip;
  return false;
}

void CDoriCaravan::SetWagonCell(TownObject& object, int32_t cellsOn) {
  object.cell = PictureCell(object.row->picture + cellsOn, kWagonRow);
}

bool CDoriCaravan::PhaseArrive() {
  root_->State().hud = 0;
  panelShown_ = 0;
  ++counter;
  if (counter < limit) {
    // The height that centres the text block, plus 16. With four lines it is (720 - 256) / 2 + 16
    // = 248, so the text rises (720 - 248) / 300, about 1.57 a frame.
    const float target = (kScreenHeight - static_cast<float>(lineCount) * kLineHeight) * 0.5f + 16.0f;
    textY -= (kScreenHeight - target) / static_cast<float>(kArriveFrames);
    scroll_ += scrollSpeed;
    for (int i = 0; i < objectCount_; ++i) {
      // The wheels change cell every 15 frames: counter 1 to 14 gives cell 1, 15 to 29 gives cell
      // 2, and 30 starts again.
      if (objects_[i].row->kind == kWagonRow && objects_[i].shown != 0) SetWagonCell(objects_[i], (counter % 30) / 15 + 1);
    }
  } else {
    scroll_ = 0.0f;
    for (int i = 0; i < objectCount_; ++i) {
      if (objects_[i].row->kind == kWagonRow) SetWagonCell(objects_[i], 0);
    }
  }
  // The decide key counts only once the wagon has stopped; before that, only the skip key cuts the
  // arrival short. The counter is reused for the unloading.
  if (counter >= limit && Pressed(kDecideKey)) {
    PlayDecideSE();
    phase = kUnload;
    counter = 0;
    limit = kUnloadFrames;
    unloadIndex = 0;
  }
  return false;
}

// Throws one hidden object each time the counter reaches the limit of 30, then restarts the count.
// When none is left the counter is not reset, passes 30 in the same frame and ends the phase.
bool CDoriCaravan::PhaseUnload() {
  if (counter >= limit) {
    for (; unloadIndex < objectCount_; ++unloadIndex) {
      TownObject& object = objects_[unloadIndex];
      if (object.shown != 0 || unloadIndex == wagon) continue;
      object.shown = 1;
      // Lifts the object off its landing height; without this the equality test below would take
      // it for one already at rest and it would never fly.
      object.y -= 2.6666667f;
      object.z = WagonZ() - 10.0f;
      object.velocityX = 0.0f;
      object.velocityY = -kLaunchSpeed;
      ++unloadIndex;
      counter = 0;
      break;
    }
  }
  const float gravity = GetBounceWallOffset() / 1.5f;
  for (int i = 0; i < objectCount_; ++i) {
    TownObject& object = objects_[i];
    if (object.shown == 0 || i == wagon || object.y == landingY_[i]) continue;
    if (object.velocityY > 0.0f) object.z = WagonZ() + 10.0f;
    object.velocityY += gravity;
    // Checks the coming step rather than the current height, so a fast fall cannot overshoot.
    // Assigning the exact landing value is what lets the equality test above stop the object.
    if (object.velocityY > 0.0f && object.y + object.velocityY >= landingY_[i]) {
      object.y = landingY_[i];
      object.velocityX = object.velocityY = 0.0f;
    }
    // Objects drift back to where the town stood them, a sixtieth of the way each frame.
    object.velocityX = (landingX_[i] - object.x) / kDriftFrames;
    object.x += object.velocityX;
    object.y += object.velocityY;
    object.z += object.velocityZ;
  }
  // Integer division: with a limit of 30 the step is -255 / 120 = -2, so full darkness takes 128
  // frames to clear. If unloading ends sooner, the overlay vanishes with the phase.
  const int step = limit > 0 ? -255 / (limit * 4) : -255;
  overlayAlpha = overlayAlpha + step < 0 ? 0 : overlayAlpha + step;
  ++counter;
  if (counter > limit) phase = kSkip;
  return false;
}

bool CDoriCaravan::PhaseSkip() {
  FinishEpilogue();
  return true;
}

// Reached from Init for a direct entry and from PhaseSkip for both a finished and a skipped show.
// It must therefore settle objects from any point of a throw, and it needs the landing places
// PrepareObjects stored.
void CDoriCaravan::FinishEpilogue() {
  for (int slot = 0; slot < lineCount; ++slot) SetTextSlot(0, "", slot, 0, 0.0f, 0);
  for (int i = 0; i < objectCount_; ++i) {
    TownObject& object = objects_[i];
    object.shown = 1;
    if (object.row->kind == kWagonRow) SetWagonCell(object, 0);
    object.velocityX = object.velocityY = object.velocityZ = 0.0f;
    object.x = landingX_[i];
    object.y = landingY_[i];
    if (i != wagon) object.z = WagonZ() + 10.0f;
  }
  scroll_ = 0.0f;
  bandShown_ = 0;
  markersShown_ = 1;
  panelShown_ = 1;
  root_->State().control = 1;
  root_->State().hud = 1;
  root_->SetQuestFlags(CDoriZemra::kPauseAllowed, true);
  counter = 0;
  phase = kTown;
}

bool CDoriCaravan::PhaseTown() {
  if (leaving == 0) {
    UpdateTouch();
    UpdateDoriWalk();
    return false;
  }
  // Waits for the fade-out LeaveTown started, then asks for the next scene once.
  if (leaveResult == kStaying && !CPostSeq::FadeRunning()) GoNextStage();
  return false;
}

// A null argument becomes an empty destination, which leads to the world map; a longer one is cut
// to 255 characters.
bool CDoriCaravan::LeaveTown(const char* /*label*/, const char* argument) {
  std::snprintf(destination, sizeof destination, "%s", argument != nullptr ? argument : "");
  if (noCaravan == 0) StartFade(CPostSeq::kFadeOut, kLeaveFadeFrames);
  leaving = 1;
  return false;
}

// Only requests the scene and records the choice in leaveResult; Exit reads it and starts the
// stage itself.
void CDoriCaravan::GoNextStage() {
  scenes::EmptyLayer(3);
  scenes::EmptyLayer(4);
  // Only a stage the stage list holds is started; without one the world map chooses.
  if (std::strcmp(destination, kNextStageDestination) == 0 && nextStageFilled != 0) {
    leaveResult = kNextStage;
    scenes::RequestScene(2, kDoriFieldSceneId, 1, "");
  } else {
    leaveResult = kStageSelect;
    scenes::RequestScene(2, CDoriZemra::kWorldMapSceneId, 1, CDoriZemra::kWorldMapControl);
  }
}

int CDoriCaravan::PostUpdate() {
  if (CCharDori* hero = Hero()) {
    hero->SetColor(GetTimeColor(CGameTimer::Round10(root_->QuestTimer().shownRemaining), kTimeColorPale));
  }
  return 0;
}

void CDoriCaravan::DrawOverlay(int32_t alpha) const {
  // Keeps the colour's lower 24 bits and replaces its alpha: 255 gives 0xFF010101.
  const uint32_t colour = (kOverlayColour & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha & 0xFF) << 24);
  DrawRect(kOverlayDrawLayer, 0.0f, 0.0f, CPostSeq::kScreenWidth, CPostSeq::kScreenHeight, kOverlayDepth, 0, colour);
}

void CDoriCaravan::DrawLines(uint32_t colour) const {
  const float x = LookFlag() ? 64.0f : 86.4f;
  for (int i = 0; i < lineCount; ++i) {
    DrawTextSlot(i, x, textY + kLineHeight * static_cast<float>(i), kCaravanTextDepth, 1.0f, colour);
  }
}

int CDoriCaravan::Draw() {
  if (root_ == nullptr || noCaravan != 0) return 0;
  CDoriTown::Draw();
  // Chosen again each shown frame: a flag set meanwhile picks its row, and the lines own their slots again.
  if (phase == kArrive || phase == kUnload) SelectEpilogue();
  if (phase == kArrive) {
    DrawOverlay(overlayAlpha);
    DrawLines(0xFFFFFFFFu);
    // The guide appears exactly when PhaseArrive begins to accept the decide key.
    if (counter >= limit && guide_ != nullptr) guide_->Activate();
  } else if (phase == kUnload) {
    // Unloading shows the overlay at half strength, so 255 becomes 128 and the street is visible
    // behind it.
    const auto alpha = static_cast<int32_t>(std::lround(overlayAlpha * 0.5));
    DrawOverlay(alpha);
    DrawLines(LookFlag() ? 0xFFFFFFFFu : (static_cast<uint32_t>(alpha & 0xFF) << 24) | 0x00FFFFFFu);
  }
  if (phase != kTown) LoadingScreen::DrawLabel(nullptr, 1216.0f, 636.0f, kCaravanTextDepth, 1);
  return 0;
}

int CDoriCaravan::Exit() {
  if (root_ == nullptr) return 0;
  ReleaseDrawTex(kOverlayOwner);
  const int result = CDoriTown::Exit();
  root_->QuestTimer().running = 0;
  // The cleared stage's script, pictures and tables go first: the next stage
  // starts last, so what it loads (its script with its clear label among it)
  // stays for its play.
  root_->stageScript.Clear();
  CDoriZemra::ReleaseDoriTextures();
  root_->ReloadTables();
  if (CPostSeq* fade = CPostSeq::Current()) CPostSeq::SetFade(0, CPostSeq::kFadeNone, fade, 0);
  guide_.reset();
  // Uses the copy made in Init, as the stage list has just been reloaded. Leaving for the world
  // map starts no stage.
  if (leaveResult == kNextStage && nextStageFilled != 0) root_->StartStage(nextStageRecord, 1, 0);
  return result;
}
