// CSatanBattle: the evil-lord battle scene, where the commander summons monsters on a tile map against the 30-second countdown.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/evillord/events/EventCommand.h"
#include "modes/evillord/events/SatanEventState.h"
#include "modes/evillord/units/SummonState.h"
#include "runtime/scene/CSeqSkeleton.h"

class CEventReserver;
class CGameTimer;
class CMapChip;
class CToviActionEngine;
class CUnitTblReader;
class CSatanZemra;
class CDrawTex;
class CBaseUI;
struct ActionActor;

// The battle's fields are public: the engine callbacks of the units, the
// event commands and the summons reach them through the running battle.
class CSatanBattle : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 51;
  static constexpr int kMaps = 4;
  static constexpr int kPickups = 256;
  static constexpr int kSummonCircles = 8;
  static constexpr float kViewWidth = 480.0f;
  static constexpr float kViewHeight = 270.0f;
  // Flag word bits.
  static constexpr uint32_t kPlayRunning = 1u << 0;
  static constexpr uint32_t kRunnerStopped = 1u << 2;

  // The battle while layer 2 runs scene 51, else null.
  static CSatanBattle* Running();

  CSatanBattle();
  ~CSatanBattle() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int PreUpdate() override;
  int Update() override;
  int PostUpdate() override;
  int Draw() override;
  int PostDraw() override;
  // The pause menu's design callbacks.
  virtual void ClearChoice();
  virtual void UpdateMenuColumn();

  // ---- play (battle scene) ----
  static constexpr int kBannerSlot = 17;  // the banner's text
  bool UpdatePlay();
  bool CheckClear();
  void OnClear();
  bool IsEventRunning() const;
  void StartTimeRestore();
  void StepTimeRestore();
  void EndTimeRestore();
  void StepCameraPan();
  void DrawGauge(int style, float x, float y, float depth, int32_t maximum, int32_t value);
  // Either label script runs, or a message or choice window is open: play stands still.
  bool ScriptOrWindow() const;
  // Places the units layer 3 of map 0 names and counts the enemies among them.
  void PlaceMapObjects();
  // The countdown's black band and its text (slot 17) while the banner runs.
  void DrawBanner();
  // The HP bars and minimap dots of the first 512 actors.
  void DrawActorMarks();
  // Layers 3 and 4 emptied and scene 53 (the game over) asked for on layer 2.
  void RequestGameOver();
  // The renderer's camera at the current camera and zoom.
  void ApplyCamera() const;

  // ---- event script ----
  // Unit ids from this one up name no unit a script may spawn.
  static constexpr int32_t kFirstUnspawnableUnit = 255;
  // Runs the real-time list and the two label scripts; first in every play frame.
  void UpdateEvents();
  void ExecEventCommand(const EventCommand& command);
  // Fires the triggers the map's layer-0 tiles name, at set-up.
  void RunMapTriggers();
  // Resets the message, choice and picture windows; builds the pause menu.
  void InitEventWindows();
  // Starts a label by name on the common script, then on the stage's.
  void StartLabel(const char* name);
  // A unit of the stage, placed and counted as the map's objects are.
  ActionActor* SpawnCounted(int32_t unitId, float x, float y);
  // While a script runs or a window is open the pause key toggles skipping.
  void UpdateSkipKey();
  // Holds the runner at a stop row until decide (or two frames in skip mode).
  void WaitStopRow();
  // The colour fades and moves of the event images, every runner frame.
  void UpdateImageAnims();
  // Either label script runs a label.
  bool ScriptRunning() const;
  // The map the event commands change: the current one, or null.
  CMapChip* CurrentMap() const;
  // The command handlers, by command number.
  void CmdMessage(const EventCommand& command);
  void ShowMessage(const EventCommand& command);
  void CmdEffect(const EventCommand& command);
  void CmdTile(const EventCommand& command);
  void CmdFlag(const EventCommand& command);
  void CmdRunSwitch(const EventCommand& command);
  void CmdWindow(const EventCommand& command);
  void CmdImage(const EventCommand& command);
  void CmdCameraPan(const EventCommand& command);
  void CmdImageHide(const EventCommand& command);
  void CmdImageColor(const EventCommand& command);
  void CmdLabel(const EventCommand& command);
  void CmdSlowMotion(const EventCommand& command);
  void CmdImageMove(const EventCommand& command);
  void CmdFade(const EventCommand& command);
  void CmdTimerView(const EventCommand& command);
  void CmdTimeAdd(const EventCommand& command);
  void CmdDesign(const EventCommand& command);
  void CmdSelect(const EventCommand& command);
  // The choice window's design callback.
  static int OnSelectWindow(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
  void CmdSound(const EventCommand& command);
  void CmdPanel(const EventCommand& command);
  void CmdEndBattle(const EventCommand& command);
  void CmdShake(const EventCommand& command);
  void CmdTelop(const EventCommand& command);
  SatanEventState events;

  // ---- pause menu ----
  // Opens the pause menu's designs, hidden, once per battle.
  void SetupPauseMenu();
  void OpenPauseMenu();
  void UpdatePauseMenu();
  void StartRetryFade();
  // The yes/no cursor of the confirmations and the select window over the
  // design's "Yes", "No", "NULL" and "Cursor": 0 yes, 1 no, -1 nothing chosen yet.
  int UpdateYesNo(CBaseUI* design);
  // The design callbacks (message 1 opening, 2 every frame) of the menu and its two confirmations.
  static int OnPauseMenu(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int OnRetryConfirm(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int OnTitleConfirm(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  CBaseUI* pauseRoot = nullptr;
  int32_t menuDepth = 0;     // 0 closed, 1 the top level, 2 a confirmation
  int32_t previousDepth = 0;
  int32_t choice = -1;       // the confirmation's and the select window's: -1 none, 0 yes, 1 no
  int32_t menuColumn = 0;

  // ---- summons, commander and pick-ups ----
  // Point pieces for a defeated enemy's value around (x, y).
  void DropPickups(int32_t value, float x, float y);
  void DrawSummonRing();
  // Submits the 256 pick-up sprites (from PreUpdate).
  void DrawPickups();
  void AddSummonCircle(float x, float y);
  // One input's step of the commander: 2 x speed pixels over 2 frames, none while it still moves.
  void MoveCommander(int32_t speed);

  // ---- unit behaviour, hits and defeat ----
  // Adds a defeated unit to the defeat counters that decide the clear.
  void CountKO(const ActionActor* actor);
  // Adds a unit made in play (a shot, a successor) to the placed counters the
  // defeats are measured against; buildings and traps may leave the map.
  void CountPlaced(ActionActor* actor);

  CSatanZemra* root = nullptr;
  std::unique_ptr<CGameTimer> timer;
  std::unique_ptr<CMapChip> maps[kMaps];
  uint8_t mapIndex = 0;
  std::unique_ptr<CToviActionEngine> engine;
  CUnitTblReader* unitTable = nullptr;
  std::unique_ptr<CEventReserver> reserver;
  SummonState summon;
  uint32_t flagWord = kPlayRunning;
  int32_t state = 0;

  int32_t enemiesPlaced = 0;
  int32_t enemiesDefeated = 0;
  int32_t bossesPlaced = 0;
  int32_t bossesDefeated = 0;
  int32_t ministersPlaced = 0;
  int32_t ministersDefeated = 0;
  int32_t summonsMade = 0;

  uint8_t won = 0;
  int32_t resultParameter = 0;

  int32_t restoreRate = 0;      // ms given back per frame
  int32_t restoreCounter = 0;
  int32_t restoreLength = 60;   // frames

  struct CameraPan {
    uint8_t active = 0;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float halfWidth = 240.0f;
    float halfHeight = 135.0f;
    float targetZoom = 1.0f;
    int32_t framesLeft = 0;
    float stepX = 0.0f;
    float stepY = 0.0f;
    float stepZoom = 0.0f;
  } pan;
  float cameraX = 0.0f;
  float cameraY = 0.0f;
  float cameraZoom = 1.0f;

  int32_t bannerFrames = -1;  // text slot 17 while 0 or more

  PickupSprite pickups[kPickups];
  SummonCircle circles[kSummonCircles];
  CBaseUI* summonHud = nullptr;
  CDrawTex* summonCircleTex = nullptr;
  float ringFade = 0.0f;
  uint8_t hpBars = 0;

  // Balance rows (64-byte rows: a name, then eight floats) and the values taken from them.
  const uint8_t* curePower = nullptr;
  const uint8_t* cureSpeed = nullptr;
  const uint8_t* cureShot = nullptr;
  const uint8_t* summonSpeedRow = nullptr;
  const uint8_t* summonPowerRow = nullptr;
  const uint8_t* summonShootRow = nullptr;
  int32_t guardianUnitId = 0;
  int32_t damageResolve0 = 0;
  int32_t damageResolve1 = 0;

  float viewWidth = kViewWidth;
  float viewHeight = kViewHeight;
  ActionActor* lastDefeated = nullptr;
};
