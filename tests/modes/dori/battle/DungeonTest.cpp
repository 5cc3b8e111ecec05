// Tests of the dungeon and castle battle: its request text, the warp and the castle's clear on a win, the hero kept alive at the castle's end, the follow-and-zoom camera, and its drawing (ground sheets, shadows, the wide sky).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modes/dori/DoriSceneClasses.h"
#include "modes/dori/battle/CDoriDungeon.h"
#include "modes/dori/battle/DoriOnlineBattle.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/TableRecords.h"
#include "tests/modes/dori/battle/BattleFixture.h"
#include "tests/modes/dori/battle/DrawProbe.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tests/support/SceneBindings.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/GamePacketWriter.h"
#include "tools/writers/ObjectTableWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/GalleryListWriter.h"
#include "tools/writers/ImageWriter.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CCharacterSkeleton.h"
#include "world/effect/EffectPool.h"

namespace {

using battletest::kSlimeId;
using hgtools::ObjectTableWriter;

// These ids are keys of the object table the fixture writes. The teams name their members by them,
// so an id used in a team needs a row of its own in that table.
constexpr int32_t kBossId = 20;
constexpr int32_t kBigBossId = 30;
// The balance row the dungeon takes its two zooms from. The fixture builds kZoomRow + 1 rows,
// which makes this the last one, index 24 of 25.
constexpr int kZoomRow = 24;
constexpr float kZoomA = 1.0f;
constexpr float kZoomB = 1.5f;

using battletest::DrawProbe;

// Encounter rows draw one team each, so a row's team is known:
// row 0 team 1 (a slime), row 1 team 2 (two slimes), row 2 team 3 (a slime
// and a boss), row 3 team 4 (two slimes and a boss), row 4 team 5 (a big boss).
constexpr int kTeamOfRow[] = {1, 2, 3, 4, 5};

// The fixture stands in for the running game: a root scene on layer 1, the dungeon's scene id on
// layer 2, and the balance, object, team and encounter tables a fight is built from. A test calls
// Start with a mode and a request text, changes actors directly, then runs CheckEnd, Update or the
// camera steps and reads the outcome from the dungeon, the root and the layers.
class DungeonTest : public roottest::RootFixture {
 protected:
  // The layers have to exist before the root can be put on one, and the tables have to be loaded
  // before Start, because Init already makes the enemies from them.
  DungeonTest() {
    AddLayers();
    root_ = new CDoriZemra();
    CSeqManager& layer = global_->seqManager->Layer(1);
    layer.scene = root_;  // the layers delete it with the game state
    layer.currentSceneId = kDoriRootSceneId;
    // Start makes the dungeon without the scene manager, so layer 2 is given the dungeon's id by
    // hand. The scene a finished fight asks for is read back from this layer.
    Layer(2).currentSceneId = kDoriDungeonSceneId;
    root_->questFlags = CDoriZemra::kQuestTimerOn | CDoriZemra::kPauseAllowed;
    // A won dungeon sets the encounter countdown back to this interval, so the test of a win
    // expects exactly 3.
    root_->encounterInterval = 3;

    // The other rows are filled with plain ones so that row 24 exists; only that row carries
    // distinct values. A test that needs other numbers replaces the whole table before it calls
    // Start.
    std::vector<tagCscvBallance> balance(kZoomRow + 1, roottest::BalanceRow("row", 1.0f, 1.0f, 1.0f));
    balance[kZoomRow] = roottest::BalanceRow("DungeonZoom", kZoomA, kZoomB);
    Balance(balance);

    // The gold values differ on purpose: a slime pays 9 and a boss 1, so a payout shows who was
    // counted. Two slimes and a boss come to 19.
    OBJECT_TBL slime = ObjectTableWriter::Row(kSlimeId, "slime");
    slime.hp = 5;
    slime.exp = 4;
    slime.gold = 9;
    slime.speed = 1;
    OBJECT_TBL boss = ObjectTableWriter::Row(kBossId, "boss");
    boss.hp = 50;
    boss.exp = 100;
    boss.gold = 1;
    boss.category = 2;
    // A copy of the boss that differs only in its id and cell unit. A different zoom in a fight
    // against it therefore comes from its size.
    OBJECT_TBL bigBoss = boss;
    bigBoss.id = kBigBossId;
    bigBoss.cellUnit = 2;
    CCscvTable& objects = root_->tables[CDoriZemra::kObjectSlot];
    objects.Storage().Assign(hgtools::ContainerWriter()
                                 .Add("DoriObjectTbl", "", ObjectTableWriter().Add(slime).Add(boss).Add(bigBoss).Bytes())
                                 .Bytes());
    EXPECT_TRUE(LoadObjectTable(&objects));

    hgtools::MonsterTeamWriter teams;
    // Team 0 stays empty so that the real teams are numbered from 1, matching kTeamOfRow. Without
    // it each row would fight the team after the one intended.
    teams.Add({});
    teams.Add({kSlimeId});
    teams.Add({kSlimeId, kSlimeId});
    teams.Add({kSlimeId, kBossId});
    teams.Add({kSlimeId, kSlimeId, kBossId});
    teams.Add({kBigBossId});
    CCscvTable& teamTable = root_->tables[CDoriZemra::kMonsterTeamSlot];
    teamTable.Storage().Assign(roottest::DictionaryOf({{"teams", teams.Bytes()}}));
    EXPECT_TRUE(teamTable.Load("teams.dat"));

    // The rows run from 0 to 4, so a request for encounter 9 finds no row and makes no enemies.
    hgtools::EncounterTableWriter encounters;
    for (int team : kTeamOfRow) encounters.Add({team});
    CCscvTable& encounterTable = root_->tables[CDoriZemra::kEncounterSlot];
    encounterTable.Storage().Assign(roottest::DictionaryOf({{"encounters", encounters.Bytes()}}));
    EXPECT_TRUE(encounterTable.Load("encounters.dat"));
  }
  // The dungeon is dropped by hand because members are destroyed only after this body has run,
  // which would be after the scene bindings are forgotten. It also goes before the base fixture
  // takes down the game state it works on.
  ~DungeonTest() override {
    dungeon_.reset();
    hgtest::ForgetSceneBindings();
  }

