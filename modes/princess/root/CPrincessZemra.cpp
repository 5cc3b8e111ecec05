// The princess root's life: construction, the mode's tables, the start-up through the loading scene, the packs and the menu, and the release of all it loaded.
#include "modes/princess/root/CPrincessZemra.h"

#include "modes/evillord/root/ClassicModeRoot.h"
#include "modes/princess/units/CExtraObjParamStatic4OujoZemra.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/system/OperateExpl.h"
#include "world/action/CToviActionEngine.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitNameTables.h"

namespace {

constexpr int kRootLayer = 1;

// The stage rows' texts come from the data file: each ends inside its field
// before any scene reads it.
void PrincessTerminateStage(PRINCESS_MAPSETTING& row) {
  TerminateField(row.caption);
  TerminateField(row.mapFile);
  TerminateField(row.outwardEvents);
  TerminateField(row.returnEvents);
  TerminateField(row.stageScript);
  TerminateField(row.stageMusic);
  TerminateField(row.preEventLabel);
  TerminateField(row.postEventLabel);
  for (auto& text : row.details) TerminateField(text);
}

}  // namespace

CPrincessZemra::CPrincessZemra() {
  ClearShared();
  classicroot::EnterSmallLayout(kFadeInFrames);
}

CPrincessZemra::~CPrincessZemra() {
  classicroot::ReleaseModePictures(kOwnerId);
  engine.reset();
  unitTable.reset();
}

CPrincessZemra* CPrincessZemra::GetCurrent() {
  return dynamic_cast<CPrincessZemra*>(scenes::SceneOn(kRootLayer, kSceneId));
}

int CPrincessZemra::Init(int, const char*) {
  LoadTables();
  startUpStep = kRequestLoading;
  SetGuideBackdropDark(true);
  return 0;
}

int CPrincessZemra::Exit() {
  SetGuideBackdropDark(false);
  stageScript.reset();
  commonScript.reset();
  outwardEvents.reset();
  returnEvents.reset();
  // The stage setting pointed into the table.
  currentStage = nullptr;
  stageTable.reset();
  CloseAllUIWindows();
  return 0;
}

int CPrincessZemra::Update() {
  int32_t step = static_cast<int32_t>(startUpStep);
  // The packs are read on the frame the loading scene has left layer 2.
  const bool load =
      classicroot::AdvanceStartUp(step, {kRequestLoading, kWaitLoading, kLoadTextures, kRunning}, kLoadingSceneId);
  startUpStep = static_cast<uint32_t>(step);
  if (load) LoadTextures();
  return 0;
}

void CPrincessZemra::LoadTables() {
  stageTable = std::make_unique<CCscvTable>();
  if (stageTable->LoadChecked(PRINCESS_MAPSETTING::kFile, PRINCESS_MAPSETTING::kRecordSize,
                              PRINCESS_MAPSETTING::kStructTag)) {
    for (uint32_t i = 0; i < stageTable->GetNum(); ++i) {
      PrincessTerminateStage(*reinterpret_cast<PRINCESS_MAPSETTING*>(stageTable->GetData(i)));
    }
  }
  engine = std::make_unique<CToviActionEngine>();
  unitTable = std::make_unique<CUnitTblReader>();
  unitTable->SetNameTables(PrincessUnitNames());
  // Every princess row carries its movement script and name text.
  InstallPrincessUnitExtras();
  unitTable->Load(kUnitTableFile);
  outwardEvents = std::make_unique<CRealTimeTable>();
  returnEvents = std::make_unique<CRealTimeTable>();
  stageScript = std::make_unique<CUnrealTimeTable>();
  commonScript = std::make_unique<CUnrealTimeTable>();
  commonScript->Load(kCommonScriptFile);
  ClearShared();
}

bool CPrincessZemra::LoadTextures() {
  classicroot::LoadModePacks(kModePack, kLanguageSheetPrefix);
  scenes::RequestSubScene(kMenuSceneId, 0, "");
  return true;
}

void CPrincessZemra::ClearShared() {
  currentStage = nullptr;
  currentStageNumber = 0;
  timer = nullptr;
  registry = PrincessRegistry{};
  result = PrincessBattleResult{};
}

const PRINCESS_MAPSETTING* CPrincessZemra::StageRow(int32_t n) const {
  if (stageTable == nullptr || n < 0 || static_cast<uint32_t>(n) >= stageTable->GetNum()) return nullptr;
  if (stageTable->GetRecordSize() != PRINCESS_MAPSETTING::kRecordSize) return nullptr;
  return reinterpret_cast<const PRINCESS_MAPSETTING*>(stageTable->GetData(static_cast<uint32_t>(n)));
}
