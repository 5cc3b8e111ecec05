// CDoriZemra: the hero mode's root scene on layer 1, holding what the mode's sub-scenes share while the mode is played.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Core.h"
#include "modes/dori/root/DoriEventCommand.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "modes/dori/root/EventListRecord.h"
#include "runtime/anim/CAnimePool.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/StageRecord.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/services/QuestServices.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/ui/system/OperateExpl.h"
#include "world/chars/CCharFriend.h"
#include "world/chars/DoriPorts.h"
#include "world/map/CMapChip.h"
#include "world/map/CTileFlash.h"

class CDrawTex;
class CEventReserver;
class GamePauseMenu;
class GameMultiPauseMenu;
class GhostMarker;
class cMovableNode;
struct tagCscvBallance;

class CBaseUI;

// Lives in the counting heap (the foundation's allocation), so a leaked mode root shows in its report.
// Everything one quest shares is a public field: the mode's sub-scenes find the
// root as layer 1's scene and read and write them directly. It owns its player
// heroes, the hero a special stage keeps aside, its tables, maps and scripts.
class CDoriZemra : public CSeqSkeleton, public ruk::Core, public DoriQuestRoot {
 public:
  // The quest root while it runs, else null.
  static CDoriZemra* Running();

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
  // The hero quest's stages are 0 to 60.
  static constexpr int32_t kLastQuestStage = 60;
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

  struct MessageLogEntry {
    char text[kLogTextSize] = {};
    int32_t index = -1;  // its own position in the log; -1 empty
    int32_t kind = -1;
  };

  // ==== Lifetime, data model, tables and heroes ====
  // -- Pictures loaded ahead of play, and the items a stage offers. --
  // When a stage's tables are loaded, the root walks them once and loads
  // every sheet cell its objects, towns, monster teams, event rewards and
  // rides will draw, so no sub-scene loads a picture in the middle of play;
  // the same walk marks in stageItems the equipment and key items the stage
  // offers. Missing tables, rows and cells are skipped.
  // An object's picture cells, once per object id; then its linked action patterns.
  void PreloadObject(CCscvTable* objects, int32_t id);
  // Walks an action pattern of the root's pattern table once: the objects it
  // spawns, the items it gives and the patterns it leads to. A null table is
  // the root's own object table (what a character taking a pattern passes).
  void PreloadActionPattern(CCscvTable* objects, int32_t id) override;
  // Bit 200 + id in stageItems for an equipment or key item; other kinds and
  // ids outside the flag set mark nothing.
  void MarkStageItem(const DoriItemRow* item);
  // The texture slots the walk loads cells into.
  static constexpr int kBackLayerSlot = 21;
  static constexpr int kTownWagonSlot = 46;
  static constexpr int kRideSheetSlot = 57;
  static constexpr int kRideIconSlot = 58;
  // Back-layer and town pictures are the sub-textures named by their number x 64.
  static constexpr int64_t kPictureNameStep = 64;
  // The field's tiles, in pixels.
  static constexpr int kTileSize = 64;