  // The setting texts the dungeon logs; they carry conversions that must be
  // copied, never taken as a format.
  void LoadLabels() { SettingTexts({{"DungeonBattle", "Dungeon %s%n"}, {"SatanCastleBattle", "Castle %d"}}); }

  // Calling this again destroys the dungeon before it, so a reference from an earlier call must
  // not be used afterwards. The new object is constructed while the old one still exists, but its
  // Init runs after the old one is gone.
  CDoriDungeon& Start(int mode, const char* text) {
    dungeon_ = std::make_unique<CDoriDungeon>();
    dungeon_->Init(mode, text);
    return *dungeon_;
  }
  // The hero's character in the root state, which outlives the fight and holds the gold and the
  // saved HP. The dungeon's own Hero() is the battle actor instead, with the position and the
  // fight's status.
  CCharDori& Hero() { return *root_->State().ownHero; }
  CSeqManager& Layer(int i) { return global_->seqManager->Layer(i); }
  // Counting starts at 1 because actor 0 is the hero. The result is the number of slots in use, so
  // removed enemies still count until their slot is freed.
  int EnemiesMade() {
    int made = 0;
    for (int i = 1; i < CDoriBattle::kObjects; ++i) made += dungeon_->Actor(i).inUse ? 1 : 0;
    return made;
  }
  // Sets the state directly, skipping the fall and the throw, so the very next check for the end
  // already finds no enemy left. Free slots are left alone.
  void DefeatAll() {
    for (int i = 1; i < CDoriBattle::kObjects; ++i) {
      if (dungeon_->Actor(i).inUse) dungeon_->Actor(i).state = kActorRemoved;
    }
  }
  // Compares the whole text, so a label whose conversions had been expanded would not be found.
  bool Logged(const char* text) const {
    for (const auto& entry : root_->messageLog) {
      if (std::strcmp(entry.text, text) == 0) return true;
    }
    return false;
  }

