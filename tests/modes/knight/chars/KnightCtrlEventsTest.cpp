// The knight's animation events (slash, throw, set, the aim's throw, busy), tool wear, the trap levels of the save record, and leading and carrying the sage.
#include "runtime/draw/CDrawTex.h"
#include "tests/modes/knight/chars/KnightCtrlFixture.h"

namespace knightctrltest {
namespace {

// These tests run the knight's control against a small built world and check what his animation
// events do. Build writes the unit, tool and balance rows and makes a new engine, Place sets him
// down facing down, and only then can a tool be equipped. Events are mostly raised by hand through
// Knight_AnimEvent, since the fixture's motions carry none but the one in "dead"; wear, touch and
// movement instead need Frames, which feeds keys, updates him and steps his node and animation.
// Loops call Build again for each case, so actors of one case are not counted in the next.
class KnightCtrlEventsTest : public KnightCtrlFixture {
 protected:
  // The assertion leaves only this helper: after a failed equip the calling test still runs on,
  // with the failure recorded.
  void Hold(const char* tool) {
    ASSERT_EQ(Knight_EquipTool(knight_.get(), tool, false), 1) << tool;
  }
  // A tool row of the table whose slash index the test sets.
  std::vector<tagKnightToolBox> ToolsWithSlash(int32_t slashIndex) {
    std::vector<tagKnightToolBox> tools = DefaultTools();
    // Every row gets the index, so it holds whichever tool the test then equips.
    for (tagKnightToolBox& row : tools) row.slashIndex = slashIndex;
    return tools;
  }
};

TEST_F(KnightCtrlEventsTest, TrapLevelsFromTheSaveCountAsZeroToThree) {
  struct Case {
    int32_t level;
    int32_t scarecrowHp;
    int32_t tackAttack;
  };
  // Levels outside 0 to 3 are pulled to the nearer end: -7 gives the values of 0, and 99 those of
  // 3. The scarecrow gains 10 HP a level, while the tack's attack goes 25, 25, 35, 55.
  for (const Case& c : {Case{-7, 0, 25}, Case{0, 0, 25}, Case{1, 10, 25}, Case{2, 20, 35}, Case{3, 30, 55},
                        Case{99, 30, 55}}) {
    Build();
    Place();
    // All levels are set alike, so both traps read the same one whatever their slots.
    for (int32_t& level : progress_.trapLevels) level = c.level;
    ActionActor& scarecrow = Spawn(knightunitid::kScarecrow, 100.0f, 100.0f);
    ActionActor& tack = Spawn(knightunitid::kTack, 100.0f, 100.0f);
    Knight_ApplyToolLevel(knight_.get(), &scarecrow);
    Knight_ApplyToolLevel(knight_.get(), &tack);
    EXPECT_EQ(scarecrow.hp, c.scarecrowHp) << c.level;
    EXPECT_EQ(tack.stats.stat1, c.tackAttack) << c.level;
  }
}

TEST_F(KnightCtrlEventsTest, TheSetEventPlacesTheToolsTrapWithItsLevelAndUsesTheToolUp) {
  Build();
  ActionActor& actor = Place();
  // Level 2 must show as 20 HP below; the scarecrow's unit row alone would give 10.
  progress_.trapLevels[0] = 2;
  Hold("Scarecrow");
  const int32_t texture = actor.drawable->packet.textureId;
  Frames(1);
  EXPECT_EQ(actor.drawable->packet.textureId, texture);  // his plain motions keep their texture
  Frames(1, {kActionKey});
  EXPECT_EQ(Playing(), "setting_d");
  EXPECT_EQ(actor.drawable->packet.textureId, kSettingTexture);
  // The "setting" row has no event of its own, so the test raises the set event while that motion
  // plays.
  Knight_AnimEvent(knight_.get(), 3);
  std::vector<ActionActor*> traps = ActorsOf(knightunitid::kScarecrow);
  ASSERT_EQ(traps.size(), 1u);
  // The trap lands at his hand, not his feet: the row's offset (6, -4) turns (240, 240) into (246,
  // 236).
  EXPECT_FLOAT_EQ(traps[0]->positionNode->x, kStartX + kHand[0]);
  EXPECT_FLOAT_EQ(traps[0]->positionNode->y, kStartY + kHand[1]);
  EXPECT_EQ(traps[0]->hp, 20);
  EXPECT_EQ(traps[0]->parent, &actor);
  EXPECT_EQ(knight_->tool, nullptr);
}

TEST_F(KnightCtrlEventsTest, TheThrowEventThrowsThreeUnlessTheSlashIndexIsOneOrTwo) {
  struct Case {
    int32_t slashIndex;
    size_t thrown;
  };
  // The Spear row stays kThrowOne throughout, so the count follows the slash index alone: 1 and 2
  // throw one, while -1 and 9 fall back to the three of index 0.
  for (const Case& c : {Case{0, 3}, Case{1, 1}, Case{2, 1}, Case{-1, 3}, Case{9, 3}}) {
    Build(DefaultBalance(), DefaultUnits(), ToolsWithSlash(c.slashIndex));
    Place();
    Hold("Spear");
    // The tack's unit row has 1 HP, so the 4 found on each thrown one can only come from the
    // tool's remaining durability.
    knight_->durability = 4;
    Knight_AnimEvent(knight_.get(), 2);
    std::vector<ActionActor*> thrown = ActorsOf(knightunitid::kTack);
    ASSERT_EQ(thrown.size(), c.thrown) << c.slashIndex;
    for (ActionActor* t : thrown) {
      EXPECT_EQ(t->hp, 4) << c.slashIndex;
      EXPECT_NE(t->jumping, 0) << c.slashIndex;
      EXPECT_EQ(t->positionNode->framesLeft, cMovableNode::kForever) << c.slashIndex;
      EXPECT_GT(t->positionNode->velocityY, 0.0f) << c.slashIndex;  // away along his facing (down)
    }
    EXPECT_EQ(knight_->tool, nullptr) << c.slashIndex;
  }
}

TEST_F(KnightCtrlEventsTest, TheSlashEventPutsTheSlashOfTheToolAheadOfHimAndOutsideIndexesReadAsZero) {
  struct Case {
    int32_t slashIndex;
    int32_t unit;
  };
  // The Sword row names the light slash as its unit in each case, yet index 1 yields the heavy
  // one, so the index decides. 5 is out of range and reads as 0.
  for (const Case& c : {Case{0, knightunitid::kSlashLight}, Case{1, knightunitid::kSlashHeavy},
                        Case{5, knightunitid::kSlashLight}}) {
    Build(DefaultBalance(), DefaultUnits(), ToolsWithSlash(c.slashIndex));
    ActionActor& actor = Place();
    Hold("Sword");
    Knight_AnimEvent(knight_.get(), 1);
    std::vector<ActionActor*> slashes = ActorsOf(c.unit);
    ASSERT_EQ(slashes.size(), 1u) << c.slashIndex;
    EXPECT_FLOAT_EQ(slashes[0]->positionNode->y, kStartY + 24.0f) << c.slashIndex;
    EXPECT_FLOAT_EQ(slashes[0]->height, 8.0f) << c.slashIndex;
    EXPECT_EQ(slashes[0]->parent, &actor) << c.slashIndex;
  }
}

TEST_F(KnightCtrlEventsTest, TheAimsThrowSendsTheHeldEnemyFlying) {
  Build();
  Place();
  ActionActor& dizzy = Spawn(kDizzyId, kStartX, kStartY);
  // The grab is skipped by seating the enemy as held directly.
  knight_->held = &dizzy;
  Knight_AnimEvent(knight_.get(), 5);
  EXPECT_EQ(knight_->held, nullptr);
  EXPECT_NE(dizzy.jumping, 0);
  // Read before any engine step, so gravity has not yet lowered the starting speed.
  EXPECT_FLOAT_EQ(dizzy.verticalSpeed, 8.0f);
  EXPECT_FLOAT_EQ(dizzy.positionNode->velocityY, 4.0f);
}

TEST_F(KnightCtrlEventsTest, BusyEventsStopAndFreeHisInput) {
  Build();
  ActionActor& actor = Place();
  Frames(1);
  Knight_AnimEvent(knight_.get(), 100);
  // The same key is held in both halves of the test, so only the events can account for the
  // difference in movement.
  Frames(1, {kRightKey});
  EXPECT_FALSE(actor.positionNode->IsMoving());
  Knight_AnimEvent(knight_.get(), 101);
  EXPECT_EQ(knight_->motionKind, KnightCtrl::kMotionOther);
  Frames(1, {kRightKey});
  EXPECT_TRUE(actor.positionNode->IsMoving());
}

TEST_F(KnightCtrlEventsTest, HitsOfHisSlashWearTheToolAndAHardObjectThrowsHimBack) {
  Build();
  Place();
  Frames(1);
  Hold("Sword");
  knight_->durability = 2;
  knight_->hitCount = 1;
  Frames(1);
  EXPECT_EQ(knight_->durability, 1);
  ASSERT_NE(knight_->tool, nullptr);
  // Three hits against the one point left: wear beyond the remaining durability simply uses the
  // tool up.
  knight_->hitCount = 3;
  Frames(1);
  EXPECT_EQ(knight_->tool, nullptr);

  Hold("Sword");
  knight_->durability = 2;
  // A count of 1000 marks a hard object rather than a thousand hits: durability stays at 2, one
  // hard-hit effect appears and the count is cleared.
  knight_->hitCount = 1000;
  Frames(1);
  EXPECT_EQ(knight_->durability, 2);
  EXPECT_EQ(ActorsOf(knightunitid::kHardHit).size(), 1u);
  EXPECT_EQ(knight_->hitCount, 0);
}

TEST_F(KnightCtrlEventsTest, TakingTheSagesHandDashingLiftsHerAndStandingSetsHerBackIntoHisHand) {
  Build();
  Place();
  ActionActor& sage = Spawn(knightunitid::kSage, kStartX + 20.0f, kStartY);
  // A frame must pass first so that he notices her 20 pixels away; the action key then works on
  // what he touches.
  Frames(1);
  ASSERT_EQ(knight_->touched, &sage);
  Frames(1, {kActionKey});
  ASSERT_NE(knight_->tool, nullptr);
  EXPECT_EQ(knight_->tool->id, tagKnightToolBox::kSageLed);
  EXPECT_NE(sage.active, 0);  // she is led, not put away
  // A frame without keys lets the action key go, so its later use counts as a new press.
  Frames(1);
  Frames(1, {kRightKey});
  EXPECT_EQ(Playing(), "tsure_walk_r");
  Frames(2);
  Frames(1, {kRightKey, kDashKey});
  ASSERT_NE(knight_->tool, nullptr);
  EXPECT_EQ(knight_->tool->id, tagKnightToolBox::kSageCarried);
  EXPECT_FALSE(knight_->actor->positionNode->IsMoving());
  // With no key down he stands, which alone turns the carried row back into the led one.
  Frames(1);
  ASSERT_NE(knight_->tool, nullptr);
  EXPECT_EQ(knight_->tool->id, tagKnightToolBox::kSageLed);
  // Using the lead lets go of her.
  Frames(1, {kActionKey});
  EXPECT_EQ(knight_->tool, nullptr);
}

}  // namespace
}  // namespace knightctrltest

