// The caravan scene: its start over the stage's caravan town, the arrival phases, the leave entry and the way on.
#include "modes/dori/caravan/CDoriCaravan.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "modes/dori/root/TimeColor.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/LoadingScreen.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"

namespace {

constexpr uint32_t kFadeBlack = 0xFF000000u;
constexpr int kOverlayLayer = 2;
constexpr float kOverlayDepth = 4000.0f;
constexpr float kTextDepth = 4100.0f;
constexpr float kWagonPictureSlot = CDoriZemra::kTownWagonSlot;

CDoriZemra* FindRoot() { return dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find()); }

// Pressed this frame; the input reads every key as up while it is blocked or the console is open.
bool Pressed(int key) { return CWin32Input::Instance().GetKeyState(key) == kKeyPressed; }

// A fade of n frames authored at 60 per second lasts fps x n / 60 frames
// here; the fade layer adds one frame before it scales, so it is given one less.
void StartFade(int type, int frames) {
  CPostSeq::SetFade(kFadeBlack, type, CPostSeq::Current(), frames - 1);
}

bool EventFlagSet(int32_t flag) {
  const Global* global = Global::Existing();
  if (global == nullptr || global->eventFlags == nullptr) return false;
  // Flags outside the flag set are never set.
  if (flag < 0 || flag >= FlagSet::kFlags) return false;
  return global->eventFlags->Test(flag);
}

}  // namespace

CDoriCaravan::CDoriCaravan() { root = FindRoot(); }

CDoriCaravan::~CDoriCaravan() {
  epilogue.Release();
  if (restoreEquipment != 0 && root != nullptr) root->LoadEquipment();
}

const tagCscvTownTable* CDoriCaravan::Row(int32_t index) const {
  if (root == nullptr || index < 0) return nullptr;
  CCscvTable* town = root->TownTable(0);
  if (town == nullptr || town->GetRecordSize() != tagCscvTownTable::kRecordSize) return nullptr;
  return reinterpret_cast<const tagCscvTownTable*>(town->GetData(static_cast<uint32_t>(index)));
}

bool CDoriCaravan::SetUpStreet(const char* townName) {
  CCscvTable* town = root->TownTable(0);
  if (!town->LoadChecked(townName, tagCscvTownTable::kRecordSize, tagCscvTownTable::kStructTag)) {
    compat::LogLine("caravan: the town table \"%s\" is missing", townName);
    return false;
  }
  const uint32_t rows = town->GetNum();
  for (uint32_t i = 0; i < rows; ++i) {
    auto* row = reinterpret_cast<tagCscvTownTable*>(town->GetData(i));
    row->savedKind = row->kind;
  }
  root->PreloadTowns(town);

  objectCount = 0;
  wagon = -1;
  for (uint32_t i = 0; i < rows && objectCount < kMaxObjects; ++i) {
    const tagCscvTownTable* row = Row(static_cast<int32_t>(i));
    if (row->kind == 0) continue;  // setting rows stand nowhere
    StreetObject& object = objects[objectCount];
    object = StreetObject{};
    object.row = static_cast<int32_t>(i);
    object.kind = row->kind;
    object.picture = row->picture;
    object.x = static_cast<float>(row->x) / kLayoutScale;
    object.y = kStreetY;
    object.z = static_cast<float>(objectCount);
    if (row->kind == kWagonKind) {
      object.shown = 1;
      if (wagon < 0) wagon = objectCount;
    } else if (row->picture == 73) {
      object.y += 12.0f;
    }
    object.landingY = object.y;
    ++objectCount;
  }
  if (rows > static_cast<uint32_t>(kMaxObjects)) {
    compat::LogLine("caravan: the town \"%s\" has %u rows; the street keeps %d objects", townName, rows, kMaxObjects);
  }
  return true;
}

