// The knight root's life: construction, start-up through the loading scene, the tables, packs and first sub-scene, the six text lines.
#include "modes/knight/root/CKnightZemra.h"

#include <algorithm>
#include <cstdio>

#include "compat/Log.h"
#include "modes/evillord/battle/SatanBalance.h"
#include "modes/evillord/root/SatanSceneFlow.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/system/OperateExpl.h"
#include "runtime/util/WholeNumber.h"
#include "world/unit/UnitNameTables.h"

namespace {

// Texts in the rows come from data files: each ends inside its field before a
// sub-scene reads it.
void KnightTerminateStage(KNIGHT_MAPSETTING& row) {
  TerminateField(row.name);
  TerminateField(row.description);
  TerminateField(row.mapFile);
  TerminateField(row.rttFile);
  TerminateField(row.firstUtt);
  TerminateField(row.clearedUtt);
  for (auto& text : row.rankTimes) TerminateField(text);
}

void KnightTerminateEvent(KNIGHT_EVENTLIST& row) {
  TerminateField(row.text1);
  TerminateField(row.text2);
}

void KnightTerminateTool(tagKnightToolBox& row) { TerminateField(row.name); }

void KnightTerminateAnimation(tagAnimationTable& row) { TerminateField(row.name); }

template <class Row>
void KnightTerminateRows(CCscvTable& table, void (*terminate)(Row&)) {
  // The cast holds because LoadTables asks LoadChecked for exactly the record size of the Row type
  // used here. Each terminate call writes into the table's own row, so later readers of that row
  // see the ended texts.
  for (uint32_t i = 0; i < table.GetNum(); ++i) terminate(*reinterpret_cast<Row*>(table.GetData(i)));
}

}  // namespace

CKnightZemra* CKnightZemra::Running() {
  // A scene of another class on that layer also comes back as null, because dynamic_cast refuses
  // it. Callers therefore have one null test for both cases.
  return dynamic_cast<CKnightZemra*>(scenes::SceneOn(satanflow::kRootLayer, kSceneId));
}

CKnightZemra::CKnightZemra() {
  // progress points into Global's own record and is not a copy, so what a sub-scene writes through
  // it lands directly in the running game's progress. Without a Global it stays null, which
  // CurrentStageEntry and TrapLevel test for.
  if (Global* global = Global::Existing()) progress = &global->Progress().knight;
  classicroot::EnterSmallLayout(kFadeInFrames);
  classicroot::ResetCamera();
}

CKnightZemra::~CKnightZemra() {
  classicroot::ReleaseModePictures(kOwnerId);
  unitTable.reset();
  tables.reset();
  // currentStage points at a row inside tables, so it must not outlive them.
  currentStage = nullptr;
}

void CKnightZemra::ResetCamera() { classicroot::ResetCameraOffset(); }

int CKnightZemra::Init(int, const char*) {
  ResetCamera();
  unitTable = std::make_unique<CUnitTblReader>();
  unitTable->SetNameTables(KnightUnitNames());
  rtt = std::make_unique<RttHolder>();
  stageUtt = std::make_unique<CUnrealTimeTable>();
  // The array exists from here on but its tables are filled later, by LoadTables. Until then
  // TableAt already returns a pointer, so a reader has to check that the table is loaded, as the
  // stage select does with IsLoaded.
  tables = std::make_unique<CCscvTable[]>(kTableCount);
  currentStage = nullptr;
  makableToolCount = 0;
  std::fill(std::begin(makableTools), std::end(makableTools), nullptr);
  classicroot::ClearLineSlots();
  startStep = kRequestLoading;
  SetGuideBackdropDark(true);
  return 0;
}

int CKnightZemra::Exit() {
  SetGuideBackdropDark(false);
  // Only the per-stage time tables go here. The unit table and the data tables stay until the
  // destructor, so rows handed out by StageRow or FindTool remain valid through Exit.
  stageUtt.reset();
  rtt.reset();
  ResetCamera();
  return 0;
}

int CKnightZemra::Update() {
  // The tables are read on the frame the loading scene has left.
  if (classicroot::AdvanceStartUp(startStep, {kRequestLoading, kWaitLoading, kLoadTextures, kIdle}, kLoadingSceneId)) {
    LoadTextures();
  }
  return 0;
}

void CKnightZemra::LoadTables() {
  if (!tables) return;
  // A table of rows of another size is refused with a log line (its rows would
  // be read past their ends) and the other tables still load.
  for (int i = 0; i < kTableCount; ++i) {
    // Indices 2 to 6 share one row type. Index 4, for example, gets the size and tag of
    // tagAnimationTable, while index 7 matches none of the tests and falls through to
    // tagKnightToolBox with 112 bytes.
    const bool animation = i >= kKnightAnimTable && i <= kRoseaAnimTable;
    const uint32_t size = i == kStageTable       ? KNIGHT_MAPSETTING::kRecordSize
                          : i == kEventListTable ? KNIGHT_EVENTLIST::kRecordSize
                          : animation            ? static_cast<uint32_t>(sizeof(tagAnimationTable))
                                                 : tagKnightToolBox::kRecordSize;
    const char* tag = i == kStageTable       ? KNIGHT_MAPSETTING::kStructTag
                      : i == kEventListTable ? KNIGHT_EVENTLIST::kStructTag
                      : animation            ? "tagAnimationTable"
                                             : tagKnightToolBox::kStructTag;
    tables[i].LoadChecked(kTableFiles[i], size, tag);
  }
  KnightTerminateRows(tables[kStageTable], &KnightTerminateStage);
  KnightTerminateRows(tables[kEventListTable], &KnightTerminateEvent);
  for (int i = kKnightAnimTable; i <= kRoseaAnimTable; ++i) KnightTerminateRows(tables[i], &KnightTerminateAnimation);
  KnightTerminateRows(tables[kToolTable], &KnightTerminateTool);
  // This comes last because it searches the tool rows by id and then uses their names, which must
  // be loaded and terminated by now.
  PickMakableTools();
}