namespace knightctrltest {
namespace {

// Adds nothing to the fixture; it only gives the picture test a suite name of its own.
class KnightCtrlToolPictureTest : public KnightCtrlFixture {};

TEST_F(KnightCtrlToolPictureTest, TheToolInHandShowsItsUnitsCellAndItsProjectileAsTheMarker) {
  std::vector<hgtools::UnitSpec> units = DefaultUnits();
  for (hgtools::UnitSpec& unit : units) {
    // The spear and its projectile get different textures and cells, so a mix-up of tool and
    // marker would show.
    if (unit.id == kSpearUnitId) {
      unit.texture = 7;
      unit.sheetU = 64;
      unit.sheetV = 32;
      unit.cellSize = 32;
    } else if (unit.id == knightunitid::kTack) {
      unit.texture = 9;
      unit.sheetU = 16;
      unit.cellSize = 16;
    }
  }
  Build(DefaultBalance(), units);
  Place();
  ASSERT_EQ(Knight_EquipTool(knight_.get(), "Spear", false), 1);
  // References, not copies: the checks after the next equip read the same packets with their new
  // contents.
  const DrawPacket& tool = knight_->toolTex->packet;
  const DrawPacket& marker = knight_->markerTex->packet;
  EXPECT_EQ(tool.textureId, 7);
  EXPECT_EQ(tool.srcU, 64.0f);
  EXPECT_EQ(tool.srcV, 32.0f);
  EXPECT_EQ(tool.srcW, 32.0f);
  EXPECT_EQ(marker.textureId, 9);
  EXPECT_EQ(marker.srcU, 16.0f);
  EXPECT_EQ(marker.srcW, 16.0f);

  // The sage's own rows show her cell of texture 20 and no marker.
  ASSERT_EQ(Knight_EquipTool(knight_.get(), "Sage", false), 1);
  EXPECT_EQ(tool.textureId, 20);
  EXPECT_EQ(tool.srcV, 64.0f);
  EXPECT_EQ(marker.textureId, DrawPacket::kNoTexture);
  // A name no row has changes nothing.
  EXPECT_EQ(Knight_EquipTool(knight_.get(), "Nothing", false), 0);
  EXPECT_EQ(knight_->tool->id, tagKnightToolBox::kSageLed);
}

}  // namespace
}  // namespace knightctrltest
