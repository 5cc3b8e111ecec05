// CDoriField: the hero quest's overworld scene, where the hero walks the stage's tile map, steps on event tiles and meets encounters.
#pragma once

#include <cstdint>
#include <vector>

#include "modes/dori/root/DoriFieldState.h"
#include "modes/dori/root/SkyBand.h"
#include "runtime/scene/CSeqSkeleton.h"

class CDoriZemra;
class CCharDori;
class CMapChip;
class CCscvTable;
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
  // Logical keys the field reads.
  static constexpr int kDecideKey = 5;
  static constexpr int kDashKey = 6;
  // A step of the grid by direction (0 up, 1 right, 2 down, 3 left).
  static constexpr float kStepOf[4][2] = {{0.0f, -64.0f}, {64.0f, 0.0f}, {0.0f, 64.0f}, {-64.0f, 0.0f}};
  // The stick counts past this deflection (of 1000).
  static constexpr float kStickThreshold = 400.0f;
  // The minimap canvas: texture slot 84, drawn in draw layer 4.
  static constexpr int32_t kMinimapTexture = 84;
  static constexpr int kMinimapCanvas = 512;
  static constexpr int kMinimapLayer = 4;
  static constexpr float kMinimapTop = 36.0f;
  static constexpr uint32_t kMinimapMarker = 0xFFFF0000u;
  // Online: the frames a battle request waits for its answers, the field
  // safety time a hero returning to the field announces, and the key that
  // turns the hero hostile.
  static constexpr int32_t kBattleSyncFrames = 180;
  static constexpr int kHostileKey = 9;
  // The battle kinds of the sync: a fight between players, joining a battle.
  static constexpr int32_t kSyncFight = 2;
  static constexpr int32_t kSyncJoin = 3;
  // A member's state as the field reads and writes it.
  static constexpr int32_t kMemberLoading = 4;
  static constexpr int32_t kMemberOnField = 5;
  static constexpr int32_t kMemberStandingBy = 6;
  static constexpr int32_t kMemberGo = 7;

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
    kBattleSyncWait = 7,
    kBattleSyncLast = 8,
    kStartWaitFirst = 9,
    kStartConfirm = 10,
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
  // The next Update draws the canvas again, once for any number of changes.
  void RequestMinimapRebuild() override { minimapRebuild = 1; }
  // The field's own tick lets input in again once the hero has arrived.
  void HoldInput() override { inputEnabled = 0; }

  // ---- Online play. ----
  // The start waits: every member stands by, the lobby owner sends the start
  // time, every member starts its timer at that time. Each is true when over.
  bool UpdateWaitVSStandBy();
  bool UpdateWaitVSConfirm();
  bool UpdateWaitVSGetReady();
  // A hostile hero that meets another one on its tile asks for a fight; a
  // hero stepping onto the tile of a hero in a battle asks to join it.
  void CheckPlayerMeeting();
  // The wait for the answers to a battle request; true when done or given up.
  bool UpdateBattleSync();
  // Where the other players are: a name over a near hero, an arrow towards a
  // far one, an icon on the tile of one in another scene.
  void DrawPlayerMarkers();
  // This machine's player number, 0 offline or without a slot.
  int MyPlayerNumber() const;

  // ---- The field tick and its parts. ----
  void CheckEncounter();
  void ReadStepInput();
  // Runs the field-event rows of the layer-0 tile under the hero; whether any matched.
  bool RunTileEvents(int tile);
  // Prepares a battle at a pixel position; a zone below 0 is read from map layer 1 there.
  bool SetupEncounter(float x, float y, int zone, int32_t labelNumber);
  void BuildMinimap();
  void SetTownPrompt();
  // The drawing of PostUpdate: the sky strip, the map, the minimap, and the
  // hint over the hero (drawn by the field tick).
  void DrawSky(uint32_t timeColour);
  void DrawMap(uint32_t timeColour);
  void DrawMinimap();
  void DrawTileHint();
  // Where the minimap's top-left corner sits on the screen.
  float MinimapLeft() const;

  // An event flag written from data: a number outside 0..719 is ignored with a log line.
  static void SetEventFlag(int flag, bool on);
  static bool EventFlagOn(int flag);
  // A whole text read as a decimal int32 (an optional "-", digits only);
  // false for anything else, which then sets nothing.
  static bool ReadNumber(const char* text, int32_t* value);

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
  // The time tint of this frame's field picture.
  uint32_t timeColour = 0xFFFFFFFFu;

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
  void EnterFromDungeon(const char* text);
  void StepState();
  void CentreCamera(float x, float y);
  // The hero gets off and its ride is left standing, no longer ready.
  void Dismount();
  // The hero gets off but the ride stays ready, so the next entry boards it again.
  void StepOffRide();
  void AddLine(const char* text, int kind);
  // Steps 11 of Init: a ready ride left unridden is boarded again.
  void BoardReadyRide();
  // The stick's direction (0-3) past its threshold, -1 when centred.
  static int StickDirection();
  // The event rows of the tile, in table order; none without a table. The
  // rows are indexed by tile once per table (a stage's load or an entry).
  const uint32_t* RowsOfTile(int tile, uint32_t* count);
  // Drops the index: a table freed and loaded again may reuse the old one's
  // address and row count, so a new entry never trusts the index it finds.
  void ForgetTileIndex();
  CCscvTable* EventTable() const;
  bool RowAllowed(const tagCscvFieldEvent& row) const;
  void RunRowKind(const tagCscvFieldEvent& row, int index, bool* skipRest, bool* town);
  void ChangeTime(const tagCscvFieldEvent& row, bool gain);
  bool GiveItem(const tagCscvFieldEvent& row);
  void Warp(const tagCscvFieldEvent& row);
  void Slide(const tagCscvFieldEvent& row);
  void RequestBattle();
  // The start of an online quest: every member's hero on the saved place.
  void PlaceMembers();
  // The own hero's place as the others see it (kind 1 on entry, 0 after).
  void SendPlace(int kind);
  // A flag the field sets or clears that every player keeps the same.
  void ShareFlag(int flag, bool on);
  // The battle terrain of the collision tile at a pixel position.
  int32_t TerrainAt(float x, float y) const;
  void DrawMarker(CCharDori& other, CCharDori& own);

  // The index of the field-event rows by layer-0 tile: rowsByTile_ holds the
  // row numbers grouped by tile, tileStart_[t] where tile t's group begins.
  const uint8_t* indexedData_ = nullptr;
  uint32_t indexedRows_ = 0;
  uint32_t tileStart_[257] = {};
  std::vector<uint32_t> rowsByTile_;
  // The sky picture of the sky index last looked up.
  bool skyLookedUp_ = false;
  int32_t skyLookupIndex_ = 0;
  sky::Picture sky_;
};