void CDoriCaravan::ChooseNextStage() {
  nextStageFilled = 0;
  const Global* global = Global::Existing();
  const int32_t next = root->NextStage(global != nullptr ? global->eventFlags : nullptr);
  if (next < 0) return;
  const CCscvTable* list = &root->StageTable();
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

int CDoriCaravan::Init(int requestInt, const char* /*requestText*/) {
  if (root == nullptr) return 0;
  root->PrepareWindows();
  root->State().control = 0;
  for (int i = 0; i < CDoriZemra::kTownSlots; ++i) root->TownTable(i)->Release();
  stageNumber = root->CurrentStage();
  ChooseNextStage();

  char townName[sizeof root->stageRecord.caravanTown + 1] = {};
  std::memcpy(townName, root->stageRecord.caravanTown, sizeof root->stageRecord.caravanTown);
  // A stage without a caravan town (or whose town is missing) goes on at once,
  // to the world map: an empty destination.
  if (townName[0] == '\0' || !SetUpStreet(townName)) {
    noCaravan = 1;
    LeaveTown("");
    return 0;
  }

  epilogue.LoadChecked(tagEpilogueMess::kFileName, tagEpilogueMess::kRecordSize, tagEpilogueMess::kStructTag);
  root->ClearMessageWindow();

  phase = kArrive;
  if ((requestInt & 0xFFFF) == 0) {
    StartFade(CPostSeq::kFadeIn, kQuickFadeFrames);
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
    scrollSpeed = -streetScroll / static_cast<float>(kArriveFrames);
    overlayAlpha = 255;
  }
  SelectEpilogue();
  leaving = 0;
  return 0;
}

void CDoriCaravan::SelectEpilogue() {
  lineCount = 0;
  std::memset(lines, 0, sizeof lines);
  if (epilogue.GetRecordSize() != tagEpilogueMess::kRecordSize) return;
  const uint32_t rows = epilogue.GetNum();
  for (uint32_t i = 0; i < rows; ++i) {
    const auto* row = reinterpret_cast<const tagEpilogueMess*>(epilogue.GetData(i));
    if (row->stage != stageNumber) continue;
    if (row->flag != tagEpilogueMess::kAlways && !EventFlagSet(row->flag)) continue;
    for (const auto& line : row->lines) {
      // A line filling its field has no end of its own; it is cut at the field.
      const size_t length = strnlen(line, sizeof line);
      if (length == 0) continue;
      std::memcpy(lines[lineCount], line, length < sizeof line ? length : sizeof line - 1);
      SetTextSlot(0, lines[lineCount], lineCount, 0, 0.0f, 0);
      ++lineCount;
    }
    return;
  }
}

int CDoriCaravan::Update() {
  if (root == nullptr) return 0;
  if (noCaravan != 0) {
    // No town was set up: the way on is chosen at once.
    if (leaveResult == kStaying) GoNextStage();
    return 0;
  }
  switch (phase) {
    case kArrive: PhaseArrive(); break;
    case kUnload: PhaseUnload(); break;
    case kSkip: PhaseSkip(); break;
    default: PhaseTown(); break;
  }
  if (phase != kTown && Pressed(kSkipKey)) phase = kSkip;
  return 0;
}

bool CDoriCaravan::PhaseArrive() {
  root->State().hud = 0;
  ++counter;
  if (counter < limit) {
    const float target = (kScreenHeight - static_cast<float>(lineCount) * kLineHeight) * 0.5f + 16.0f;
    textY -= (kScreenHeight - target) / static_cast<float>(kArriveFrames);
    streetScroll += scrollSpeed;
    for (int i = 0; i < objectCount; ++i) {
      if (objects[i].kind == kWagonKind && objects[i].shown != 0) objects[i].cell = (counter % 30) / 15 + 1;
    }
  } else {
    streetScroll = 0.0f;
    for (int i = 0; i < objectCount; ++i) objects[i].cell = 0;
  }
  if (counter >= limit && Pressed(kDecideKey)) {
    PlayDecideSE();
    phase = kUnload;
    counter = 0;
    limit = kUnloadFrames;
    unloadIndex = 0;
  }
  return false;
}

bool CDoriCaravan::PhaseUnload() {
  if (counter >= limit) {
    for (; unloadIndex < objectCount; ++unloadIndex) {
      StreetObject& object = objects[unloadIndex];
      if (object.shown != 0 || static_cast<int>(unloadIndex) == wagon) continue;
      object.shown = 1;
      object.y -= 2.6666667f;
      object.z = WagonZ() - 10.0f;
      object.vx = 0.0f;
      object.vy = -kLaunchSpeed;
      ++unloadIndex;
      counter = 0;
      break;
    }
  }
  const float gravity = GetBounceWallOffset() / 1.5f;
  for (int i = 0; i < objectCount; ++i) {
    StreetObject& object = objects[i];
    if (object.shown == 0 || i == wagon || object.y == object.landingY) continue;
    if (object.vy > 0.0f) object.z = WagonZ() + 10.0f;
    object.vy += gravity;
    if (object.vy > 0.0f && object.y + object.vy >= object.landingY) {
      object.y = object.landingY;
      object.vx = object.vy = 0.0f;
    }
    const tagCscvTownTable* row = Row(object.row);
    const float rowX = row != nullptr ? static_cast<float>(row->x) / kLayoutScale : object.x;
    object.vx = (rowX - object.x) / kDriftFrames;
    object.x += object.vx;
    object.y += object.vy;
  }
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

void CDoriCaravan::FinishEpilogue() {
  for (int slot = 0; slot < lineCount; ++slot) SetTextSlot(0, "", slot, 0, 0.0f, 0);
  for (int i = 0; i < objectCount; ++i) {
    StreetObject& object = objects[i];
    object.shown = 1;
    object.cell = 0;
    object.vx = object.vy = 0.0f;
    object.y = object.landingY;
    if (const tagCscvTownTable* row = Row(object.row)) object.x = static_cast<float>(row->x) / kLayoutScale;
    if (i != wagon) object.z = WagonZ() + 10.0f;
  }
  streetScroll = 0.0f;
  root->State().control = 1;
  root->State().hud = 1;
  root->SetQuestFlags(CDoriZemra::kPauseAllowed, true);
  counter = 0;
  phase = kTown;
}

bool CDoriCaravan::PhaseTown() {
  if (leaving != 0) {
    if (leaveResult == kStaying && !CPostSeq::FadeRunning()) GoNextStage();
    return false;
  }
  // The street's walk and touches arrive with the town scene; until then the
  // decide key takes the caravan's first leave entry.
  if (!Pressed(kDecideKey)) return false;
  for (int i = 0; i < objectCount; ++i) {
    const tagCscvTownTable* row = Row(objects[i].row);
    if (row == nullptr) continue;
    for (const auto& entry : row->entries) {
      if (entry.kind != kLeaveEntry) continue;
      char argument[sizeof entry.argument + 1] = {};
      std::memcpy(argument, entry.argument, sizeof entry.argument);
      LeaveTown(argument);
      return false;
    }
  }
  return false;
}

bool CDoriCaravan::LeaveTown(const char* text) {
  std::snprintf(destination, sizeof destination, "%s", text != nullptr ? text : "");
  if (noCaravan == 0) StartFade(CPostSeq::kFadeOut, kLeaveFadeFrames);
  leaving = 1;
  return false;
}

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
  if (root == nullptr) return 0;
  if (CCharDori* hero = root->State().ownHero) {
    hero->SetColor(GetTimeColor(CGameTimer::Round10(root->QuestTimer().shownRemaining), kTimeColorPale));
  }
  return 0;
}

void CDoriCaravan::DrawOverlay(int32_t alpha) const {
  const uint32_t colour = (kOverlayColour & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha & 0xFF) << 24);
  DrawRect(kOverlayLayer, 0.0f, 0.0f, CPostSeq::kScreenWidth, CPostSeq::kScreenHeight, kOverlayDepth, 0, colour);
}