  // The designs the windows keep open for the whole quest: the message
  // windows, the event pictures and the page mark.
  static constexpr const char* kWindowDesign = "UIWindow_Offset";
  static constexpr const char* kImageDesign = "UIImage_Offset";
  static constexpr const char* kCursorDesign = "CursorAnime";
  static constexpr const char* kSharedDesigns[] = {kWindowDesign, kImageDesign, kCursorDesign};
  // Hero balance rows the root reads: the encounter interval and the goddess price.
  static constexpr int kEncounterRow = 0;
  static constexpr int kGoddessPriceRow = 2;
  static constexpr int32_t kFacingDown = 2;
  // The big caption's text slot; the message window blanks the one beside it too.
  static constexpr int kCaptionTextSlot = 17;
  static constexpr int kCaptionBesideSlot = 16;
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
  // Event picture 9 is the speaker's portrait.
  static constexpr int kPortraitPicture = 9;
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
    // The view the zoom keeps centred: half the screen once a script moves the camera.
    float viewX = 0.0f, viewY = 0.0f;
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
  // An online member that joined gets a hero, named after the member, in the
  // first free player slot. The root owns it; the member's record may point
  // to it. Null when every slot is taken.
  CCharDori* addNewDori(const char* memberName, int playerNumber);
  // The hero of a member who went: its player slot is freed and the hero
  // deleted. A hero the root does not hold is left alone.
  void removeDori(CCharDori* hero);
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
  // Online start: the rank text stands for this machine's player, the own hero
  // takes its slot's number and name, the members present get their heroes,
  // and the button guide the versus scenes set is made.
  void JoinOnlineSession();
  // The stage's place in the order of play counted from one (its number plus
  // one), as the player is shown it and as the stages reached count it. The
  // number comes from the stage list: the largest number keeps the largest
  // place instead of wrapping.
  static int32_t StagePlace(const tagCscvMapSetting& record);
  // The pictures of what the stage's tables name, loaded ahead (see PreloadObject).
  void PreloadTowns(CCscvTable* towns);
  void PreloadEnemyTeams(CCscvTable* teams, CCscvTable* objects);
  void PreloadEventList(CCscvTable* events, CCscvTable* objects);
  // The event pictures take texture slots 79 to 82 in turn.
  static constexpr int kFirstEventPictureSlot = 79;
  static constexpr int kEventPictureSlots = 4;
  static constexpr const char* kMapFolder = "res/mapdata/yushaMap/%s";
  static constexpr const char* kTotalTimeTableVelk = "Total_DoriVelk_rtt.dat";
  static constexpr const char* kTotalTimeTableZemra = "Total_DoriZemra_rtt.dat";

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
  tagCscvMapSetting stageRecord = BareMapSetting(0);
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
  uint8_t skipHint = 0;
  int32_t progressCounts[kProgressCounts] = {};
  uint8_t noCureItem = 1;
  std::vector<int32_t> loadedObjects;
  std::vector<int32_t> loadedPatterns;
  // Pattern ids asked for that the pattern table lacks: asked again, they cost no walk.
  std::vector<int32_t> unknownPatterns;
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
  CBaseUI* windowDesignRoot = nullptr;
  CBaseUI* imageDesignRoot = nullptr;
  CBaseUI* cursorDesignRoot = nullptr;
  uint8_t questCleared = 0;
  int32_t lowTimeWarning = 0;
  int32_t goddessGoldGiven = 0;
  // The next stage the stage result chose (-1 none); the caravan starts this one.
  int32_t nextStageChosen = -1;
  CAnimePool imagePool;
  int32_t pictureColourSteps[kEventPictures][4] = {};  // alpha, red, green, blue
  const char* selectAnswers[2] = {};
  float pictureTargets[kEventPictures][3] = {};
  float pictureMoveSteps[kEventPictures][3] = {};
  int32_t pictureMoveFrames[kEventPictures] = {};
  CDrawTex* heroPortrait = nullptr;
  FlagSet stageItems;  // bit 200 + item id: an item the stage offers
  int32_t tutorialSelector = 0;
  GhostMarker* ghostMarker = nullptr;            // owned; offline on normal difficulty only
  GamePauseMenu* pauseMenu = nullptr;            // owned while open
  GameMultiPauseMenu* onlinePauseMenu = nullptr;  // owned while open
  std::unique_ptr<OperateExpl> buttonGuide;      // online only
  uint8_t onlinePauseRequest = 0;
  // Set when the versus pause menu is to close; the menu reads and clears it.
  uint8_t onlinePauseCloseRequest = 0;
  // A restart of the versus stage asked for and not yet done.
  uint8_t restartRequest = 0;
  // Each player's answer to a rematch, by player number.
  uint8_t rematch[kPlayerSlots] = {};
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
  // Stage end: marks the current stage (0 to 60) cleared on the played
  // difficulty and the special stages 58 to 60 reached; true when it was
  // cleared on that difficulty before.
  bool MarkStageCleared();
  // The own hero starts the next stage afresh: level 1, 100 gold, full HP,
  // no buffs, no ride, empty pockets.
  void ResetHeroAfterResult();
  // Raises the saved gold total, capped at 99,999,999.
  static void AddGoldTotal(int64_t gold);
  // Starts the stage of a stage-list record: tables, timer, flags and hero
  // as a new stage wants them. continuation 1 carries the hero on from the
  // previous stage (equipment, item flags); ghostShown is the ghost option of
  // the mode selection. Returns 0.
  int StartStage(const tagCscvMapSetting& record, int continuation, int ghostShown);
  // Starts the stage-list record with the id; an id the list lacks starts
  // its last record. Nothing happens without a stage list.
  int StartStageById(int32_t stageId, int continuation, int ghostShown);
  // Restarts the quest on the current stage (retry, game over).
  void ResetQuest();
  // The online restart of the current versus stage.
  void ResetStage();
  // Leaves the stage for the world map.
  void ReturnToWorldMap();
  // Seeds the random numbers by the record, so a stage's random events repeat.
  void SeedStageRandom(const tagCscvMapSetting& record);
  // Applies the stage's "key=value" start text; keep carries the hero's
  // equipment, experience and gold on (a continuation), offline.
  void ApplyStartText(const char* text, bool keep);
  // Working flags 0 to 99 take the common saved flags.
  void LoadCommonStageFlags();
  // Flags of a new stage: 100-199 (and without keepItemFlags 200-711) and
  // the item flags cleared, flag 88 cleared.
  void ClearQuestFlags(bool keepItemFlags);
  // Working flags 89 to 96 take the common saved flags (long extra mode).
  void RestoreCommonFlags();
  // The own hero puts on the save block's equipment.
  void LoadEquipment();
  // The own hero's equipment goes into the stage's save record.
  void StoreStageEquipment();
  // Plays the stage music unless it plays already.
  void PlayStageMusic();
  // Fills the progress counts from the 61 stage records.
  void CountProgress();
  // The stage stats record; nothing online or without a stats session.
  void AddStatSteps(int32_t n);
  void AddStatBattleGold(int32_t n);
  void AddStatGoldGiven(int32_t n);
  void PostStageStats();
  // The goddess takes all the hero's gold for the trump.
  void PayTrump();
  // The item collection achievements, offline.
  void CheckItemAchievements();
  // ORs the mask record's flag set into the common saved flags.
  virtual void MergeSaveFlags(const StageRecord& mask);
  // Steps the heroes of the current sub-scene (field, town, caravan).
  void StepPlayerHeroes();
  void StepPlayerDori(CCharDori* hero);
  // Ends the quest when the time runs out.
  void TimeUp();
  // The current stage's save record (stages 0 to 60); null for other ids.
  StageRecord* StageSave() const { return stageSave_; }
  // The quest's stats session; null online or without the Steam services.
  QuestStatsSession* StatsSession() const { return statsSession_.get(); }
  // The current stage's id, the first field of its record.
  int32_t CurrentStage() const { return stageRecord.id; }
  // The stage after the current one by its record: next stage B when the
  // route flag is set in the game flags, else next stage A; -1 when the
  // quest is over.
  int32_t NextStage(const FlagSet* gameFlags) const;
  // Asks layer 2 for a scene of the quest (layers 3 and 4 emptied) once its
  // class is bound; until then the layer keeps what it shows.
  static void RequestSubSceneIfBound(int sceneId, int integer = 0, const char* text = "");
  // Back-layer picture n (the cell named n x 64 in the back-layer slot),
  // loaded when it is not loaded yet.
  void PreloadBackground(int picture);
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
  bool RunEventActions(int32_t id) override;
  void RunEventById(CCscvTable* table, int32_t id) override;
  void SendFlagControl(int flag, bool on) override;
  void RefreshStatusDisplay() override { ++statusRefreshes_; }
  bool EventsBusy() override;
  bool IsOwnHero(const CCharacterSkeleton* character) override;
  int ObtainItem(int32_t* gold, CCscvTable* itemRows, int itemIndex, CCharDori* hero) override;