// Turns the balance rows "MAKABLE_TOOL_00" to "MAKABLE_TOOL_04" into unit records: row to tool id,
// id to tool row, tool name to unit. The entries point into unitTable's records and are not owned
// here.
void CKnightZemra::PickMakableTools() {
  makableToolCount = 0;
  std::fill(std::begin(makableTools), std::end(makableTools), nullptr);
  const Global* global = Global::Existing();
  if (global == nullptr) return;
  for (int n = 0; n < kTools; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, kMakableToolRow, n);
    const uint8_t* row = global->FindKnightBallance(name);
    // The first missing row ends the list, so a numbering gap hides the rows after it.
    if (row == nullptr) break;
    // The id is a float of the data: its whole part, kept in int range.
    const tagKnightToolBox* tool = FindTool(Whole(satanbalance::ValueOf(row, kMakableToolIdValue)));
    // An unknown tool is skipped without leaving a hole. If row 01 of 00, 01 and 02 names no tool,
    // row 02's unit lands at index 1 and the count is 2.
    if (tool == nullptr || unitTable == nullptr) continue;
    if (const UnitRecord* unit = unitTable->FindUnitByName(tool->name)) makableTools[makableToolCount++] = unit;
  }
}

int CKnightZemra::FirstSubScene() {
  Global* global = Global::Existing();
  // A save that never played the mode starts with naming. After that, stage 0's state decides:
  // still locked leads straight into the battle, otherwise to the stage select.
  if (global == nullptr || global->Progress().knightPlayed == 0) return kNamingSceneId;
  return global->Progress().knight.stages[0].state != KnightStageEntry::kLocked ? kStageSelectSceneId : kBattleSceneId;
}

void CKnightZemra::LoadTextures() {
  // The unit table has to come before LoadTables, whose last step looks the makable tools up in it
  // by name.
  if (unitTable) unitTable->Load(kUnitTableFile);
  LoadTables();
  classicroot::LoadModePacks(kModePack, kLanguageSheetPrefix);
  scenes::RequestSubScene(FirstSubScene(), 0, "");
  for (auto& name : toolNames) name[0] = '\0';
  toolCount = 0;
  currentStage = StageRow(0);
  if (currentStage == nullptr)
    compat::LogLine("KnightMapsetting.dat holds no stage: the knight mode has no stage to play");
  trapBonusA = 0;
  trapBonusB = 0;
}

int CKnightZemra::Draw() {
  // Every frame, whether or not a scene has written the lines.
  for (int row = 0; row < kLineSlots; ++row) {
    DrawTextSlotInt(kFirstLineSlot + row, kLineX, static_cast<int>(classicroot::kLineRowY[row]), kLineDepth, 1.0f,
                    kLineColours[row]);
  }
  return 0;
}

CCscvTable* CKnightZemra::TableAt(int index) {
  if (!tables || index < 0 || index >= kTableCount) return nullptr;
  return &tables[index];
}

// n is the position in the file, not the row's stage field; the two need not agree. The pointer
// refers to the table's own memory and lasts as long as the tables do.
const KNIGHT_MAPSETTING* CKnightZemra::StageRow(int n) const {
  if (n < 0 || n >= StageRowCount()) return nullptr;
  return reinterpret_cast<const KNIGHT_MAPSETTING*>(tables[kStageTable].GetData(static_cast<uint32_t>(n)));
}

int CKnightZemra::StageRowCount() const { return tables ? static_cast<int>(tables[kStageTable].GetNum()) : 0; }

KnightStageEntry* CKnightZemra::CurrentStageEntry() {
  if (progress == nullptr || currentStage == nullptr) return nullptr;
  // The stage number comes from the data file, so it is checked before it indexes the save record.
  // A row with stage 30 yields null instead of an entry past the end.
  if (currentStage->stage < 0 || currentStage->stage >= KnightSaveRecord::kStages) return nullptr;
  return &progress->stages[currentStage->stage];
}

const tagKnightToolBox* CKnightZemra::ToolRow(int n) const {
  if (n < 0 || n >= ToolRowCount()) return nullptr;
  return reinterpret_cast<const tagKnightToolBox*>(tables[kToolTable].GetData(static_cast<uint32_t>(n)));
}

int CKnightZemra::ToolRowCount() const { return tables ? static_cast<int>(tables[kToolTable].GetNum()) : 0; }

const tagKnightToolBox* CKnightZemra::FindTool(int32_t id) const {
  // A linear search in file order, so of two rows with the same id the earlier one wins.
  for (int n = 0; n < ToolRowCount(); ++n) {
    if (ToolRow(n)->id == id) return ToolRow(n);
  }
  return nullptr;
}

const KNIGHT_EVENTLIST* CKnightZemra::EventRow(int n) const {
  if (n < 0 || n >= EventRowCount()) return nullptr;
  return reinterpret_cast<const KNIGHT_EVENTLIST*>(tables[kEventListTable].GetData(static_cast<uint32_t>(n)));
}

int CKnightZemra::EventRowCount() const { return tables ? static_cast<int>(tables[kEventListTable].GetNum()) : 0; }

int32_t CKnightZemra::TrapLevel(int trap) const {
  if (progress == nullptr || trap < 0 || trap >= KnightSaveRecord::kTraps) return 0;
  // Only the value returned is clamped and the record keeps what it holds: a stored 4 reads as 3,
  // and a stored -1 as 0.
  return std::clamp(progress->trapLevels[trap], int32_t{0}, kTopTrapLevel);
}
