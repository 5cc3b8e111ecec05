// CDoriZemra: the hero mode's root scene on layer 1, holding what the mode's sub-scenes share while the mode is played.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/Core.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/StageRecord.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/services/QuestServices.h"
#include "runtime/tables/MapSetting.h"
#include "world/chars/DoriPorts.h"

// Lives in the counting heap (the foundation's allocation), so a leaked mode root shows in its report.
// It owns its own hero and the hero a special stage keeps aside.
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
  CDoriZemra();
  ~CDoriZemra() override;

  int Init(int requestInt, const char* requestText) override;
  int Update() override;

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
  StageProgress& Stage() { return stage_; }
  const StageProgress& Stage() const { return stage_; }
  // Makes the stage current, its next stages taken from its stage-table row
  // (none when the table lacks it).
  void SelectStage(int32_t stageId);
  // The stage after the current one: the branch when its flag is set in the
  // game flags, else the next; -1 when the quest is over.
  int32_t NextStage(const FlagSet* gameFlags) const;
  // The stage list "mapsetting.dat", loaded by Init (empty without one).
  CCscvTable& StageTable() { return stageTable_; }
  CGameTimer& QuestTimer() { return questTimer_; }
  // The root's own flags: the quest's events as they happened.
  FlagSet& QuestFlags() { return questFlags_; }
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
  int NewestLogIndex() const { return newestLog_; }
  // Current line 0 is the newest shown message, line 1 the one before.
  const MessageLogEntry& CurrentLine(int line) const { return current_[line & 1]; }
  int MessageCountdown() const { return messageCountdown_; }
  CCharDori* KeptHero() const { return keptHero_; }
  int StatusRefreshes() const { return statusRefreshes_; }
  // Whether the stage was entered with the stage-ready panel's option on.
  bool EntryOptionOn() const { return entryOption_; }

 private:
  // ==== Lifetime, data model, tables and heroes (fields) ====

  // ==== Stage start, resets and quest progress (fields) ====
  // A stage's start leaves its special character as the own hero.
  CCharDori* MakeSpecialHero(int32_t stageId);
  // Sets the item's found flag (200 + id) in the working flags; ids outside
  // the flag set are skipped.
  static void SetItemFlag(FlagSet* flags, int32_t itemId, bool on);

  StageRecord* stageSave_ = nullptr;
  std::unique_ptr<QuestStatsSession> statsSession_;

  // ==== Quest flow and play (fields) ====

  // ==== Event script and the root's event commands (fields) ====

  // ==== Message log, HUD, windows and draw (fields) ====
  void AppendToLog(const char* text, int kind);
  void ShowCurrentLines();

  DoriRootState state_;
  StageProgress stage_;
  CCscvTable stageTable_;
  CGameTimer questTimer_;
  FlagSet questFlags_;
  CCharDori* keptHero_ = nullptr;
  MessageLogEntry log_[kLogLines];
  int newestLog_ = 0;
  MessageLogEntry current_[2];
  int messageCountdown_ = 0;
  int statusRefreshes_ = 0;
  bool entryOption_ = false;
};
