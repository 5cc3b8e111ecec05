// CPrincessZemra: the princess mode's root scene on layer 1, holding the current stage, the registry through which the battle's objects find each other, and the last battle's result.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/princess/root/PrincessRecords.h"
#include "runtime/scene/CSeqSkeleton.h"

class CCscvTable;
class CGameTimer;
class CRealTimeTable;
class CToviActionEngine;
class CUnitTblReader;
class CUnrealTimeTable;
class CPrincessCtrlSet;
class CPrincessNaming;
class CPrincessMapCtr;
class CPrincessPlayer;
class CPrincessGoddess;
class CPrincessGate;
class CPrincessArrowSet;
class CPrincessEnemySet;
class CPrincessKnightSet;
class CPrincessTreasureSet;
class CPrincessEffectSet;
class CPrincessGroupSet;
class CPrincessFeature;
class CPrincessHUD;

// The battle's objects, each a plain pointer the object writes in its own
// constructor and sets back to null in its destructor; a null one is not
// there. The root never owns them.
struct PrincessRegistry {
  CPrincessCtrlSet* controlSet = nullptr;
  CPrincessNaming* naming = nullptr;
  CPrincessMapCtr* map = nullptr;
  CPrincessPlayer* player = nullptr;
  CPrincessGoddess* goddess = nullptr;
  CPrincessGate* gate = nullptr;
  CPrincessArrowSet* arrows = nullptr;
  CPrincessEnemySet* enemies = nullptr;
  CPrincessKnightSet* knights = nullptr;
  CPrincessTreasureSet* treasures = nullptr;
  CPrincessEffectSet* effects = nullptr;
  CPrincessGroupSet* groups = nullptr;
  CPrincessFeature* feature = nullptr;
  CPrincessHUD* hud = nullptr;
};

// What the battle leaves for the result, post-event and total-result scenes.
struct PrincessBattleResult {
  uint8_t goalReached = 0;  // flag 199 when the battle ended
  int32_t gold = 0;
  int32_t score = 0;
  int32_t playFrames = 0;   // frames the princess could be steered
  int32_t knightsLost = 0;
};

class CPrincessZemra;

// A battle object enters its registry member of the running root as it is
// made (no root: nothing), and leaves it as it goes, only while the member
// still names it (a newer object may have taken the place).
template <class T>
void EnterPrincessRegistry(T* PrincessRegistry::*member, T* object);
template <class T>
void LeavePrincessRegistry(T* PrincessRegistry::*member, const T* object);

class CPrincessZemra : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 17;
  static constexpr uint32_t kOwnerId = 0x30000;  // every drawable the mode's scenes make
  static constexpr int kLoadingSceneId = 83;
  static constexpr int kMenuSceneId = 66;
  static constexpr const char* kUnitTableFile = "princessUnitTbl.dat";
  static constexpr const char* kCommonScriptFile = "utt_princess_cmn.dat";
  static constexpr const char* kModePack = "res\\texture\\oujoTex\\oujoTex.bin";
  static constexpr const char* kLanguageSheetPrefix = "res\\texture\\oujoTex\\oujo_";
  static constexpr int kFadeInFrames = 10;
  enum StartUpStep : uint32_t { kRequestLoading = 0, kWaitLoading = 1, kLoadTextures = 2, kRunning = 3 };

  CPrincessZemra();
  ~CPrincessZemra() override;

  // The root on layer 1, or null while another mode or the title runs.
  static CPrincessZemra* GetCurrent();

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;

  // The stage settings, the engine, the unit table and the scripts; then the
  // shared members cleared. A stage file of another record size is refused
  // with a log line and the mode runs without stages.
  void LoadTables();
  // The mode's pack and language sheet; then the menu on layer 2.
  bool LoadTextures();
  // From the current stage setting through the result record, registry included.
  void ClearShared();

  // The row of the stage settings, or null outside the table.
  const PRINCESS_MAPSETTING* StageRow(int32_t n) const;

  // ---- shared by the mode's scenes ----
  const PRINCESS_MAPSETTING* currentStage = nullptr;  // written by the stage select
  uint32_t currentStageNumber = 0;                     // 0-255
  CGameTimer* timer = nullptr;                         // the battle's stage timer
  PrincessRegistry registry;
  PrincessBattleResult result;

  // ---- owned ----
  std::unique_ptr<CCscvTable> stageTable;
  std::unique_ptr<CToviActionEngine> engine;
  std::unique_ptr<CUnitTblReader> unitTable;
  std::unique_ptr<CRealTimeTable> outwardEvents;
  std::unique_ptr<CRealTimeTable> returnEvents;
  std::unique_ptr<CUnrealTimeTable> stageScript;
  std::unique_ptr<CUnrealTimeTable> commonScript;
  uint32_t startUpStep = 0;  // 0 to 3
};

template <class T>
void EnterPrincessRegistry(T* PrincessRegistry::*member, T* object) {
  if (CPrincessZemra* root = CPrincessZemra::GetCurrent()) root->registry.*member = object;
}

template <class T>
void LeavePrincessRegistry(T* PrincessRegistry::*member, const T* object) {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root != nullptr && root->registry.*member == object) root->registry.*member = nullptr;
}
