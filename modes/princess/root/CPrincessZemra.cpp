// The princess root's construction, lookup and shared state; its loading and start-up steps come with the root's own work.
#include "modes/princess/root/CPrincessZemra.h"

#include "runtime/data/CCscvTable.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/scene/SceneRequests.h"
#include "world/action/CToviActionEngine.h"
#include "world/unit/CUnitTblReader.h"

namespace {
constexpr int kRootLayer = 1;
}  // namespace

CPrincessZemra::CPrincessZemra() = default;
CPrincessZemra::~CPrincessZemra() = default;

CPrincessZemra* CPrincessZemra::GetCurrent() {
  return dynamic_cast<CPrincessZemra*>(scenes::SceneOn(kRootLayer, kSceneId));
}

int CPrincessZemra::Init(int, const char*) {
  LoadTables();
  startUpStep = 0;
  return 0;
}

int CPrincessZemra::Exit() { return 0; }

int CPrincessZemra::Update() { return 0; }

void CPrincessZemra::LoadTables() { ClearShared(); }

bool CPrincessZemra::LoadTextures() { return true; }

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