  // ==== Online versus: the packets about the own hero and the quest ====
  // Each does nothing outside an online session. Fight records are written
  // into the own hero before they go out.
  void SendTimeSync(int slot);
  void SendHostTimeOnFlag();
  void SendEquipment();
  void SendParamSync();
  void SendTimeBack();
  void SendFieldPosition(int kind, int value);
  void SendFieldMove(int direction, int tileX, int tileY, float stepX, float stepY, int frames, int dash, int attack);
  void SendFieldHostile();
  void SendFieldInvincible();
  void SendInToTheBattle();
  void RequestPermissionFight(int32_t battleId, bool againstPlayer, int32_t team, const uint8_t involved[kPlayerSlots]);
  void SendPermissionFight(bool answer, int kind, int player);
  void SendTownState(int value, int flag);

  // ==== Quest flow and play ====
  // The quest states after the start-up ones (QuestState); Update runs the
  // step of each, several of them falling through into the next in one frame.
  static constexpr int32_t kQuestPlaying = 5;
  static constexpr int32_t kQuestPauseAsked = 6;
  static constexpr int32_t kQuestPauseOpen = 7;
  static constexpr int32_t kQuestPaused = 8;
  static constexpr int32_t kQuestPauseClose = 9;
  static constexpr int32_t kQuestDeath = 10;
  static constexpr int32_t kQuestRespawn = 11;
  static constexpr int32_t kQuestRespawned = 12;
  static constexpr int32_t kQuestTimeUp = 13;
  static constexpr int32_t kQuestGameOver = 14;
  static constexpr int32_t kQuestGameOverShown = 15;
  static constexpr int32_t kQuestStatusOpen = 16;
  static constexpr int32_t kQuestStatus = 17;
  static constexpr int32_t kQuestStatusClose = 18;
  // Sub-scenes the flow asks for or looks for on layers 2 to 4.
  static constexpr int kTownSceneId = 33;
  static constexpr int kGameOverSceneId = 36;
  static constexpr int kResultSceneId = 37;
  static constexpr int kCaravanSceneId = 38;
  static constexpr int kStaffRollSceneId = 41;
  static constexpr int kOnlineGameOverSceneId = 43;
  static constexpr int kOnlineClearSceneId = 44;
  // Tells the player the session is gone; it replaces the root on layer 1.
  static constexpr int kOnlineErrorSceneId = 45;
  static constexpr int kMessageBoxSceneId = 108;
  // An id the scene factory makes nothing for; a layer showing it takes no pause.
  static constexpr int kNoPauseSceneId = 95;
  // The low-time warning: waiting for 10 s or more, armed, due, done.
  enum LowTimeWarning : int32_t { kLowTimeWaiting = 0, kLowTimeArmed = 1, kLowTimeDue = 2, kLowTimeDone = 3 };
  static constexpr int kLowTimeMs = 10000;
  // Fade lengths at 60 frames per second, as the fade layer counts them (61 and 121 frames).
  static constexpr int kDeathFadeFrames = 60;
  static constexpr int kGameOverFadeFrames = 120;
  static constexpr uint32_t kDeathFadeColour = 0xFFFF0000u;
  static constexpr uint32_t kGameOverFadeColour = 0xFFFFFFFFu;
  static constexpr int kGameOverEffect = 126;
  // The field's states in which its player may pause.
  static constexpr int32_t kLastPausableFieldState = 2;
  // The field's enter reason after a death.
  static constexpr int kFieldRespawn = 5;
  // The game mode of the long extra hero mode, whose clear shows the result at once.
  static constexpr int kLongExtraMode = 4;
  // Item kinds the play step uses: a cure item heals by its value; a battle
  // item is the battle's and the dungeon's to use.
  static constexpr int32_t kCureItemKind = 1;
  static constexpr int32_t kBattleItemKind = 9;

