// The evil-lord root scene: the shared tables it loads, its start-up through the loading scene to the first sub-scene, and what it gives back.
#include "modes/evillord/root/CSatanZemra.h"

#include <string>

#include "frontend/DoriZemraLoadData.h"
#include "platform/file/DataPackSlots.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "modes/evillord/root/SatanSceneFlow.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

// The stage rows come from a data file: every text ends inside its field
// before a sub-scene reads it.
void TerminateTexts(SATAN_MAPSETTING& row) {
  TerminateField(row.title);
  TerminateField(row.description);
  TerminateField(row.neighbours);
  TerminateField(row.openList);
  TerminateField(row.mapFile);
  TerminateField(row.rttFile);
  TerminateField(row.firstPlayUtt);
  TerminateField(row.afterClearUtt);
  TerminateField(row.eventList);
  TerminateField(row.bgm);
}

}  // namespace

CSatanZemra* CSatanZemra::Running() {
  return dynamic_cast<CSatanZemra*>(scenes::SceneOn(satanflow::kRootLayer, kSceneId));
}

CSatanZemra::CSatanZemra() {
  if (Global* global = Global::Existing()) progress = &global->Progress().satan;
  classicroot::EnterSmallLayout(kFadeInFrames);
}

CSatanZemra::~CSatanZemra() {
  classicroot::ReleaseModePictures(kOwnerId);
  unitTable.reset();
  tables.reset();
  currentStage = nullptr;
}

void CSatanZemra::ResetCamera() { classicroot::ResetCameraOffset(); }

int CSatanZemra::Init(int, const char*) {
  ResetCamera();
  unitTable = std::make_unique<CUnitTblReader>();
  unitTable->SetFlagTable(satankind::kKindNames, satankind::kKindValues, satankind::kKindCount);
  unitTable->SetTerrainList(satankind::kTerrainNames, satankind::kTerrainCount);
  unitTable->Load(kUnitTableFile);
  rtt = std::make_unique<RttHolder>();
  stageUtt = std::make_unique<CUnrealTimeTable>();
  commonUtt = std::make_unique<CUnrealTimeTable>();
  tables = std::make_unique<CCscvTable[]>(kTableCount);
  currentStage = nullptr;
  LoadStageSettings();
  for (auto& line : visibleLines) line[0] = '\0';
  classicroot::ClearLineSlots();
  SetGuideBackdropDark(true);
  startStep = kRequestLoading;
  return 0;
}

void CSatanZemra::LoadStageSettings() {
  // A table of rows of another size is refused with a log line: its rows
  // would be read past their ends. The mode then runs without stages.
  CCscvTable& stages = tables[kStageTable];
  if (stages.LoadChecked(kStageTableFile, SATAN_MAPSETTING::kRecordSize, SATAN_MAPSETTING::kStructTag)) {
    for (uint32_t i = 0; i < stages.GetNum(); ++i) {
      TerminateTexts(*reinterpret_cast<SATAN_MAPSETTING*>(stages.GetData(i)));
    }
  }
  commonUtt->Load(kCommonScriptFile);
}

int CSatanZemra::Exit() {
  SetGuideBackdropDark(false);
  commonUtt.reset();
  stageUtt.reset();
  rtt.reset();
  ResetCamera();
  return 0;
}

int CSatanZemra::Update() {
  // The first sub-scene is asked for on the frame the loading scene has left.
  if (classicroot::AdvanceStartUp(startStep, {kRequestLoading, kWaitLoading, kLoadTextures, kSettled}, kLoadingSceneId)) {
    LoadTextures();
  } else if (startStep == kSettled) {
    startStep = kIdle;
  }
  return 0;
}

void CSatanZemra::LoadTextures() {
  classicroot::LoadModePacks(kModePack, kLanguageSheetPrefix);
  Global* global = Global::Existing();
  const bool played = global != nullptr && global->Progress().satanPlayed != 0;
  scenes::RequestSubScene(played ? kStageSelectSceneId : kNamingSceneId, 0, "");
}

const SATAN_MAPSETTING* CSatanZemra::StageRow(int n) const {
  if (n < 0 || n >= StageRowCount()) return nullptr;
  return reinterpret_cast<const SATAN_MAPSETTING*>(tables[kStageTable].GetData(static_cast<uint32_t>(n)));
}

int CSatanZemra::StageRowCount() const {
  if (!tables) return 0;
  return static_cast<int>(tables[kStageTable].GetNum());
}

SatanStageProgress* CSatanZemra::CurrentProgress() {
  if (progress == nullptr || currentStage == nullptr) return nullptr;
  return progress->Stage(currentStage->stage);
}
