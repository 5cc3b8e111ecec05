// CDoriBattle: the hero battle: the actor pool, monster entries and teams, actor motion and contacts, and the per-frame driving of the action slots.
#pragma once

#include <cstdint>

#include "modes/dori/battle/BattleActor.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "world/chars/CharRecords.h"
#include "world/chars/DoriPorts.h"

class CCharacterSkeleton;
class CCharDori;
class CCscvTable;
class CDoriZemra;
class CDrawTex;

// A monster entry is a row of the mode's object table, found by its id.
struct DoriMonsterEntry {
  OBJECT_TBL row;
};
static_assert(sizeof(DoriMonsterEntry) == 124);

class CDoriBattle : public CSeqSkeleton, public DoriBattlePort {
 public:
  static constexpr int kObjects = 1 + kExtraObjects;  // the player's, then the extra slots
  // Frames between two periodic damage hits.
  static constexpr int kDamageInterval = 60;
  // The drawables of battle objects belong to the hero mode's owner.
  static constexpr uint32_t kObjectOwnerId = 0x10000;
  static constexpr int kObjectDrawGroup = 2;
  // How far off the screen a thrown object is taken away.
  static constexpr float kRemoveMargin = 256.0f;
  static constexpr float kThrowSpeed = 40.0f;

  // Where enemies stand: formation place p starts at ((p + 9) x 32) authored pixels.
  static constexpr float kAuthoredScale = 0.375f;
  static constexpr float kGroundY = 206.0f / kAuthoredScale;
  static constexpr int kTeamPlaces = 16;
  // A knocked-back actor walks again once this close to the ground line.
  static constexpr float kLandingReach = 16.0f;
  // Attribute bit of a neutral object: never separated, outside win and loss.
  static constexpr int32_t kNeutralBit = 0x80;

  // Values the battle reads from the hero balance table; the defaults keep a
  // battle without a game state moving.
  struct Tuning {
    float speedFactor = 1.0f;      // row 17
    float recoveryDivisor = 1.0f;  // row 30 column 3
    int32_t dashPeriod = 1;        // row 35 column 2
    float groundLine = kGroundY;   // the shared bounce wall
    float frameRate = 60.0f;
  };

  // What the battle keeps of an object's motion beside its port record.
  struct Motion {
    float speedX = 0.0f;
    float speedY = 0.0f;
    uint8_t knocked = 0;
  };

  CDoriBattle();
  // Deletes the characters it made for its extra objects.
  ~CDoriBattle() override;

  // The request's integer holds the monster team in its low half and the
  // terrain in its high half; the text is the label a win starts.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;

  // Battle results.
  static constexpr int kLost = 0;
  static constexpr int kWon = 1;
  static constexpr int kUndecided = 3;
  // Field entry reasons after a battle.
  static constexpr int kFieldAfterWin = 3;
  static constexpr int kFieldAfterLoss = 4;
  static constexpr int kNoTeam = 0xFFFF;
  static constexpr int kLabelSize = 64;

  // 1 won, 0 lost, 3 go on: the edges of the arena and the enemies left decide.
  virtual int CheckEnd();
  // Rewards or messages, then the scene the battle returns to.
  virtual void FinishBattle(int result);
  // The hero's keys: item, escape (both escape keys) and dash.
  void ReadInput();
  // An equipment effect of the hero: 0 bars escape, 1 halves the gold.
  void OnEquipEffect(int32_t id);
  int Result() const { return result_; }
  int MonsterTeam() const { return monsterTeam_; }
  int Terrain() const { return terrain_; }
  const char* Label() const { return label_; }
  bool WonByElimination() const { return wonByElimination_; }

  // --- DoriBattlePort ---
  DoriBattleObject* PlayerObject() override { return &objects_[0]; }
  DoriBattleObject* ExtraObject(int i) override;
  DoriBattleObject* GetFreeObject() override;
  const DoriMonsterEntry* FindEntry(int32_t key) override;
  void CreateObject(DoriBattleObject* slot, int side, const DoriMonsterEntry* entry) override;
  void PlaceActor(DoriBattleObject* object) override;
  void KnockBack(DoriBattleObject* object, float strength, float angleRadians) override;

