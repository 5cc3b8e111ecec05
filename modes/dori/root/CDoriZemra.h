// CDoriZemra: the hero mode's root scene on layer 1, holding what the mode's sub-scenes share while the mode is played.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Core.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "runtime/anim/CAnimePool.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/ui/system/OperateExpl.h"
#include "world/chars/CCharFriend.h"
#include "world/chars/DoriPorts.h"
#include "world/map/CMapChip.h"

class CDrawTex;
class CEventReserver;
class GamePauseMenu;
class GameMultiPauseMenu;
class GhostMarker;
class cMovableNode;
struct tagCscvBallance;

// Lives in the counting heap (the foundation's allocation), so a leaked mode root shows in its report.
// Everything one quest shares is a public field: the mode's sub-scenes find the
// root as layer 1's scene and read and write them directly. It owns its player
// heroes, the hero a special stage keeps aside, its tables, maps and scripts.
class CDoriZemra : public CSeqSkeleton, public ruk::Core, public DoriQuestRoot {
 public:
  static constexpr int kLogLines = 512;
  static constexpr int kLogTextSize = 256;
  static constexpr uint32_t kHeroOwnerId = 0x10000;
  // The message window shows the newest line in this text slot, the one before in the next.
  static constexpr int kMessageTextSlot = 27;
  static constexpr int kMessageFrames = 360;
  // Stages played by the evil lord, the princess and the knight.
  static constexpr int32_t kEvilLordStage = 58;
  static constexpr int32_t kPrincessStage = 59;
  static constexpr int32_t kKnightStage = 60;
  // The two extra hero modes' stages.
  static constexpr int32_t kFirstExtraStage = 100;
  static constexpr int32_t kSecondExtraStage = 101;
  // The mode's loading scene, run on layer 2 before anything else.
  static constexpr int kLoadSceneId = 81;
  static constexpr int kNamingSceneId = 29;
  static constexpr int kWorldMapSceneId = 31;
  static constexpr const char* kWorldMapControl = "DoriStageSelect_Control";

  // The root's start-up steps (its quest state); later states belong to play.
  enum QuestState : int32_t {
    kQuestIdle = 0,
    kQuestStartLoad = 1,
    kQuestWaitLoad = 2,
    kQuestStageEntry = 3,
    kQuestPlay = 4,
  };

  // Where the quest stands: the stage played now and the stage after it.
  struct StageProgress {
    int32_t current = 0;     // the stage id, its row in the stage table
    int32_t position = 0;    // its place in the quest's order of play
    int32_t furthest = 0;    // how many stages the quest has reached
    int32_t next = -1;       // the stage after this one; -1 none
    int32_t branchFlag = -1; // a game flag that chooses `branch` instead; -1 none
    int32_t branch = -1;     // -1: the quest ends here
  };

  struct MessageLogEntry {
    char text[kLogTextSize] = {};
    int32_t index = -1;  // its own position in the log; -1 empty
    int32_t kind = -1;
  };

  // ==== Lifetime, data model, tables and heroes ====
  // The table slots, in their fixed order.
  enum TableSlot : int {
    kEventListSlot = 0,
    kFieldEventSlot = 1,
    kFriendSlot = 2,
    kFirstTownSlot = 3,  // 3 to 18
    kItemSlot = 19,
    kObjectSlot = 20,
    kEncounterSlot = 21,
    kMonsterTeamSlot = 22,
    kActionPatternSlot = 23,
    kStageListSlot = 24,
  };
  static constexpr int kTableSlots = 25;
  static constexpr int kTownSlots = 16;
  static constexpr int kMapCount = 4;
  static constexpr int kPlayerSlots = 4;
  // The two event scripts in the characters' view of the root.
  static constexpr int kStageScript = 0;
  static constexpr int kCommonScript = 1;
  // The event pictures "UIImage01" to "UIImage11" (numbers 1 to 11, index number - 1).
  static constexpr int kEventPictures = 11;
  static constexpr int kShownPictureCapacity = 64;
  // The progress counts.
  enum ProgressCount : int { kMarkBit0Stages = 0, kMarkBit1Stages, kMarkBit2Stages, kInnVisits, kBossHits };
  static constexpr int kProgressCounts = 5;
  // The quest flags' bits; every other bit of the word stays set.
  static constexpr int32_t kQuestTimerOn = 1;
  static constexpr int32_t kFieldActive = 2;
  static constexpr int32_t kEventStop = 4;
  static constexpr int32_t kPauseAllowed = 8;
  static constexpr int32_t kQuestFlagsAtInit = ~kEventStop;                                 // -5
  static constexpr int32_t kQuestFlagsAtStart = ~(kFieldActive | kEventStop | kPauseAllowed);  // -15
  static constexpr const char* kResumeText = "EXCOM:SUSPENDED";
  static constexpr int kResumeFrames = 180;
  static constexpr const char* kHeroNameTag = "<YUSHA_NAME>";
  static constexpr int kSavedNameSize = 16;