  CDoriZemra* root_ = nullptr;
  std::unique_ptr<CDoriDungeon> dungeon_;
};

// The text reads as encounter_terrain/warp/label. In "3_2/150_10_20/Label" the 3 picks encounter
// row 3, which draws team 4 with its three enemies, and the 2 is the terrain. A refused text
// leaves encounter and terrain at 0, the team at -1, both texts empty and no enemy made.
TEST_F(DungeonTest, TheRequestTextNamesEncounterTerrainWarpAndLabel) {
  struct Case {
    const char* text;
    bool refused;
    int encounter;
    int team;  // -1 none
    int terrain;
    int enemies;
    const char* warp;
    const char* label;
  };
  const Case cases[] = {
      {"3_2/150_10_20/Label", false, 3, 4, 2, 3, "150_10_20", "Label"},
      {"Label", false, 0, 1, 0, 1, "", ""},               // no "/": encounter 0, terrain 0, no label
      {"", false, 0, 1, 0, 1, "", ""},
      {"1_3/", false, 1, 2, 3, 2, "", ""},                // the castle's tiles leave the warp empty
      {"2/7_1_1", false, 2, 3, 0, 2, "7_1_1", ""},        // a missing terrain is 0
      {"_1/w/L/extra", false, 0, 1, 1, 1, "w", "L"},      // a missing encounter is 0; a fourth part is ignored
      {"9_0/w/L", false, 9, -1, 0, 0, "w", "L"},          // a row the table lacks fights nobody
      {"1_0/%s%n%d/%n%s", false, 1, 2, 0, 2, "%s%n%d", "%n%s"},  // texts are copied as they stand
      {"-1_0/w/L", true, 0, -1, 0, 0, "", ""},
      {"abc_2/w/L", true, 0, -1, 0, 0, "", ""},
      {"3x_2/w/L", true, 0, -1, 0, 0, "", ""},
      {"3_-2/w/L", true, 0, -1, 0, 0, "", ""},
      {"3_99999/w/L", true, 0, -1, 0, 0, "", ""},         // beyond the request's terrain half
      {"99999999999_0/w", true, 0, -1, 0, 0, "", ""},     // beyond any index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, c.text);
    EXPECT_EQ(dungeon.Refused(), c.refused);
    EXPECT_EQ(dungeon.Encounter(), c.encounter);
    EXPECT_EQ(dungeon.MonsterTeam(), c.team);
    EXPECT_EQ(dungeon.Terrain(), c.terrain);
    EXPECT_EQ(EnemiesMade(), c.enemies);
    EXPECT_STREQ(dungeon.WarpText(), c.warp);
    EXPECT_STREQ(dungeon.Label(), c.label);
  }

  // A warp text longer than the dungeon keeps is cut, not refused: of 100 letters 63 remain.
  const std::string longWarp = "1_0/" + std::string(100, 'w');
  EXPECT_EQ(std::strlen(Start(CDoriDungeon::kDungeon, longWarp.c_str()).WarpText()), 63u);
  EXPECT_FLOAT_EQ(dungeon_->Hero().x, 32.0f / CDoriBattle::kAuthoredScale);
}

// The encounter -3 is refused, so the first Update already ends the fight as lost. Even in castle
// mode that clears nothing, and the warp named in the text is not handed to the field.
TEST_F(DungeonTest, ARefusedRequestSendsTheHeroBackWithoutAFight) {
  CDoriDungeon& dungeon = Start(CDoriDungeon::kCastle, "-3_0/150_10_20/Label");
  dungeon.Update();
  EXPECT_EQ(dungeon.Result(), CDoriBattle::kLost);
  EXPECT_EQ(root_->questCleared, 0);
  EXPECT_EQ(Layer(2).requestedSceneId, kDoriFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, CDoriBattle::kFieldAfterLoss);
  EXPECT_STREQ(Layer(2).requestText, "");
}

// Row 3 fights two slimes and a boss, so the full pay is 9 + 9 + 1. One Update after the last
// enemy is gone both decides the win and leaves the request for the field, with the warp as its
// text.
TEST_F(DungeonTest, AWonDungeonPaysInFullAndWarpsTheFieldToItsTile) {
  LoadLabels();
  CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, "3_2/150_10_20/Label");
  EXPECT_TRUE(Logged("Dungeon %s%n"));
  EXPECT_FALSE(Logged("Castle %d"));
  dungeon.OnEquipEffect(1);  // halves a battle's gold, not a dungeon's
  const int32_t gold = Hero().gold;
  DefeatAll();
  dungeon.Update();
  EXPECT_EQ(dungeon.Result(), CDoriBattle::kWon);
  EXPECT_TRUE(dungeon.WonByElimination());
  EXPECT_EQ(Hero().gold, gold + 9 + 9 + 1);
  EXPECT_EQ(root_->encounterCountdown, 3);
  EXPECT_EQ(Layer(2).requestedSceneId, kDoriFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, CDoriDungeon::kFieldAfterDungeon);
  EXPECT_STREQ(Layer(2).requestText, "150_10_20");
  EXPECT_STREQ(dungeon.Label(), "Label");
  Hero().hitFlash = 3;
  dungeon.Exit();
  EXPECT_EQ(Hero().hitFlash, 3) << "the dungeon leaves the dash marker as the fight left it";

  // The field takes the warp: flag 150 and tile (10, 20) of a map that holds it.
  std::string warp = Layer(2).requestText;
  // The warp was copied out of the layer first; the dungeon then goes before the field scene takes
  // over the same root.
  dungeon_.reset();
  hgtools::ScratchGameFolder folder;
  folder.Write("res/mapdata/field.map", hgtools::TileMapWriter(16, 24).Bytes());
  DoriRootState& state = root_->State();
  ASSERT_TRUE(state.maps[0]->Load("res/mapdata/field.map", 64, 64, CMapChip::kHero, 22, 23));
  state.currentMap = 0;
  CDoriField field;
  field.Init(CDoriDungeon::kFieldAfterDungeon, warp.c_str());
  EXPECT_TRUE(global_->eventFlags->Test(150));
  EXPECT_FLOAT_EQ(root_->State().fieldX, 10 * CDoriField::kGrid);
  EXPECT_FLOAT_EQ(root_->State().fieldY, 20 * CDoriField::kGrid);
}

// The arena is 2560 wide, so 1500 lies inside it and 2700 beyond its end. The enemies are still
// standing, which is why the win is not one by elimination.
TEST_F(DungeonTest, TheHeroReachingTheFarEdgeWinsTheDungeon) {
  CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, "1_0/7_1_1");
  dungeon.Hero().x = 1500.0f;  // past a battle's edge, still inside the dungeon
  EXPECT_EQ(dungeon.CheckEnd(), CDoriBattle::kUndecided);
  dungeon.Hero().x = 2700.0f;
  EXPECT_EQ(dungeon.CheckEnd(), CDoriBattle::kWon);
  EXPECT_FALSE(dungeon.WonByElimination());
}

// Here the dungeon runs on layer 3 above a field on layer 2 that is switched off. The win must
// close the dungeon's own layer and switch the field's bits on again, while layer 2 gets no scene
// request, since a request would replace the field that is waiting there.
TEST_F(DungeonTest, AWinOverTheSuspendedFieldWakesItInsteadOfWarping) {
  Layer(3).currentSceneId = kDoriDungeonSceneId;
  Layer(2).currentSceneId = kDoriFieldSceneId;
  Layer(2).enableBits = 0;
  CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, "");
  dungeon.FinishBattle(CDoriBattle::kWon);
  EXPECT_EQ(Layer(3).requestedSceneId, 1);
  EXPECT_EQ(Layer(2).requestedSceneId, 0);
  EXPECT_EQ(Layer(2).enableBits, 0x12u);
}