  // The object table the monster entries come from, the action table their
  // programs run and the stage's monster teams.
  void SetTables(CCscvTable* objectTable, CCscvTable* actionTable, const CCscvTable* monsterTeams = nullptr);
  void SetTuning(const Tuning& tuning);
  const Tuning& GetTuning() const { return tuning_; }

  // Makes the enemies of row `team` of the monster-team table in free pool
  // slots; a team outside the table makes none. Answers how many were made.
  int SpawnMonsterTeam(int team);
  // An enemy (team 2) or an ally object from an object row at formation place
  // `place`; its rewards count towards the sums when it is an enemy.
  BattleActor* SpawnEnemy(DoriBattleObject* slot, int place, int team, const DoriMonsterEntry* entry);
  int32_t ExpSum() const { return expSum_; }
  int32_t GoldSum() const { return goldSum_; }

  BattleActor& Actor(int i) { return objects_[i]; }
  BattleActor& Hero() { return objects_[0]; }

  // --- actor motion ---
  // The handler of the actor's state: walk, knock-back or fall.
  void StepActor(BattleActor& actor);
  // Dash bookkeeping; true when the actor moves at double speed this frame.
  bool DashStep(BattleActor& actor);
  void SetDash(bool on);
  void SetEscape(bool on);
  void SetNoEscape(bool on) { noEscape_ = on; }
  bool NoEscape() const { return noEscape_; }
  // Whether the two actors' hit rectangles overlap.
  static bool CheckHit(BattleActor& a, BattleActor& b);
  // Pushes touching actors apart by shares of the overlap that follow their forward speeds.
  void Separate(BattleActor& a, BattleActor& b);
  // The player's object takes the character (not owned) and its status block, on side 1.
  void SetPlayer(CCharacterSkeleton* character);
  // One frame: network commands, slot 0 of every object, touches, defeats,
  // periodic damage, then motion and placement.
  void StepObjects();

  const Motion& MotionOf(const DoriBattleObject* object) const;
  int Frame() const { return frame_; }
  int NetCommandsTaken() const { return netCommandsTaken_; }

  // ==== Drawing and backgrounds ====
  // The backgrounds' drawables belong to the battle's own owner.
  static constexpr uint32_t kBackgroundOwnerId = 0x10002;
  // Where the battle's ground pictures live: texture slots 24 to 37.
  static constexpr int kFirstGroundSlot = 24;
  static constexpr int kLastGroundSlot = 37;
  // One tile of the sky band, and the most tiles a frame draws.
  static constexpr float kSkyTileWidth = 640.0f;
  static constexpr float kSkyTileHeight = 172.0f;
  static constexpr int kMaxSkyTiles = 10;
  // The terrain on which the actors cast no shadows.
  int ShadowlessTerrain() const { return terrainsPerTexture_ * 4 + 1; }

  // Ground, black band, actors with their shadows, then the root's HUD.
  int Draw() override;
  // The sky band, scrolled with the quest time.
  virtual void DrawSky();
  // The ground image of the request's terrain.
  virtual void LoadGround();
  virtual void BuildBackground(int terrain);

  // Where the sky band starts and how many tiles cover the screen, for the
  // shown remaining time and the scroll period in ms (none at or below 0:
  // the band stands still).
  struct SkyBand {
    float firstX = 0.0f;
    int tiles = 0;
  };
  static SkyBand SkyBandAt(int32_t remainMs, int32_t periodMs);
  // The packed id of a ground sub-image the battle built for itself and
  // releases at exit (bit 0x8000 set), else 0.
  int32_t LoadedGroundId() const { return loadedGroundId_; }
  CDrawTex* GroundDrawable() const { return backdrop_.ground; }
  CDrawTex* SkyDrawable(int i) const { return i == 0 || i == 1 ? backdrop_.sky[i] : nullptr; }
  // Gives back the sub-image LoadGround built for a labelled battle.
  void ReleaseGround();

