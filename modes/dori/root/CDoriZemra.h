// CDoriZemra: the hero mode's root scene on layer 1, holding what the mode's sub-scenes share while the mode is played.
#pragma once

#include <cstdint>

#include "foundation/Core.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "world/chars/DoriPorts.h"

class CBaseUI;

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
  // Event picture n (1 to 11, "UIImage%02d") of the image design; null for
  // any other number or a missing node.
  CBaseUI* FindPicture(int number) const;
  // The event script's two-answer select window; its answers start the
  // labels firstLabel and secondLabel. A design lacking one of the nodes
  // "Yes", "No", "NULL" and "Cursor" is closed again at once.
  void OpenSelectWindow(const char* firstLabel, const char* secondLabel);
  static int OnSelectWindow(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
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
