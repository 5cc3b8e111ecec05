// CDoriField: the hero quest's overworld scene, where the hero walks the stage's tile map, steps on event tiles and meets encounters.
#pragma once

#include <cstdint>

#include "modes/dori/root/DoriFieldState.h"
#include "runtime/scene/CSeqSkeleton.h"

class CDoriZemra;
class CCharDori;
class CMapChip;
struct tagCscvFieldEvent;

class CDoriField : public CSeqSkeleton, public DoriFieldState {
 public:
  static constexpr int kSceneId = 32;
  static constexpr float kGrid = 64.0f;
  // The camera keeps the hero at this screen point.
  static constexpr float kScreenOffsetX = 608.0f;
  static constexpr float kScreenOffsetY = 328.0f;
  static constexpr int32_t kRespawnHp = 10;
  static constexpr float kDropHeight = 512.0f;
  static constexpr float kDropStep = 16.0f;
  static constexpr int kFadeFrames = 15;
  static constexpr int kMaxRowsPerTile = 256;
  // Zone value of tiles whose steps never count towards an encounter.
  static constexpr int kQuietZone = 255;
  static constexpr int kSlowTile = 5;
  static constexpr const char* kPromptLabel = "TownIn";
  static constexpr const char* kRespawnLabel = "DeadDori";

  // The reasons the field is entered with (the request's integer).
  enum EnterReason : int {
    kQuestStart = 0,
    kNextStage = 1,
    kFromTown = 2,
    kBattleWon = 3,
    kBattleLost = 4,
    kRespawn = 5,
    kDungeonWon = 6,
    kPlain = 7,
    kRetry = 8,
    kReturnToTile = 9,
  };
  enum State : int32_t {
    kEntry = 0,
    kWalking = 1,
    kIdle = 2,
    kLift = 3,
    kDrop = 4,
    kLand = 5,
    kBattleSyncFirst = 6,
    kBattleSyncLast = 8,
    kStartWaitFirst = 9,
    kStartWaitLast = 11,
  };
  // The kinds of field-event rows.
  enum TileKind : int32_t {
    kMessage = 0,
    kTown = 1,
    kDungeon = 2,
    kCastle = 3,
    kTimeLoss = 5,
    kTimeGain = 6,
    kItem = 7,
    kWarp = 11,
    kFixedEncounter = 12,
    kSlide = 13,
    kMusic = 14,
  };

  CDoriField();
  ~CDoriField() override;

  int Init(int reason, const char* text) override;
  int Exit() override;
  int PreUpdate() override;
  int Update() override;
  int PostUpdate() override;
  int Draw() override;

  int32_t FieldState() const override { return state; }

  // ---- The field tick and its parts. ----
  void CheckEncounter();
  void ReadStepInput();
  // Runs the field-event rows of the layer-0 tile under the hero; whether any matched.
  bool RunTileEvents(int tile);
  // Prepares a battle at a pixel position; a zone below 0 is read from map layer 1 there.
  bool SetupEncounter(float x, float y, int zone, int32_t labelNumber);
  void BuildMinimap();
  void SetTownPrompt();

  // The minimap's cell colour for a layer-4 and a layer-5 tile value (palette index 0-6).
  static int MinimapColour(int layer4, int layer5);
  static constexpr uint32_t kMinimapPalette[8] = {0xA0808080u, 0xA0202020u, 0xA0FF0000u, 0xA000FF00u,
                                                   0xA0404040u, 0xA0FF00FFu, 0xA0FFFFFFu, 0x00000000u};

  // ---- One visit's state. ----
  CDoriZemra* root = nullptr;
  uint8_t inputEnabled = 0;
  uint8_t decideRearmed = 0;
  int32_t lastEventTile[2] = {-1, -1};
  int32_t dismountRequest = 0;
  int32_t minimapSize = 0;
  float minimapScale = 0.0f;
  uint8_t minimapRebuild = 0;
  uint8_t moveRequested = 0;
  float moveDelta[2] = {};
  int32_t moveFrames = 0;
  int32_t moveDirection = 0;
  uint8_t dash = 0;
  int32_t stepCounted = 0;
  uint8_t battlePending = 0;
  int32_t battleId = 0;
  int32_t monsterTeam = 0;
  int32_t terrain = 0;
  int32_t battleLabel = -1;
  int32_t involvedPlayers = 0;
  int32_t acknowledgedPlayers = 0;
  int32_t battleSyncKind = 0;
  int32_t battleSyncCountdown = 0;
  int32_t state = kEntry;

  // Where a respawn lands; one set shared by every field.
  static float landingX;
  static float landingY;
  static int32_t landingDirection;
  // Update runs while this is above 0; PreUpdate sets it to 1 every frame.
  static int32_t updateRepeat;

 private:
  CCharDori* Hero() const;
  // Whether a tile from data lies on the current map; a place outside it is
  // refused with one log line.
  bool TileOnMap(int x, int y, const char* what) const;
  CMapChip* Map() const;
  bool Online() const;
  void EnterWithReason(int reason, const char* text);
  void StepState();
  void CentreCamera(float x, float y);
  void Dismount();
  void AddLine(const char* text, int kind);
  void RunRowKind(const tagCscvFieldEvent& row, int index, bool* skipRest, bool* town);
  void ChangeTime(const tagCscvFieldEvent& row, bool gain);
  bool GiveItem(const tagCscvFieldEvent& row);
  void Warp(const tagCscvFieldEvent& row);
  void Slide(const tagCscvFieldEvent& row);
  void RequestBattle();
};