void CDoriCaravan::DrawLines(uint32_t colour) const {
  const float x = LookFlag() ? 64.0f : 86.4f;
  for (int i = 0; i < lineCount; ++i) {
    DrawTextSlot(i, x, textY + kLineHeight * static_cast<float>(i), kTextDepth, 1.0f, colour);
  }
}

void CDoriCaravan::DrawObjects() const {
  for (int i = 0; i < objectCount; ++i) {
    const StreetObject& object = objects[i];
    if (object.shown == 0) continue;
    const float cell = static_cast<float>(object.picture + object.cell);
    DrawSprite(kOverlayLayer, static_cast<int32_t>(kWagonPictureSlot), object.x + streetScroll, object.y, object.z, 0.0f,
               0.0f, 64.0f, 64.0f, cell * 64.0f, 0.0f, 64.0f, 64.0f, 0xFFFFFFFFu, 0);
  }
}

int CDoriCaravan::Draw() {
  if (root == nullptr || noCaravan != 0) return 0;
  DrawObjects();
  root->DrawHud();
  if (phase == kArrive) {
    DrawOverlay(overlayAlpha);
    DrawLines(0xFFFFFFFFu);
  } else if (phase == kUnload) {
    const auto alpha = static_cast<int32_t>(std::lround(overlayAlpha * 0.5));
    DrawOverlay(alpha);
    DrawLines(LookFlag() ? 0xFFFFFFFFu : (static_cast<uint32_t>(alpha & 0xFF) << 24) | 0x00FFFFFFu);
  }
  if (phase != kTown) LoadingScreen::DrawLabel(nullptr, 1216.0f, 636.0f, kTextDepth, 1);
  return 0;
}

int CDoriCaravan::Exit() {
  if (root == nullptr) return 0;
  if (leaveResult == kNextStage && nextStageFilled != 0) root->StartStage(nextStageRecord, 1, 0);
  ReleaseDrawTex(kOverlayOwner);
  root->QuestTimer().running = 0;
  root->stageScript.Clear();
  CDoriZemra::ReleaseDoriTextures();
  root->ReloadTables();
  if (CPostSeq* fade = CPostSeq::Current()) CPostSeq::SetFade(0, CPostSeq::kFadeNone, fade, 0);
  return 0;
}