  // The step routines of the quest states; each is true when its work is done.
  bool UpdatePlay();
  bool OpenPauseMenu();
  bool UpdatePauseMenu();
  bool ClosePauseMenu();
  bool StartDeathFade();
  bool RespawnInField();
  bool ResumeAfterRespawn();
  bool StartGameOver();
  bool EnterGameOver();
  bool ResumeSubScenes();
  bool OpenStatusWindow();
  bool UpdateStatusWindow();
  bool CloseStatusWindow();
  // The quest's last fight is won: the time tables end, the hero gets off
  // its ride and the result (or the staff roll) follows.
  void QuestClear();
  // Gives the quest's own hero back after a special character played.
  void RestoreSavedDori();
  // The stage result record takes the stage, the play time in whole ms and
  // the own hero's level; nothing without a stats session.
  void BookClearStats();
  // The pause key as the play step reads it: true when the pause opens;
  // a field outside its pausable states refuses it for the frame (refused).
  bool ReadPauseKey(bool* refused);
  // The item key's use of the hero's hand item.
  void UseHeldItem();
  // The low-time warning's step at the remaining time.
  void StepLowTimeWarning(int remainMs);
  // The time-up check at the remaining time, once no event runs.
  void CheckTimeOut(int remainMs);
  // The quest timer's frame and the ghost run's sample.
  void AdvanceQuestTimer();
  // While paused over the field, the stick moves the view over the map.
  void LookOverMap();

