// CKnightZemra: the knight mode's root scene on layer 1, loading and holding what the mode's sub-scenes share.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/evillord/root/ClassicModeRoot.h"
#include "modes/knight/root/KnightRecords.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/save/KnightSaveRecord.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "world/unit/CUnitTblReader.h"

// Everything the mode's sub-scenes share is a public field: they find the root
// as layer 1's scene (Running) and keep it.
class CKnightZemra : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 18;
  static constexpr uint32_t kOwnerId = 0x20000;  // every drawable the mode's scenes make
  static constexpr int kLoadingSceneId = 84;
  static constexpr int kNamingSceneId = 57;
  static constexpr int kStageSelectSceneId = 58;
  static constexpr int kBattleSceneId = 60;
  // The tables, in load order.
  enum Table : int {
    kStageTable = 0,     // "KnightMapsetting.dat"
    kEventListTable = 1,  // "KnightEvent.dat"
    kKnightAnimTable = 2,
    kPriestAnimTable = 3,
    kGreardAnimTable = 4,
    kBullwoodAnimTable = 5,
    kRoseaAnimTable = 6,
    kToolTable = 7,  // "knightToolTbl.dat"
    kTableCount = 8,
  };
  static constexpr int kTools = 5;
  static constexpr int kToolNameSize = 32;
  static constexpr const char* kUnitTableFile = "KnightUnitTbl.dat";
  static constexpr const char* kModePack = "res\\texture\\kishiTex\\kishiTex.bin";
  static constexpr const char* kLanguageSheetPrefix = "res\\texture\\kishiTex\\kishi_";
  // Text slots 27 to 32: the six lines the knight scenes write and the root draws.
  static constexpr int kFirstLineSlot = classicroot::kFirstLineSlot;
  static constexpr int kLineSlots = classicroot::kLineRows;
  static constexpr int kLineX = 64;
  static constexpr int kLineDepth = 10000;
  // Slots 27 to 32: two white lines and a faint one, two amber and a faint one.
  static constexpr uint32_t kLineColours[kLineSlots] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xA0FFFFFFu,
                                                        0xFFFFC000u, 0xFFFFC000u, 0xA0FFC000u};
  // The files of the tables, in load order, and the size of their records.
  static constexpr const char* kTableFiles[kTableCount] = {
      "KnightMapsetting.dat", "KnightEvent.dat",   "knightAnimTbl.dat", "priestAnimTbl.dat",
      "greardAnimTbl.dat",    "bullwoodAnimTbl.dat", "roseaAnimTbl.dat", "knightToolTbl.dat"};
  // The balance rows naming the tools the player can make, n = 0 to 4; the
  // float at kMakableToolIdOffset is the tool id.
  static constexpr const char* kMakableToolRow = "MAKABLE_TOOL_%02d";
  static constexpr int kMakableToolIdValue = 0;  // value 0 sits at byte 32, after the row's name
  static constexpr int32_t kTopTrapLevel = 3;
  static constexpr int kFadeInFrames = 10;
  enum StartStep : int32_t { kRequestLoading = 0, kWaitLoading = 1, kLoadTextures = 2, kIdle = 3 };

  // The real-time list a battle loads from its stage row.
  struct RttHolder {
    uint8_t loaded = 0;
    CRealTimeTable table;
    int32_t cursor = 0;
    int32_t lastTime = 0;
  };

  // The root while layer 1 runs scene 18, else null.
  static CKnightZemra* Running();

  CKnightZemra();
  ~CKnightZemra() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  // The stage table's row n, or null outside the table.
  const KNIGHT_MAPSETTING* StageRow(int n) const;
  int StageRowCount() const;
  // The save record's entry of the current stage, or null without one or for a
  // stage number outside 0..29.
  KnightStageEntry* CurrentStageEntry();
  // The tool table's rows; null outside it.
  const tagKnightToolBox* ToolRow(int n) const;
  int ToolRowCount() const;
  // The first tool row of that id, or null.
  const tagKnightToolBox* FindTool(int32_t id) const;
  // The trigger table's rows; null outside it.
  const KNIGHT_EVENTLIST* EventRow(int n) const;
  int EventRowCount() const;
  // Table index (Table) of the root, or null for an index outside 0..7 or before Init.
  CCscvTable* TableAt(int index);
  // A trap level 0..4 of the save record, read as 0..3 (a level outside counts as the nearest end).
  int32_t TrapLevel(int trap) const;

  std::unique_ptr<CCscvTable[]> tables;
  std::unique_ptr<RttHolder> rtt;
  std::unique_ptr<CUnrealTimeTable> stageUtt;
  std::unique_ptr<CUnitTblReader> unitTable;
  KnightSaveRecord* progress = nullptr;
  const KNIGHT_MAPSETTING* currentStage = nullptr;
  int32_t trapBonusA = 0;  // added to the knight's max HP
  int32_t trapBonusB = 0;  // added to his stamina
  char toolNames[kTools][kToolNameSize] = {};
  int16_t toolIcons[kTools] = {};
  int32_t toolCount = 0;
  const UnitRecord* makableTools[kTools] = {};
  int32_t makableToolCount = 0;
  int32_t playFrames = 0;
  uint8_t knockOutCount = 0;
  int32_t startStep = kRequestLoading;

  // The eight tables, then the makable tools.
  void LoadTables();
  // The unit table, the tables, the mode's pack and language sheet, then the first sub-scene.
  void LoadTextures();
  // The first sub-scene the save asks for: naming, stage select or the battle.
  static int FirstSubScene();

 private:
  void PickMakableTools();
  static void ResetCamera();
};
