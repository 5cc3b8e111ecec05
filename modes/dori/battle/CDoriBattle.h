// CDoriBattle: the hero battle: the actor pool, monster entries and teams, actor motion and contacts, and the per-frame driving of the action slots.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/dori/battle/BattleActor.h"
#include "modes/dori/root/SkyBand.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "world/chars/CharRecords.h"
#include "world/chars/DoriPorts.h"

class CCharacterSkeleton;
class CCharDori;
class CCharFriend;
class CCscvTable;
class CDoriZemra;
class CDrawTex;
class DoriOnlineBattle;

// A monster entry is a row of the mode's object table, found by its id.
struct DoriMonsterEntry {
  OBJECT_TBL row;
};
static_assert(sizeof(DoriMonsterEntry) == 124);

class CDoriBattle : public CSeqSkeleton, public DoriBattlePort {
  friend class DoriOnlineBattle;

 public:
  static constexpr int kObjects = 1 + kExtraObjects;  // the hero's record, then the pool
  // The hero, then the companions and the online members.
  static constexpr int kListSize = 25;
  // The drawables of battle objects belong to the battle's owner; the destructor releases them all.
  static constexpr uint32_t kObjectOwnerId = 0x10002;
  static constexpr int kObjectKind = 2;
  static constexpr int kObjectDrawGroup = 2;

  // Where enemies stand: formation place p starts at ((p + 9) x 32) authored pixels.
  static constexpr float kAuthoredScale = 0.375f;
  static constexpr float kGroundY = 206.0f / kAuthoredScale;
  static constexpr int kTeamPlaces = 16;
  // A knocked-back actor walks again once this close to the ground line.
  static constexpr float kLandingReach = 16.0f;
  // Attribute bit of a neutral object: never separated, outside win and loss.
  static constexpr int32_t kNeutralBit = 0x80;
  static constexpr const char* kUiDesign = "DoriBattleUI";
  // Boss place before any boss is placed.
  static constexpr float kBossStartX = 2560.0f;

  // Values the battle reads from the hero balance table; the defaults keep a
  // battle without a game state moving.
  struct Tuning {
    float speedFactor = 1.0f;         // row 17 column 1
    float zoomA = 1.0f;               // row 23 column 1: the opening zoom
    float zoomB = 1.0f;               // row 23 column 2: the other one key 4 toggles to
    float recoveryDivisor = 1.0f;     // row 30 column 3
    int32_t dashPeriod = 1;           // row 35 column 2
    float groundLine = kGroundY;      // the shared bounce wall
    float frameRate = 60.0f;
  };

  CDoriBattle();
  // Closes the battle UI and deletes the characters it made for its pool.
  ~CDoriBattle() override;

  // The request's integer holds the monster team in its low half and the
  // terrain in its high half; the text is the label a win starts.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  // The quest's remaining time over the battle.
  int PostUpdate() override;

  // Battle results.
  static constexpr int kLost = 0;
  static constexpr int kWon = 1;
  static constexpr int kUndecided = 3;
  // An online battle that ends neither won nor lost: a tie, a time-out, a missing result.
  static constexpr int kForced = 2;
  // Field entry reasons after a battle.
  static constexpr int kFieldAfterWin = 3;
  static constexpr int kFieldAfterLoss = 4;
  static constexpr int kNoTeam = 0xFFFF;
  static constexpr int kLabelSize = 64;
  // No companions join a battle on this terrain.
  static constexpr int kLoneTerrain = 9;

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
  bool SideTwoWon() const { return sideTwoWin_; }
  float Zoom() const { return zoom_; }
  int ZoomMode() const { return zoomMode_; }
  float BossX() const { return bossX_; }
  float BossY() const { return bossY_; }

  // --- DoriBattlePort ---
  DoriBattleObject* PlayerObject() override { return &objects_[0]; }
  DoriBattleObject* ExtraObject(int i) override;
  DoriBattleObject* GetFreeObject() override;
  const DoriMonsterEntry* FindEntry(int32_t key) override;
  // An action program's new object: set up as SpawnEnemy does, at place 0.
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
  // A boss's frames become the ghost marker's dungeon pictures.
  void ShowBossToGhost(const BattleActor& actor, const OBJECT_TBL& row);
  // The hero's actor in the hero's record and list entry 0, at its team's edge.
  void SpawnDori(int team, CCharDori* hero);
  // Companion i of the root in a pool slot, appended to the actor list.
  BattleActor* SpawnFriend(DoriBattleObject* slot, int i, CCharFriend* companion);
  int32_t ExpSum() const { return expSum_; }
  int32_t GoldSum() const { return goldSum_; }