  // The pause menu: made (other-mode flag in game modes 1 to 5) and opened
  // for the stage; true when made.
  bool MakePauseMenu();
  // One update of the menu, then the action a yes asked for; true once the
  // menu has closed or the action has run (the pause then closes).
  bool StepPauseMenu();
  void DeletePauseMenu();
  // The online pause menu: made and opened on the player's request, run from
  // Update while play goes on underneath, deleted once it reports its end
  // (the field's prompts then go back into text slots 0 and 1).
  void OpenOnlinePauseMenu();
  void StepOnlinePauseMenu();
  void DeleteOnlinePauseMenu();
  // What a yes in the pause menu asks of the root. Both delete the pause
  // menu with its question, so the root does them once the menu's update
  // has returned, never from inside it.
  enum class PauseAction { kNone, kRetryStage, kLeaveForWorldMap };
  void DeferPauseAction(PauseAction action) { pauseAction_ = action; }
  PauseAction DeferredPauseAction() const { return pauseAction_; }
  // The ghost marker's frame at the quest's play time, its due event starting
  // "Ghost_Log_%02d"; nothing without a ready marker.
  void StepGhostPlayback();
  // The game over and the quest's end: the marker waits for the next start.
  void StopGhostPlayback();
  // The stage's start flag: the marker back at the run's start, playing.
  void StartGhostPlayback();
  // The play time the marker and the HUD read, in whole ms.
  int32_t GhostPlayTime() const;

  // ==== Event script and the root's event commands ====
  // Whenever an event row sets a flag: the stage's start flag sets the ghost off.
  void OnEventFlagSet(int32_t flag);
  // The scripted step: one tile in this many frames.
  static constexpr int kStepFrames = 8;
  // Runs the rows of `list` with the id; whether any row had it. A table of
  // another record size holds no actions.
  bool RunActionsOf(CCscvTable* list, int32_t id);
  // One row's action; the row is the root's own copy with ended texts.
  void RunEventAction(const tagCscvEventList& row);
  void ActionEffect(const tagCscvEventList& row);
  void ActionFlags(const tagCscvEventList& row);
  void ActionItems(const tagCscvEventList& row);
  void ActionTile(const tagCscvEventList& row, bool working);
  void ActionHp(const tagCscvEventList& row);
  void ActionBuff(const tagCscvEventList& row);
  void ActionStep(const tagCscvEventList& row);
  void ActionRide(const tagCscvEventList& row);
  // PickMonsterTeam's answer when the encounter picks no team.
  static constexpr int32_t kNoMonsterTeam = -1;
  // Rows a time table, or an event script, may run in one frame; the rest wait for the next.
  static constexpr int kTimeRowsPerFrame = 256;
  static constexpr int kScriptRowsPerFrame = 256;
  static constexpr int kCaptionTextSize = 128;
  static constexpr int kCaptionFrames = 80;