TEST_F(DungeonTest, ALostDungeonReturnsPlainlyAndClearsTheEffects) {
  CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, "1_0/150_10_20/Label");
  const int effect = EffectEntry(0, 1, 0.0f, 0.0f, 0.0f, kEffectTypeFirst, 0, 0.0f, 0.0f);
  // The entry returns the effect's slot, which is used as an index below, so a negative result has
  // to stop the test here.
  ASSERT_GE(effect, 0);
  const int32_t gold = Hero().gold;
  dungeon.Actor(1).x = -500.0f;  // an enemy past the hero's back edge
  dungeon.Update();
  EXPECT_EQ(dungeon.Result(), CDoriBattle::kLost);
  EXPECT_EQ(Hero().gold, gold);
  EXPECT_EQ(Layer(2).requestInt, CDoriBattle::kFieldAfterLoss);
  EXPECT_STREQ(Layer(2).requestText, "");
  EXPECT_EQ(EffectSlotAt(effect).active, 0);
}

TEST_F(DungeonTest, TheCastleFallsToTheFarGateOrToTheLastEnemyOnce) {
  LoadLabels();
  struct Case {
    const char* what;
    bool gate;
  };
  for (const Case& c : {Case{"the far gate", true}, Case{"the last enemy", false}}) {
    SCOPED_TRACE(c.what);
    // The clear flag and the request are reset for each round; otherwise the second case would
    // pass on what the first one left behind.
    root_->questCleared = 0;
    Layer(2).requestedSceneId = 0;
    CDoriDungeon& dungeon = Start(CDoriDungeon::kCastle, "2_0/");
    EXPECT_TRUE(Logged("Castle %d"));
    if (c.gate) {
      dungeon.Hero().x = 2700.0f;
    } else {
      DefeatAll();
    }
    // The first frame already brings the clear. The two further frames check that it is not
    // repeated while the castle stays undecided.
    for (int frame = 0; frame < 3; ++frame) dungeon.Update();
    // The stage clear replaces the scenes; the castle itself stays undecided.
    EXPECT_EQ(dungeon.Result(), CDoriBattle::kUndecided);
    EXPECT_EQ(root_->questCleared, 1);
    EXPECT_EQ(Layer(2).requestedSceneId, CDoriZemra::kStaffRollSceneId);
    EXPECT_EQ(dungeon.WonByElimination(), !c.gate);
  }
}

// Online, defeating the last enemy decides nothing; only a far gate does. CheckEnd then reports a
// win for either side, but that is just this machine's claim. The dungeon waits in the sync state
// until the result comes back, and a hero on side 2 then ends with kForced instead of kWon. The
// castle's stage clear does not happen online.
TEST_F(DungeonTest, OnlineOnlyTheFarGateEndsItAndASideTwoHeroEndsUndecided) {
  root_->State().online = true;
  struct Case {
    const char* what;
    int mode;
    int role;  // 1 puts the hero on side 2
    bool gate;
    int checkEnd;
    int result;  // once the claim comes back as a win
  };
  const Case cases[] = {
      {"dungeon gate, side 1", CDoriDungeon::kDungeon, 0, true, CDoriBattle::kWon, CDoriBattle::kWon},
      {"dungeon gate, side 2", CDoriDungeon::kDungeon, 1, true, CDoriBattle::kWon, CDoriBattle::kForced},
      {"castle gate wins online, no clear", CDoriDungeon::kCastle, 0, true, CDoriBattle::kWon, CDoriBattle::kWon},
      {"dungeon last enemy", CDoriDungeon::kDungeon, 0, false, CDoriBattle::kUndecided, CDoriBattle::kUndecided},
      {"castle last enemy", CDoriDungeon::kCastle, 0, false, CDoriBattle::kUndecided, CDoriBattle::kUndecided},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root_->questCleared = 0;
    // The role and the battle data have to be set before Start, which puts the hero on a side and
    // makes the online part from them.
    Hero().role = c.role;
    Hero().battle.battleId = 400001;
    Hero().battle.participants = 1;
    CDoriDungeon& dungeon = Start(c.mode, "1_0/7_1_1");
    ASSERT_NE(dungeon.Online(), nullptr);
    if (c.gate) {
      // The far gate of each side is the other's start.
      dungeon.Hero().x = c.role == 1 ? -500.0f : 2700.0f;
    } else {
      DefeatAll();
    }
    EXPECT_EQ(dungeon.CheckEnd(), c.checkEnd);
    EXPECT_EQ(dungeon.SideTwoWon(), c.gate && c.role == 1);
    EXPECT_EQ(root_->questCleared, 0);
    // Without a claim there is no result to wait for, so the cases that stay undecided end here.
    if (c.checkEnd != CDoriBattle::kWon) continue;
    // Alone in the battle, this machine leads: its own claim decides.
    dungeon.Update();
    ASSERT_EQ(dungeon.Online()->State(), DoriOnlineBattle::ADH_STS_SYNC_RESULT);
    // The two packets are fed in the order in which the exchange takes them, first the pre-result
    // and then the result. The loop after them is bounded, so a claim that is not answered fails
    // the check instead of hanging the test.
    dungeon.PushNetEvent(0, hgtools::WritePreResult(1, 0, 0).data());
    dungeon.PushNetEvent(0, hgtools::WriteResult(1).data());
    for (int frame = 0; frame < 3 && dungeon.Result() == CDoriBattle::kUndecided; ++frame) dungeon.Update();
    EXPECT_EQ(dungeon.Result(), c.result);
  }
}