  // A "bigfont" event picture on screen.
  struct ShownPicture {
    cMovableNode* node = nullptr;
    int32_t number = 0;
    float advance = 0.0f;
    float lead = 0.0f;
    float x = 0.0f;
  };

  // The scripted camera: an offset moving to its target and two zooms.
  struct CameraAnimation {
    float x = 0.0f, y = 0.0f;
    float targetX = 0.0f, targetY = 0.0f;
    float stepX = 0.0f, stepY = 0.0f;
    float zoom = 1.0f, targetZoom = 1.0f;
    float zoomStep = 0.0f;
    float frames = 0.0f;
    float shakeX = 0.0f, shakeY = 0.0f;
  };
  static_assert(sizeof(CameraAnimation) == 12 * sizeof(float));

  CDoriZemra();
  ~CDoriZemra() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int PreUpdate() override;
  int Update() override;

  // The hero of a player slot (0 to 3) named `name`; null for a slot outside
  // 0..3, a taken slot or a full heap.
  CCharDori* CreateDori(const char* name, int slot);
  // An online member that joined gets a hero in the first free player slot.
  void addNewDori(const char* memberName, int playerNumber);
  // This machine's player number in the online session; 0 offline.
  int32_t GetMyPlayerNumber() const;
  void SetQuestFlags(int32_t mask, bool on);
  bool QuestFlagOn(int32_t mask) const { return (questFlags & mask) != 0; }
  // Companion i, or null outside the list.
  CCharFriend* GetFriendChar(int i);
  // The three bounce-wall values of the game state from hero balance row 26.
  void SetupBounceWall();
  // Frees every picture of the texture slots a stage or the quest fills.
  static void ReleaseDoriTextures();
  // Frees the four event-picture slots (79 to 82); the next picture takes the first again.
  void ReleaseEventPictures();
  // Frees the stage event script's rows and the stage's pictures.
  void ReleaseStageScript();
  void ClearSelectCursor() { selectCursor = -1; }

  // The table of a slot, null outside 0..24.
  CCscvTable* Table(int slot) { return slot >= 0 && slot < kTableSlots ? &tables[slot] : nullptr; }
  CCscvTable* TownTable(int i) { return i >= 0 && i < kTownSlots ? &tables[kFirstTownSlot + i] : nullptr; }
  // Loads the five tables the whole mode shares, checking each record size.
  void ReloadTables();
  // The stage's tables, by the names in the stage record.
  void LoadFieldEventTable();
  void LoadEncountTable();
  void LoadStageMonsterTeams();
  void LoadStageMapLayers();
  void LoadEventList();
  void LoadTownTables();
  // Online only: the total time table chosen by the total-time rule.
  void LoadTotalTimeTable();
  // The start tile of player 0 to 3 from the stage's start text.
  void SetStartPosition(int player);
  // Companions from the companion list, one per row.
  void CreateCompanions();
  // One more than the highest stage number among the cleared stages; 0 when none.
  int32_t CountStagesReached() const;