  // Once a frame from the play step while the field is active: the picture
  // tweens, then either the page wait of a stop row or the scripts and the
  // time tables in their order.
  void RunEventTables();
  // Runs the due rows of one event script; a stop row holds every table.
  void PumpEventScript(CUnrealTimeTable* script);
  // Runs the due rows of the stage or the common time table by the remaining
  // time, at most 256 a frame; nothing while an event runs.
  void StepRealTimeTable(CRealTimeTable* table);
  // The same for the online total time table, by the elapsed total time.
  void StepTotalTimeTable();
  // The loop of both: the due rows of the table at `now`, a time counting
  // down (the remaining time) or up (the total time).
  void StepTimeTable(CRealTimeTable* table, int32_t now, bool countingUp);
  // The handler of the command's kind, then the event actions of its id.
  void ExecEventCommand(const DoriEventCommand& command);
  // Switches the event skip: rows of the stage script run without waits and
  // stop rows hold two frames each.
  void SetEventMode(bool on);
  // Whether an event script runs or the select window is open; when not,
  // the skip bytes are cleared.
  bool IsEventRunning();
  // Starts the label in the common and then the stage event script; whether
  // the stage script had it.
  bool StartEventLabel(const char* name);
  // The characters' label starts go the same way as the root's own.
  void StartLabel(const char* name) override { StartEventLabel(name); }
  // One frame of the scripted camera, handed to the texture manager.
  void StepCamera();
  // Shows the message window (a node of the window design) where the
  // command's text 2 ("x_y_w_h") places it; any other node is left alone.
  void OpenEventWindow(CBaseUI* window, const DoriEventCommand& command);
  // Quest timer on; text 1 "TRUE" lets it count, text 2 "FALSE" keeps the total still.
  void StartQuestTimer(const char* text1, const char* text2);
  // Drops the first shown picture with that number.
  void RemovePendingId(int32_t number);
  // The hero's part drawer brought up to date for the player number; false without one.
  static bool SetupDrawerForPlayer(CCharDori* hero, int playerNumber);
  // A monster team drawn from row `encounter` of the encounter table;
  // kNoMonsterTeam for an index outside the table or a row listing no team.
  int32_t PickMonsterTeam(int encounter);
  // Asks the field on layer 2 to rebuild its minimap after a tile changed
  // (kinds 3 and 31, actions); nothing when another scene is there.
  void RefreshMinimap();
  // The field, when it runs, takes no input until the hero stands still.
  void HoldFieldInput();
  // The talk window of kind 0, sub codes 5 and 11.
  void FillTalkWindow(const DoriEventCommand& command);