// Row 1 makes two slimes, actors 1 and 2. In the castle, once both are falling, CheckEnd lifts a
// hero at 0 HP back to 1, so the hero cannot die while the last bodies fly off. One slime still
// walking, or a plain dungeon, leaves the HP at 0. Dying enemies are not yet removed, so the fight
// stays undecided in each case.
TEST_F(DungeonTest, OnceEveryCastleEnemyIsDownTheHeroCannotDie) {
  struct Case {
    const char* what;
    int mode;
    int32_t enemyState;
    int32_t hpAfter;
  };
  const Case cases[] = {
      {"castle, enemies dying", CDoriDungeon::kCastle, kActorDying, 1},
      {"castle, an enemy still walking", CDoriDungeon::kCastle, kActorWalking, 0},
      {"dungeon, enemies dying", CDoriDungeon::kDungeon, kActorDying, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDoriDungeon& dungeon = Start(c.mode, "1_0/");
    dungeon.Actor(1).state = kActorDying;
    dungeon.Actor(2).state = c.enemyState;
    dungeon.Hero().status[kStatHp] = 0;
    EXPECT_EQ(dungeon.CheckEnd(), CDoriBattle::kUndecided);
    EXPECT_EQ(dungeon.Hero().status[kStatHp], c.hpAfter);
    // The character the field reads afterwards keeps the saved HP too.
    if (c.hpAfter == 1) {
      EXPECT_EQ(Hero().GetAttributes()[kStatHp], 1);
    }
  }
}

TEST_F(DungeonTest, TheZoomClosesInAsTheBossComesNear) {
  struct Case {
    float distance;
    float target;
  };
  const Case cases[] = {
      {2560.0f, kZoomA},  // far right: out to zoom A
      {0.0f, kZoomB},     // next to it: in to zoom B
      {1280.0f, kZoomA},  // half the arena: B x 0.5 is below A
      {640.0f, 1.125f},
      {-640.0f, 1.875f},  // a boss behind the hero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // The expected values follow the larger of A and B x (1 - distance / arena). At 640 that is
    // 1.5 x 0.75 = 1.125; at 1280 it is 0.75, so A = 1 holds. There is no upper limit: a boss 640
    // behind the hero gives 1.5 x 1.25 = 1.875.
    EXPECT_FLOAT_EQ(CDoriDungeon::ZoomTarget(kZoomA, kZoomB, 100.0f, 100.0f + c.distance, 2560.0f), c.target);
  }

  CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, "2_0/");
  EXPECT_FLOAT_EQ(dungeon.ZoomA(), kZoomA);
  EXPECT_FLOAT_EQ(dungeon.ZoomB(), kZoomB);
  EXPECT_EQ(dungeon.ZoomMode(), 1);
  // Team 3 lists the slime first and the boss second, so the boss is actor 2.
  BattleActor& boss = dungeon.Actor(2);
  boss.x = dungeon.Hero().x + 40.0f;
  dungeon.PlaceActor(&boss);  // where the battle records its boss
  dungeon.FollowCamera();
  dungeon.UpdateCamera();
  // One frame closes a fifteenth of the way.
  const float target = dungeon.TargetZoom();
  // At a distance of 40 the target is 1.5 x (1 - 40 / 2560), about 1.477. The first frame
  // therefore moves the zoom from 1 to about 1.032.
  EXPECT_GT(target, 1.45f);
  EXPECT_NEAR(dungeon.CurrentZoom(), kZoomA + (target - kZoomA) / 15.0f, 1e-5f);
  // Each frame leaves 14/15 of the gap, so after 200 frames about a millionth of it remains, far
  // below the tolerance.
  for (int frame = 0; frame < 200; ++frame) {
    dungeon.FollowCamera();
    dungeon.UpdateCamera();
  }
  EXPECT_NEAR(dungeon.CurrentZoom(), target, 1e-3f);
  float cx = 0.0f, cy = 0.0f, zoom = 0.0f;
  graphics_.GetZoom(cx, cy, zoom);
  EXPECT_FLOAT_EQ(cy, 288.0f);
  EXPECT_FLOAT_EQ(zoom, dungeon.CurrentZoom());

  // The boss moves a whole arena away, which drops the target back to A. The camera works from the
  // recorded position, so the actor has to be placed again before the move has an effect.
  boss.x = dungeon.Hero().x + 2560.0f;
  dungeon.PlaceActor(&boss);
  for (int frame = 0; frame < 200; ++frame) {
    dungeon.FollowCamera();
    dungeon.UpdateCamera();
  }
  EXPECT_FLOAT_EQ(dungeon.BossX(), boss.x);
  EXPECT_NEAR(dungeon.CurrentZoom(), kZoomA, 1e-3f);
}