  // -- The data model. --
  uint8_t choiceWindowOpen = 0;
  int32_t selectCursor = -1;
  const tagCscvBallance* goldGlyphRow = nullptr;
  int32_t logScroll = 0;
  int32_t newestLogIndex = 0;
  uint8_t hudShown = 0;
  float viewOffset[3] = {};
  ShownPicture shownPictures[kShownPictureCapacity];
  int32_t shownPictureCount = 0;
  int32_t goddessPrice = 0;
  float startPos[2] = {};
  int32_t savedFieldDir = 2;
  int32_t encounterCountdown = 0;
  tagCscvMapSetting stageRecord = {};
  char stageMusic[32] = {};
  int32_t encounterInterval = 0;
  int32_t messageCountdown = 0;
  MessageLogEntry messageLog[kLogLines];
  MessageLogEntry currentLines[2];
  int32_t captionCountdown = -1;
  CCscvTable tables[kTableSlots];
  CCharDori* savedHero = nullptr;  // owned
  std::unique_ptr<CCharFriend[]> companions;
  int32_t companionCount = 0;
  CCharDori* playerHeroes[kPlayerSlots] = {};  // owned; the own hero is one of them or the saved hero
  uint8_t skipAllowed = 1;
  uint8_t skipping = 0;
  int32_t pageCountdown = 0;
  int32_t itemIconLastId = -1;
  uint8_t noEscape = 0;
  float itemIconPulse = 0.0f;
  int32_t skipCounter = 0;
  uint8_t skipHint = 0;
  int32_t progressCounts[kProgressCounts] = {};
  uint8_t noCureItem = 1;
  std::vector<int32_t> loadedObjects;
  std::vector<int32_t> loadedPatterns;
  uint8_t blinkPhase = 0;
  CRealTimeTable stageTimeTable;
  CRealTimeTable commonTimeTable;
  std::unique_ptr<CRealTimeTable> totalTimeTable;  // online only
  CUnrealTimeTable stageScript;
  CUnrealTimeTable commonScript;
  CEventReserver* eventReserver = nullptr;  // owned
  int32_t questFlags = kQuestFlagsAtInit;
  int32_t eventPictureSlot = 0;
  int32_t skyIndex = 0;
  int32_t stagesReached = 0;
  uint8_t timerAutoStart = 1;
  uint8_t cameraOverride[2] = {};
  CameraAnimation camera;
  cMovableNode* windowDesignRoot = nullptr;
  cMovableNode* imageDesignRoot = nullptr;
  cMovableNode* cursorDesignRoot = nullptr;
  uint8_t questCleared = 0;
  int32_t lowTimeWarning = 0;
  int32_t goddessGoldGiven = 0;
  CAnimePool imagePool;
  int32_t pictureColourSteps[kEventPictures][4] = {};  // alpha, red, green, blue
  const char* selectAnswers[2] = {};
  float pictureTargets[kEventPictures][3] = {};
  float pictureMoveSteps[kEventPictures][3] = {};
  int32_t pictureMoveFrames[kEventPictures] = {};
  CDrawTex* heroPortrait = nullptr;
  FlagSet stageItems;  // bit 200 + item id: an item the stage offers
  int32_t tutorialSelector = 0;
  GhostMarker* ghostMarker = nullptr;            // owned; stays null until the marker comes
  GamePauseMenu* pauseMenu = nullptr;            // owned while open
  GameMultiPauseMenu* onlinePauseMenu = nullptr;  // owned while open
  std::unique_ptr<OperateExpl> buttonGuide;      // online only
  uint8_t onlinePauseRequest = 0;
  int32_t resumeCountdown = 0;
  int32_t totalTimeRule = 0;
  uint8_t hardRule = 0;
  uint8_t fightsRule = 0;
  uint8_t thirdRule = 0;
  char savedPlayerName[kSavedNameSize] = {};
  uint8_t message70Request = 0;
  uint8_t sceneReportRequest = 0;
  uint8_t timeOverReportRequest = 0;
  // The rest of the data model lives in State(), where the characters read it:
  // the tile flash, the quest timer, the HUD enabled (hud) and control enabled
  // (control) bytes, the saved field position (fieldX, fieldY), the maps and
  // current map, the own hero, the quest state and the online byte.