  // The handlers of the root's own kinds (the answer is not used).
  bool CmdMessage(const DoriEventCommand& command);         // 0
  bool CmdSetTile(const DoriEventCommand& command);         // 3
  bool CmdQuestTimer(const DoriEventCommand& command);      // 5
  bool EventWindowCommand(const DoriEventCommand& command);  // 6
  bool EventPictureClearCommand(const DoriEventCommand& command);  // 10
  bool CmdDoriActive(const DoriEventCommand& command);      // 11
  bool EventLabelCommand(const DoriEventCommand& command);  // 13
  bool EventTimerShowCommand(const DoriEventCommand& command);  // 17
  bool EventTimeCommand(const DoriEventCommand& command);   // 18
  bool EventSceneJump(const DoriEventCommand& command);     // 20
  bool CmdQuestControl(const DoriEventCommand& command);    // 22
  bool EventBigPictureCommand(const DoriEventCommand& command);  // 24
  bool CmdHudShown(const DoriEventCommand& command);        // 26
  bool EventEncounterCommand(const DoriEventCommand& command);  // 33
  bool EventDoriCommand(const DoriEventCommand& command);   // 35
  bool CmdBackground(const DoriEventCommand& command);      // 36
  bool EventEnableCommand(const DoriEventCommand& command);  // 37
  bool CmdNoEscape(const DoriEventCommand& command);        // 38
  // The presentation commands; kinds 4 and 39 ignore flags above 199, kinds
  // 7, 12 and 15 picture numbers outside 1 to 11.
  bool CmdEffect(const DoriEventCommand& command);           // 1
  bool CmdEventFlag(const DoriEventCommand& command);        // 4
  bool CmdPicture(const DoriEventCommand& command);          // 7
  bool CmdCamera(const DoriEventCommand& command);           // 8, 9
  bool CmdPictureColour(const DoriEventCommand& command);    // 12
  bool CmdGlobalCountdown(const DoriEventCommand& command);  // 14
  bool CmdPictureMove(const DoriEventCommand& command);      // 15
  bool CmdFade(const DoriEventCommand& command);             // 16
  bool CmdDesign(const DoriEventCommand& command);           // 19
  bool CmdSound(const DoriEventCommand& command);            // 23
  bool CmdQuestEnd(const DoriEventCommand& command);         // 25
  bool CmdShake(const DoriEventCommand& command);            // 27
  bool CmdBranch(const DoriEventCommand& command);           // 28
  bool CmdGalleryUnlock(const DoriEventCommand& command);    // 29
  bool CmdSaveCounter(const DoriEventCommand& command);      // 30
  bool CmdMinimapRefresh(const DoriEventCommand& command);   // 31
  bool CmdChoiceCaption(const DoriEventCommand& command);    // 32
  bool CmdStartPosition(const DoriEventCommand& command);    // 34
  bool CmdEventFlagLocal(const DoriEventCommand& command);   // 39
  void LayoutBigFont();

  // The big caption's text (kind 0, sub code 6).
  char captionText[kCaptionTextSize] = {};

  // ==== Message log, HUD, windows and draw ====
  // Message window and caption bands, once a frame from Update: counts the
  // window down and draws its bands and two lines, or the caption's bands.
  void UpdateMessageWindow();
  // The log viewer's scroll: up and down move the first shown line by one.
  virtual void UpdateListCursor();
  // The log viewer opens on the last six lines.
  void ScrollLogToNewest();
  // The own hero's HUD and the other players' plates; drawn by the sub-scenes.
  void DrawHud();
  // The quest timer's remaining time at the top of the screen.
  void DrawRemainTime();
  void DrawPlayerPlates();