// The big boss brings zoom B down from the table's 1.5 to 1. In mode 2 the zoom does not follow
// the boss at all: with the boss on top of the hero a dungeon would aim for 1.5, but the target
// stays at A.
TEST_F(DungeonTest, ALargeEnemyOrAnotherModeKeepsTheZoomNear) {
  EXPECT_FLOAT_EQ(Start(CDoriDungeon::kDungeon, "4_0/").ZoomB(), 1.0f);  // the big boss
  CDoriDungeon& other = Start(2, "2_0/");
  EXPECT_EQ(other.ZoomMode(), 0);
  other.Actor(2).x = other.Hero().x;
  other.UpdateCamera();
  EXPECT_FLOAT_EQ(other.TargetZoom(), kZoomA);
}

// The view is 1280 / zoom wide and is centred on the midpoint between hero and boss, then held
// between 0 and 2560 minus the view. With the hero at 1000 and the boss at 1600 that is 1300 - 640
// = 660. At zoom 0.25 the view is 5120, wider than the arena, so holding it at the edges is
// impossible and it is centred at -1280.
TEST_F(DungeonTest, TheCameraFollowsTheMidpointInsideTheArena) {
  const float view = 480.0f / 0.375f;  // 1280 at zoom 1
  struct Case {
    const char* what;
    float hero;
    float boss;
    float zoom;
    float x;
  };
  const Case cases[] = {
      {"midpoint centred", 1000.0f, 1600.0f, 1.0f, 1300.0f - view * 0.5f},
      {"held at the left edge", 0.0f, 200.0f, 1.0f, 0.0f},
      {"held at the right edge", 2400.0f, 2560.0f, 1.0f, 2560.0f - view},
      {"zoomed in", 1000.0f, 1000.0f, 2.0f, 1000.0f - view * 0.25f},
      {"a view wider than the arena is centred", 1000.0f, 2000.0f, 0.25f, (2560.0f - view * 4.0f) * 0.5f},
      {"a zero zoom is taken as 1", 1000.0f, 1600.0f, 0.0f, 1300.0f - view * 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(CDoriDungeon::FollowX(c.hero, c.boss, c.zoom, CDoriDungeon::kArenaWidth), c.x);
  }

  // The first frame's camera frames the boss's starting place, the far end;
  // placing the actors records where the boss stands for the next frame.
  CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, "2_0/");
  dungeon.Update();
  float x = -1.0f, y = -1.0f;
  graphics_.GetCameraOffset(x, y);
  EXPECT_FLOAT_EQ(x, CDoriDungeon::FollowX(dungeon.Hero().x, CDoriBattle::kBossStartX, 1.0f, CDoriDungeon::kArenaWidth));
  EXPECT_FLOAT_EQ(dungeon.BossX(), dungeon.Actor(2).x);
  // Now the recorded position is used. The midpoint lies within half a view of the left end, so
  // the camera is held at 0.
  dungeon.Update();
  graphics_.GetCameraOffset(x, y);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 64.0f / 0.375f);
}

// A zoom of 0 or below is replaced by 1 when the dungeon starts, for A and B alike. The view's
// width is divided by the zoom, so a 0 let through would show up as an infinite or undefined
// camera position.
TEST_F(DungeonTest, ZeroZoomsFromTheDataNeverDivide) {
  std::vector<tagCscvBallance> balance(kZoomRow + 1, roottest::BalanceRow("row", 1.0f, 1.0f, 1.0f));
  balance[kZoomRow] = roottest::BalanceRow("DungeonZoom", 0.0f, -2.0f);
  // The old table is deleted and its pointer cleared before another is put in its place. This has
  // to come before Start, which reads the zooms.
  delete global_->doriBalance;
  global_->doriBalance = nullptr;
  Balance(balance);
  CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, "2_0/");
  EXPECT_FLOAT_EQ(dungeon.ZoomA(), 1.0f);
  EXPECT_FLOAT_EQ(dungeon.ZoomB(), 1.0f);
  dungeon.Update();
  float x = 0.0f, y = 0.0f;
  graphics_.GetCameraOffset(x, y);
  EXPECT_TRUE(std::isfinite(x));
  EXPECT_TRUE(std::isfinite(dungeon.CurrentZoom()));
}

// Goes through the scene manager instead of Start: SetNextSeq only leaves a request, and the
// manager's Update makes the scene and hands it the mode and the text. The manager owns this
// dungeon, so the fixture's dungeon_ stays empty.
TEST_F(DungeonTest, SceneThirtyFourIsTheDungeon) {
  global_->seqManager->SetFactory(&CreateSeqObject);
  RegisterDoriSceneClasses();
  Layer(2).SetNextSeq(CDoriDungeon::kCastle, kDoriDungeonSceneId, "3_2/150_10_20/Label");
  global_->seqManager->Update();
  auto* dungeon = dynamic_cast<CDoriDungeon*>(global_->seqManager->SceneOf(2));
  ASSERT_NE(dungeon, nullptr);
  EXPECT_EQ(dungeon->Mode(), CDoriDungeon::kCastle);
  EXPECT_EQ(dungeon->Encounter(), 3);
  EXPECT_EQ(dungeon->MonsterTeam(), 4);
  EXPECT_STREQ(dungeon->WarpText(), "150_10_20");
}