 protected:
  // A ground picture: its texture slot (-1 outside the ground slots) and its sub-image name.
  struct GroundCell {
    int slot = -1;
    char name[16] = {};
  };
  // Slot base + terrain / per texture, named (terrain mod per texture) x nameStep.
  GroundCell GroundCellOf(int terrain, int nameStep) const;
  // The two sky drawables from the root's sky picture in the back-layer slot.
  void BuildSky();
  // The shown remaining time, whole 10 ms.
  int32_t ShownRemainMs() const;
  // The battle's frame picture; the dungeon shades every actor and gives no
  // running draw order.
  void DrawFrame(bool everyShadow, bool runningOrder);

  // The drawables live as long as the battle; every one of the owner goes with it.
  struct Backdrop {
    CDrawTex* ground = nullptr;
    CDrawTex* sky[2] = {};
    Backdrop() = default;
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;
    ~Backdrop() { Release(); }
    void Release();
  };

  int groundBaseSlot_ = kFirstGroundSlot;
  int terrainsPerTexture_ = 2;
  // Sub-image names step by this much per terrain within a texture.
  int groundNameStep_ = 128;
  int32_t loadedGroundId_ = 0;
  Backdrop backdrop_;

 public:

  // ==== Attack resolution, damage and rewards ====
  // Both sides of a contact deal damage at once.
  void ResolveAttack(BattleActor& a, BattleActor& b);
  void SetKnockBack(BattleActor& actor, float speed, float angleRadians);

  // ==== Controls and camera ====
  virtual void UpdateCamera();
  // Nothing in an open battle; the dungeon's camera follows the hero here.
  virtual void FollowCamera() {}
  void UseItem(BattleActor& actor);
  // The escape hint's visibility, then the hero's input.
  void UpdateBattleUI();

 protected:
  // 0 the player's object, 1-128 the extras; -1 for anything else.
  int IndexOf(const DoriBattleObject* object) const;
  static bool Active(const DoriBattleObject& object) {
    return object.inUse && object.character != nullptr && (object.state == 0 || object.state == 1);
  }
  void RunSlot(DoriBattleObject& object, DoriBattleObject* other, int slot);
  void TakeNetCommands();
  void ResolveTouches();
  void ResolveDefeats();
  void ApplyPeriodicDamage();
  void Move(DoriBattleObject& object, Motion& motion);
  void FreeObject(DoriBattleObject& object);

  // The hero's actor in pool slot 0, placed at its team's edge.
  void SpawnDori(int team, CCharDori* hero);
  // Gravity with the shared bounce wall, then the state handler.
  void StepWithGravity(BattleActor& actor);
  void FrameContacts();
  bool OffLeft(const BattleActor& actor) const;
  bool OffRight(const BattleActor& actor) const;
  bool OffEdge(const BattleActor& actor, int edge) const { return edge == 1 ? OffLeft(actor) : OffRight(actor); }
  void WalkStep(BattleActor& actor);
  void KnockBackStep(BattleActor& actor);
  void FallStep(BattleActor& actor);
  void RunMotionSlot(BattleActor& actor) { RunSlot(actor, nullptr, 0); }

  BattleActor objects_[kObjects];
  Motion motion_[kObjects];
  bool owned_[kObjects] = {};  // whether the battle made (and deletes) the object's character
  DoriBattleObject* lastOpponent_[kObjects] = {};
  CCscvTable* objectTable_ = nullptr;
  CCscvTable* actionTable_ = nullptr;
  const CCscvTable* monsterTeams_ = nullptr;
  Tuning tuning_;
  int32_t expSum_ = 0;
  int32_t goldSum_ = 0;
  bool noEscape_ = false;
  bool halveGold_ = false;
  bool wonByElimination_ = false;
  bool runLabel_ = false;
  CDoriZemra* root_ = nullptr;
  int request_ = 0;
  int monsterTeam_ = -1;
  int terrain_ = 0;
  int result_ = kUndecided;
  int forwardEdge_ = 2;
  int backEdge_ = 1;
  int ownTeam_ = 1;
  int enemyTeam_ = 2;
  float arenaWidth_ = 1280.0f;
  char label_[kLabelSize] = {};
  // The hero's field place, put back when the battle ends.
  float savedHeroX_ = 0.0f;
  float savedHeroY_ = 0.0f;
  int32_t savedHeroDirection_ = 0;
  int frame_ = 0;
  int netCommandsTaken_ = 0;
};