  BattleActor& Actor(int i) { return objects_[i]; }
  // Whether the actor is in the actor list (the hero, companions, online members).
  bool IsListed(const BattleActor& actor) const;
  BattleActor& Hero() { return objects_[0]; }
  // Entry i of the actor list, or null.
  BattleActor* Listed(int i) const { return i >= 0 && i < kListSize ? list_[i] : nullptr; }
  // The hero stays; a listed actor only goes inactive; a pooled one is freed with its character.
  void RemoveActor(BattleActor& actor);
  // Before the root deletes a character: its actor goes as by RemoveActor.
  void RemoveActorOf(const CCharacterSkeleton* character);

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
  // The hero's record takes the character (not owned) and its status block, on side 1.
  void SetPlayer(CCharacterSkeleton* character);

  int NetCommandsTaken() const { return netCommandsTaken_; }

  // ==== Online play ====
  // A packet of another machine (or this one) for the battle; 0 when queued,
  // -1 when dropped (offline, a sender outside 0-3, the queue full).
  int PushNetEvent(int sender, const uint8_t* packet);
  // The online part of the battle; null offline.
  DoriOnlineBattle* Online() { return online_.get(); }
  // A member's hero (owned by the root) in a pool record and the actor list,
  // at its team's edge; `reuse` is the member's earlier record, if any. Null
  // when the pool or the list is full.
  BattleActor* SpawnMember(int team, CCharDori* hero, BattleActor* reuse);
  // Whether the arena is the dungeon's double-wide one.
  virtual bool IsDungeon() const { return false; }

  // ==== Drawing and backgrounds ====
  // The backgrounds' drawables belong to the battle's own owner.
  static constexpr uint32_t kBackgroundOwnerId = 0x10002;
  // Where the battle's ground pictures live: texture slots 24 to 37.
  static constexpr int kFirstGroundSlot = 24;
  static constexpr int kLastGroundSlot = 37;
  // One tile of the sky band.
  static constexpr float kSkyTileWidth = 640.0f;
  static constexpr float kSkyTileHeight = 172.0f;
  // The band covers the screen's width.
  static constexpr float kSkyCoverWidth = 1280.0f;
  // The terrain on which the actors cast no shadows.
  int ShadowlessTerrain() const { return terrainsPerTexture_ * 4 + 1; }

  // Ground, black band, actors with their shadows, then the root's HUD.
  int Draw() override;
  // The sky band, scrolled with the quest time.
  virtual void DrawSky();
  // The ground image of the request's terrain.
  virtual void LoadGround();
  virtual void BuildBackground(int terrain);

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
  // The request's ground picture, or slot -1 with a log line when the terrain names none.
  GroundCell RequestedGround() const;
  // The two sky drawables from the root's sky picture in the back-layer slot.
  virtual void BuildSky();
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

  // Where the ground picture is drawn and which part of it: the battle's
  // covers the screen down to the black band under the arena.
  struct GroundPlace {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1280.0f;
    float height = 652.5f;
    float sourceWidth = 1280.0f;
    float sourceHeight = 720.0f;
  };

  int groundBaseSlot_ = kFirstGroundSlot;
  int terrainsPerTexture_ = 2;
  GroundPlace groundPlace_;
  // Sub-image names step by this much per terrain within a texture.
  int groundNameStep_ = 128;
  int32_t loadedGroundId_ = 0;
  Backdrop backdrop_;
  // The root's sky picture as BuildSky last found it.
  sky::Picture skyPicture_;

 public:

  // ==== Attack resolution, damage and rewards ====
  // How far a contact pushes an actor, by where on the arena it happens: a
  // position at or above x1 gives v1, at or below x2 gives v2, and between
  // them the value runs from v2 to v1.
  struct ResistCurve {
    float x1 = 1.0f;
    float x2 = 0.0f;
    float v1 = 1.0f;
    float v2 = 1.0f;
    float At(float position) const;
  };
  // Damage and knock-back values from the hero balance table; the defaults
  // keep a battle without a game state fighting.
  struct AttackTuning {
    int32_t baseDamage = 0;        // row 16: added to every hit
    float knockBase = 0.0f;        // row 18 column 1
    float knockBonus = 0.0f;       // row 18 column 2: added to the damage before the weight counts
    float knockCap = 0.0f;         // row 18 column 3: no knock-back is faster than this
    int32_t critChance = 0;        // row 19 column 1, percent
    float critMultiplier = 1.0f;   // row 19 column 2
    ResistCurve attackerCurve;     // rows 28 and 29, columns 1 and 2
    ResistCurve defenderCurve;     // rows 28 and 29, columns 3 and 4
    float knockAngle = 0.0f;       // row 30 column 1, in radians
    float knockFloor = 0.0f;       // minus row 30 column 2: the fastest knock speed
    int32_t stunMin = 0;           // row 34 columns 1 and 2
    int32_t stunMax = 0;
  };
  // Kinds of characters that contacts treat apart (an object row's kind).
  static constexpr int32_t kKindBoss = 2;
  static constexpr int32_t kKindSilent = 4;  // no damage numbers, no messages
  // Attribute bits that are no weakness: plain, handed over, neutral.
  static constexpr int32_t kHandOverBit = 0x40;
  static constexpr int32_t kPlainBit = 0x01;

  // Both sides of a contact deal damage at once; A is the member of team 1.
  void ResolveAttack(BattleActor& a, BattleActor& b);
  // Knocks an actor back along the angle and stuns it by the speed and its weight.
  void SetKnockBack(BattleActor& actor, float speed, float angleRadians);
  // The critical roll of a contact: 0 none, 1 A's, 2 B's (ties go to A).
  int CritRoll(const BattleActor& a, const BattleActor& b);
  void SetAttackTuning(const AttackTuning& tuning) { attack_ = tuning; }
  const AttackTuning& GetAttackTuning() const { return attack_; }
  bool HeroDiedInEvent() const { return heroDiedInEvent_; }
  // A won battle's experience and gold (halved by the equipment effect) to
  // the hero, the gold statistic, and the lines that tell of them.
  void PayRewards(CCharDori* hero);

 protected:
  // What one contact has settled so far.
  struct Contact {
    int32_t toB = 0;  // U: the damage A deals
    int32_t toA = 0;  // R: the damage B deals back
    bool weakness = false;
    bool aHit = false;
    bool aLineWritten = false;
  };
  void ReadAttackTuning();
  // The kind of an actor's character: its object row's, or a hero's side.
  static int32_t KindOf(const BattleActor& actor);
  static bool HasRow(const BattleActor& actor);
  bool IsOwnHero(const BattleActor& actor) const;
  void DamageNumber(const BattleActor& actor, int32_t damage, float drift);
  void WriteContactLines(BattleActor& a, BattleActor& b, Contact& hit);
  void WriteAttackerLine(BattleActor& a, const Contact& hit);
  void WriteDefenderLine(BattleActor& b, const Contact& hit);
  void KillDefender(BattleActor& a, BattleActor& b, const Contact& hit);
  // The knock speed of a contact's damage for an actor at a curve's factor.
  float KnockSpeed(int32_t damage, const BattleActor& actor, float factor) const;
  void ExchangeKnockBack(BattleActor& a, BattleActor& b, const Contact& hit);
  void PlayHitSound(const BattleActor& a);
  // Out of HP: thrown back, its defeat program run, and the hero's death started.
  void StartDying(BattleActor& actor, BattleActor* opponent, float speed);
  void SetLastOpponent(BattleActor& actor, BattleActor* opponent);
  // Speed along the angle's cosine, stun and state of a knock-back, without its vertical part.
  void KnockAlong(BattleActor& actor, float speed, float angleRadians);

  AttackTuning attack_;
  bool heroDiedInEvent_ = false;

 public:

  // ==== Controls and camera ====
  virtual void UpdateCamera();
  // Nothing in an open battle; the dungeon's camera follows the hero here.
  virtual void FollowCamera() {}
  void UseItem(BattleActor& actor);
  // The escape hint's visibility, then the hero's input.
  void UpdateBattleUI();
  // A developer aid: while key 12 is held an actor is drawn in its team's
  // colour instead of `colour`.
  uint32_t DebugTint(const BattleActor& actor, uint32_t colour) const;

 protected:
  // A setting text as a message line and then the log's blank separator;
  // "<YUSHA_NAME>" becomes the hero's name. A text the list lacks adds no line.
  void AddSettingMessage(const char* name, bool separatorAlways = false);
  // Whether the battle was opened in layer 3 over a suspended field.
  static bool OverSuspendedField();
  // Closes layers 3 and 4 and lets the suspended field run and draw again.
  static void ResumeSuspendedField();
  // One line when the start of a battle finds no free pool record.
  static void LogPoolFull();
  // 0 the hero's record, 1-128 the pool; -1 for anything else.
  int IndexOf(const DoriBattleObject* object) const;
  static bool Active(const DoriBattleObject& object) {
    return object.inUse && object.character != nullptr && (object.state == 0 || object.state == 1);
  }
  void RunSlot(DoriBattleObject& object, DoriBattleObject* other, int slot);
  void TakeNetCommands();
  void ResolveDefeats();
  // Frees a pool record, deleting the character when the battle made it.
  void FreeObject(DoriBattleObject& object);
  // A new character for the object row in the slot; false when none can be made.
  bool MakeObject(BattleActor& actor, int team, const DoriMonsterEntry* entry);
  // Hero balance values, opening the battle UI.
  void ReadTuning();
  void SpawnCompanions();
  // The seven screen wipes of the start and the end, in a draw group.
  static void SpawnWipes(int group);
  void ShowEscapeText();
  // Gravity with the shared bounce wall, then the state handler.
  void StepWithGravity(BattleActor& actor);
  void FrameContacts();
  bool OffLeft(const BattleActor& actor) const;
  bool OffRight(const BattleActor& actor) const;
  bool OffEdge(const BattleActor& actor, int edge) const { return edge == 1 ? OffLeft(actor) : OffRight(actor); }
  void WalkStep(BattleActor& actor);
  void KnockBackStep(BattleActor& actor);
  // The falling actor's spin, kept in the actor and shown by its sprite.
  void SpinSprite(BattleActor& actor, float rotation);
  void FallStep(BattleActor& actor);
  void RunMotionSlot(BattleActor& actor) { RunSlot(actor, nullptr, 0); }

  BattleActor objects_[kObjects];
  bool owned_[kObjects] = {};  // whether the battle made (and deletes) the object's character
  DoriBattleObject* lastOpponent_[kObjects] = {};
  BattleActor* list_[kListSize] = {};
  CCscvTable* objectTable_ = nullptr;
  CCscvTable* actionTable_ = nullptr;
  const CCscvTable* monsterTeams_ = nullptr;
  Tuning tuning_;
  float largestEnemySize_ = 0.0f;
  int32_t expSum_ = 0;
  int32_t goldSum_ = 0;
  bool noEscape_ = false;
  bool halveGold_ = false;
  bool wonByElimination_ = false;
  // Online: a hero of side 2 left by the far gate, which ends its fight undecided.
  bool sideTwoWin_ = false;
  bool runLabel_ = false;
  // The dungeon leaves the hero's dash marker as its fight left it.
  bool keepDashMarker_ = false;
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
  float arenaHeight_ = 720.0f;
  float bossX_ = kBossStartX;
  float bossY_ = 0.0f;
  float zoom_ = 1.0f;
  float targetZoom_ = 1.0f;
  int zoomMode_ = 0;
  char label_[kLabelSize] = {};
  // The field's state, put back when the battle ends.
  struct SavedField {
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    float heroX = 0.0f;
    float heroY = 0.0f;
    float heroScale = 1.0f;
    int32_t heroDirection = 0;
    float viewOffset[3] = {};
    bool taken = false;
  } saved_;
  int netCommandsTaken_ = 0;
  std::unique_ptr<DoriOnlineBattle> online_;

 private:
  // The hero's fighting figure, team, place at its team's edge and speed.
  void SetUpHeroActor(BattleActor& actor, int team, CCharDori* hero);
};