// The dungeon with its ground sheets and its sky's scroll period.
class DungeonDrawTest : public DungeonTest {
 protected:
  // The pictures are only loaded, not built, so a picture that Built finds later was built by the
  // test itself or by the dungeon.
  void Sheet(int slot, std::initializer_list<const char*> names) {
    battletest::LoadSheet(graphics_, folder_, slot, names);
  }
  bool Built(int slot, const char* name) { return battletest::IsBuilt(graphics_, slot, name); }
  // Replaces the whole balance table, so the zoom row has to be written again along with the
  // scroll period. Call it before Start.
  void SkyPeriod(float periodMs) {
    std::vector<tagCscvBallance> balance(kZoomRow + 1, roottest::BalanceRow("row", 1.0f, 1.0f, 1.0f));
    balance[3] = roottest::BalanceRow("SkyScrollMs", periodMs);
    balance[kZoomRow] = roottest::BalanceRow("DungeonZoom", kZoomA, kZoomB);
    delete global_->doriBalance;
    global_->doriBalance = nullptr;
    Balance(balance);
  }

  hgtools::ScratchGameFolder folder_;
};

// Each sheet holds four grounds: the slot is 32 + terrain / 4, the index is terrain % 4, and the
// picture's name is 64 times the index. Terrain 5 is thus slot 33, picture "64", index 1.
TEST_F(DungeonDrawTest, EachTerrainIsItsCellOfTheDungeonSheetsBuiltAloneAndStretchedOverTheArena) {
  Sheet(32, {"0", "64", "128", "192"});
  Sheet(33, {"0", "64", "128", "192"});
  struct Case {
    int terrain;
    int slot;
    const char* name;
    int index;
  };
  const Case cases[] = {{0, 32, "0", 0},   {1, 32, "64", 1}, {2, 32, "128", 2},
                        {3, 32, "192", 3}, {4, 33, "0", 0},  {5, 33, "64", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terrain);
    // Another ground stays built from before; a label does not keep it.
    ASSERT_GE(graphics_.BuildCatByName(c.slot, c.index == 3 ? "0" : "192"), 0);
    const std::string text = "1_" + std::to_string(c.terrain) + "/w/Label";
    CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, text.c_str());
    EXPECT_TRUE(Built(c.slot, c.name));
    // The decoy built before the start must be gone, which shows that only the terrain's own
    // ground is kept built in its slot. The decoy is "192", or "0" where "192" is the ground being
    // tested.
    EXPECT_FALSE(Built(c.slot, c.index == 3 ? "0" : "192"));
    EXPECT_EQ(dungeon.LoadedGroundId(), 0) << "nothing is held for the exit to give back";
    const CDrawTex* ground = dungeon.GroundDrawable();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->packet.textureId, MakeSubTextureId(c.slot, c.index));
    EXPECT_FLOAT_EQ(ground->packet.x, 0.0f);
    EXPECT_FLOAT_EQ(ground->packet.y, -42.666668f);
    EXPECT_FLOAT_EQ(ground->packet.width, 2560.0f);
    EXPECT_FLOAT_EQ(ground->packet.height, 720.0f);
    EXPECT_FLOAT_EQ(ground->packet.srcU, 0.0f);
    EXPECT_FLOAT_EQ(ground->packet.srcV, 0.0f);
    // The source is 1280 x 344 and is drawn at 2560 x 720, so one picture spans the arena without
    // being repeated.
    EXPECT_FLOAT_EQ(ground->packet.srcW, 1280.0f);
    EXPECT_FLOAT_EQ(ground->packet.srcH, 344.0f);
    dungeon.Exit();
    EXPECT_TRUE(Built(c.slot, c.name)) << "the ground stays for the next fight";
  }
}

// Terrain 24 still gets a ground drawable, but one without a texture. The Draw call at the end
// checks that a frame with it gets through.
TEST_F(DungeonDrawTest, ATerrainPastTheGroundSlotsDrawsNoGroundPicture) {
  CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, "1_24/w");  // slot 38: past the grounds
  ASSERT_NE(dungeon.GroundDrawable(), nullptr);
  EXPECT_EQ(dungeon.GroundDrawable()->packet.textureId, kNoTexture);
  dungeon.Draw();
}

TEST_F(DungeonDrawTest, EveryActorCastsAShadowOnEveryTerrainAndKeepsItsDrawOrder) {
  for (const int terrain : {0, 9, 17}) {  // 9 the battle's shadowless terrain, 17 the dungeon's count of it
    SCOPED_TRACE(terrain);
    const std::string text = "0_" + std::to_string(terrain) + "/w";
    CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, text.c_str());
    DrawProbe hero;
    DrawProbe extra;
    // A marker value: if Draw numbered the actors as it went along, 42 would be overwritten.
    extra.depthBias = 42;
    dungeon.SetPlayer(&hero);
    dungeon.Actor(100).inUse = true;
    dungeon.Actor(100).character = &extra;
    dungeon.Draw();
    EXPECT_EQ(hero.placed, 1);
    EXPECT_EQ(extra.placed, 1);
    EXPECT_EQ(hero.shadows, 1);
    EXPECT_EQ(extra.shadows, 1);
    EXPECT_EQ(extra.depthBias, 42) << "no running draw order in a dungeon";
    // The dungeon holds plain pointers to the two probes, which end with this round of the loop.
    // The slot is cleared and the dungeon destroyed first, so that nothing reaches a probe that is
    // gone.
    dungeon.Actor(100) = BattleActor{};
    dungeon_.reset();
  }
}