  // Opens and locks the quest's shared designs, returns every message
  // window and event picture to its authored state and hides it, and sets
  // the HUD and control flags.
  void PrepareWindows();
  // Colour and move tweens of the event pictures, and their time tint.
  void UpdatePictures();
  // Message window n ("UIWindow%02d") of the window design, or null.
  CBaseUI* FindMessageWindow(int number) const;
  // A cursor key pressed this frame or repeating, as the log view and the select window read it.
  static bool CursorKeyRepeats(int key);
  // Event picture n (1 to 11, "UIImage%02d") of the image design; null for
  // any other number or a missing node.
  CBaseUI* FindPicture(int number) const;
  // The event script's two-answer select window; its answers start the
  // labels firstLabel and secondLabel. A design lacking one of the nodes
  // "Yes", "No", "NULL" and "Cursor" is closed again at once.
  void OpenSelectWindow(const char* firstLabel, const char* secondLabel);
  static int OnSelectWindow(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
  // The shared designs' callback: a shared design that closes (a script may
  // close one by name despite its lock) is forgotten before its nodes go.
  static int OnSharedDesign(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
  // Drops the root's pointers into the shared design of that root node: the
  // design's root and, for the image design, the picture animations playing
  // on its pictures. The next PrepareWindows opens and takes it again.
  void ForgetSharedDesign(const CBaseUI* root);
  // The answer decided this frame (0 or 1), or -1.
  int UpdateSelectCursor();
  // The page wait at a stop row: the cursor design shows until decide (or,
  // while skipping, every second call) lets the script go on.
  void WaitEventStop();

  int Draw() override;
  int PostDraw() override;
  void RefreshDoriTextures();
  void DrawPlayerHeroes();
  void DrawGhostNotice();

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
  static void ResetCamera();
  static void BlankTextSlot(int slot);
  void MarkStandingSaveFlags();
  void DeleteHeroes();
  // Loads a table into its slot and checks its records; an empty name empties the slot.
  bool LoadSlot(int slot, const char* name, uint32_t recordSize, const char* structTag);

  CTileFlash tileFlash_;
  CMapChip mapStore_[kMapCount];

  // ==== Stage start, resets and quest progress (fields) ====
  // A stage's start leaves its special character as the own hero.
  CCharDori* MakeSpecialHero(int32_t stageId);
  // Sets the item's found flag (200 + id) in the working flags; ids outside
  // the flag set are skipped.
  static void SetItemFlag(FlagSet* flags, int32_t itemId, bool on);

  // Which lines of a start text are applied: all, all but the hero's
  // equipment, experience and gold, or the equipment only (its items then
  // marked found in the working flags alone).
  enum class StartLines { kAll, kNoHeroLines, kEquipmentOnly };
  void ApplyStartLines(const char* text, StartLines lines);
  // The stats session of an offline quest; null online.
  static std::unique_ptr<QuestStatsSession> MakeOfflineStatsSession();
  // The stats session while offline, else null.
  QuestStatsSession* OfflineStats() const;
  // The hero as a new game starts it: default parts, empty item slots.
  static void ResetHeroForNewGame(CCharDori* hero);
  // Level 1 with 0 EXP, 100 gold, no buffs, no ride and full HP.
  static void ResetHeroForStage(CCharDori* hero);

  StageRecord* stageSave_ = nullptr;
  std::unique_ptr<QuestStatsSession> statsSession_ = MakeOfflineStatsSession();

  // ==== Quest flow and play (fields) ====
  // Whether an online session runs: the flow's online branches.
  static bool OnlinePlay();
  // Whether layer 3 holds a battle or a dungeon over the sub-scene.
  static bool BattleOnOverlay();
  // Layer 2's current scene id (0 without layers).
  static int SubSceneId();

  // ==== Event script and the root's event commands (fields) ====
  // Kinds 4 and 39: sets (running the flag hook) or clears the row's event
  // flag; the flag switched, or -1 for another sub code or a flag the rows may not touch.
  int32_t SwitchEventFlag(const DoriEventCommand& command);
  // Each event picture's animation frame (left, top, right, bottom) its
  // moves stand on; zero while the picture shows no animation.
  float pictureFrames_[kEventPictures][4] = {};
  // Per script (stage, common): the last frame stopped at the row bound, so
  // a script that keeps hitting it is logged once, not every frame.
  bool scriptRowsCapped_[2] = {};

  // ==== Message log, HUD, windows and draw (fields) ====
  // Either event script runs a label, or the select window waits for an answer.
  bool EventOrChoiceRunning();
  // The HUD of the own hero in the look of the moment.
  void DrawClassicHud(CCharDori& hero);
  void DrawNewHud(CCharDori& hero);
  void DrawHandItem(CCharDori& hero, float x, float y);
  // The answers' labels, copied: the rows they came from may be unloaded
  // before the player answers. selectAnswers points at them.
  static constexpr int kAnswerLabelSize = 128;
  char answerLabels_[2][kAnswerLabelSize] = {};
  void AppendToLog(const char* text, int kind);
  void ShowCurrentLines();

  DoriRootState state_;
  CGameTimer questTimer_;
  int statusRefreshes_ = 0;
  bool entryOption_ = false;
  PauseAction pauseAction_ = PauseAction::kNone;
};