  // Empties layers 3 and 4 and runs the loading scene on layer 2.
  bool StartLoadData();
  // True once layer 2 no longer runs the loading scene.
  bool IsLoadDataDone() const;
  // Chooses the first sub-scene by the game mode: modes 1 to 5 play their
  // fixed stage on the field, the hero quest opens the world map (or the
  // naming the first time). False while a fade runs.
  bool SetupStageEntry();
  // The fixed stage of a mode-select row (game modes 1 to 5), 0 for others.
  static int32_t FixedStageOfMode(int gameMode);

  // ==== Stage start, resets and quest progress ====
  StageProgress& Stage() { return stage_; }
  const StageProgress& Stage() const { return stage_; }
  // Makes the stage current, its next stages taken from its stage-table row
  // (none when the table lacks it).
  void SelectStage(int32_t stageId);
  // The stage after the current one: the branch when its flag is set in the
  // game flags, else the next; -1 when the quest is over.
  int32_t NextStage(const FlagSet* gameFlags) const;
  // The stage list "mapsetting.dat", loaded with the root (empty without one).
  CCscvTable& StageTable() { return tables[kStageListSlot]; }
  CGameTimer& QuestTimer() { return questTimer_; }
  // Set while a stage is played; cleared when the staff roll takes over.
  uint8_t inPlay = 0;

  // Clears the message window's lines, and the whole log when asked.
  void ResetMessages(bool all);
  // Copies the working event flags 0 to 99 into the stage's save record
  // (stages 0 to 60) or into the common saved flags (other ids); -1 names
  // the current stage.
  void StoreStageEventFlags(int32_t stage);
  // Stores the own hero's equipment in the save block; only in the hero
  // quest (game mode 0) and never in an online session.
  void SaveEquipment();

  // The quest root as the characters use it.
  DoriRootState& State() override { return state_; }
  void AddMessage(const char* text, int kind) override;
  void ClearMessageWindow() override;
  void RunEventActions(int32_t id) override;
  void RunEventById(CCscvTable* table, int32_t id) override;
  void SendFlagControl(int flag, bool on) override;
  void RefreshStatusDisplay() override { ++statusRefreshes_; }
  bool EventsBusy() override;
  bool IsOwnHero(const CCharacterSkeleton* character) override;
  int ObtainItem(int32_t* gold, CCscvTable* itemRows, int itemIndex, CCharDori* hero) override;

  // Stages 58, 59 and 60 are played by the evil lord, the princess and the
  // knight: the own hero steps aside for one of them; other stages change nothing.
  void StartStage(int32_t stageId);

  // ==== Quest flow and play ====

  // ==== Event script and the root's event commands ====

  // ==== Message log, HUD, windows and draw ====
  // The log, oldest first: positions 0 to NewestLogIndex hold the lines.
  const MessageLogEntry& LogEntry(int position) const;
  int NewestLogIndex() const { return newestLogIndex; }
  // Current line 0 is the newest shown message, line 1 the one before.
  const MessageLogEntry& CurrentLine(int line) const { return currentLines[line & 1]; }
  int MessageCountdown() const { return messageCountdown; }
  CCharDori* KeptHero() const { return savedHero; }
  int StatusRefreshes() const { return statusRefreshes_; }
  // Whether the stage was entered with the stage-ready panel's option on.
  bool EntryOptionOn() const { return entryOption_; }

 private:
  // ==== Lifetime, data model, tables and heroes (fields) ====
  CMapChip mapStore_[kMapCount];

  // ==== Stage start, resets and quest progress (fields) ====

  // ==== Quest flow and play (fields) ====

  // ==== Event script and the root's event commands (fields) ====

  // ==== Message log, HUD, windows and draw (fields) ====
  void AppendToLog(const char* text, int kind);
  void ShowCurrentLines();

  DoriRootState state_;
  StageProgress stage_;
  CGameTimer questTimer_;
  int statusRefreshes_ = 0;
  bool entryOption_ = false;
};