// A picture 1280 wide is tiled at its own size, while a 640 one is doubled: a band of 172 rows
// becomes tiles of 1280 x 344. The fill normally stretches the band's last row, such as row 459 of
// 460, from a source one pixel wide. Classic sky 1 takes row 450 across the whole width instead,
// and classic sky 2 is drawn at four times its size with no fill.
TEST_F(DungeonDrawTest, TheSkyPictureSetsTheBandTheTilesAndTheFill) {
  struct Case {
    const char* what;
    int width;
    int height;
    bool classic;
    int sky;
    CDoriDungeon::SkyLayout layout;
  };
  const Case cases[] = {
      {"no texture yet", 0, 0, false, 0, {640.0f, 172.0f, 1280.0f, 344.0f, true, 171.0f, 1.0f}},
      {"a tall wide picture", 1280, 512, false, 0, {1280.0f, 460.0f, 1280.0f, 460.0f, true, 459.0f, 1.0f}},
      {"a short wide picture", 1280, 384, false, 2, {1280.0f, 344.0f, 1280.0f, 344.0f, true, 343.0f, 1.0f}},
      {"a narrow picture keeps half the rows", 640, 512, false, 0,
       {640.0f, 230.0f, 1280.0f, 460.0f, true, 229.0f, 1.0f}},
      {"classic, sky 1: a whole row", 1280, 512, true, 1, {1280.0f, 460.0f, 1280.0f, 460.0f, true, 450.0f, 1280.0f}},
      {"classic, sky 2: double tiles, no fill", 640, 256, true, 2,
       {640.0f, 172.0f, 2560.0f, 688.0f, false, 171.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CDoriDungeon::SkyLayout got = CDoriDungeon::SkyLayoutOf(c.width, c.height, c.classic, c.sky);
    EXPECT_FLOAT_EQ(got.imageWidth, c.layout.imageWidth);
    EXPECT_FLOAT_EQ(got.bandHeight, c.layout.bandHeight);
    EXPECT_FLOAT_EQ(got.tileWidth, c.layout.tileWidth);
    EXPECT_FLOAT_EQ(got.tileHeight, c.layout.tileHeight);
    EXPECT_EQ(got.fill, c.layout.fill);
    // Without a fill its source values have no effect, so they are not compared.
    if (c.layout.fill) {
      EXPECT_FLOAT_EQ(got.fillSourceY, c.layout.fillSourceY);
      EXPECT_FLOAT_EQ(got.fillSourceWidth, c.layout.fillSourceWidth);
    }
  }
}

// With 5000 ms left of a 10000 ms period the band is shifted by half a picture, 320 of 640. A
// period of 0 must not be divided by; it gives a whole picture, -640. Either way three tiles are
// needed: from -320 they end at 3520, from -640 at 3200, while two would stop short of 2560.
TEST_F(DungeonDrawTest, TheSkyBandCoversTheArenaOverItsFillAndAZeroPeriodNeverDivides) {
  struct Case {
    float period;
    float firstX;
  };
  for (const Case c : {Case{10000.0f, -320.0f}, Case{0.0f, -640.0f}}) {
    SCOPED_TRACE(c.period);
    SkyPeriod(c.period);
    CDoriDungeon& dungeon = Start(CDoriDungeon::kDungeon, "1_0/w");  // no sky picture loaded: 640 x 172
    root_->QuestTimer().SetRemain(5000);
    // Empties the queue so that the packets counted below come from DrawSky alone.
    global_->drawMgr->Flush();
    dungeon.DrawSky();
    // The fill, then tiles 1280 wide until one reaches the arena's far end.
    ASSERT_EQ(global_->drawMgr->PacketCount(), 4);
    std::vector<DrawPacket> packets;
    for (int i = 0; i < 4; ++i) packets.push_back(global_->drawMgr->OrderedPacket(i));
    int tiles = 0;
    bool filled = false;
    for (const DrawPacket& packet : packets) {
      EXPECT_EQ(packet.colour[0], 0xFFFF7F20u) << "the strong tint of 5 s";
      // The fill is told apart from the tiles by its source height of one row. It may come at any
      // place in the order, but the tiles have to come from left to right, because each expected x
      // is worked out from the number of tiles already seen.
      if (packet.srcH == 1.0f) {
        filled = true;
        // The tiles are drawn at double size, so source row 171 lands at 342. The fill starts
        // there, overlapping the tiles' last two units, and runs down to 688, which leaves no gap
        // beneath the band.
        EXPECT_FLOAT_EQ(packet.y, 342.0f);
        EXPECT_FLOAT_EQ(packet.height, 688.0f - 342.0f);
        EXPECT_FLOAT_EQ(packet.width, 2560.0f);
        EXPECT_FLOAT_EQ(packet.srcV, 171.0f);
        continue;
      }
      EXPECT_FLOAT_EQ(packet.x, c.firstX + 1280.0f * static_cast<float>(tiles));
      EXPECT_FLOAT_EQ(packet.width, 1280.0f);
      EXPECT_FLOAT_EQ(packet.height, 344.0f);
      ++tiles;
    }
    EXPECT_TRUE(filled);
    EXPECT_EQ(tiles, 3);
    global_->drawMgr->Flush();
    dungeon_.reset();
  }
}

}  // namespace
