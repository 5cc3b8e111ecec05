// The knight's set-up, walking and dashing, stamina and exhaustion, the script's hold on his keys, the reach scan and his tools (take out, hold to aim, use, pick up, drop).
#include <cmath>

#include "modes/knight/chars/KnightCtrlParts.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/modes/knight/chars/KnightCtrlFixture.h"

namespace knightctrltest {
namespace {

// Each test builds a world from balance and unit rows, places the knight, feeds him frames of held
// keys and compares his fields, his playing motion and the actors around him. A key counts as a
// fresh press only if an earlier frame ran without it, which is why empty frames stand between
// presses. A change of state is often asked for through returnState and shows in state a frame or
// more later, so checks on the two fields are kept apart. Values the root supplies, such as the
// tool count, have to be set between Build and Place, because placing him reads them.
class KnightCtrlInputTest : public KnightCtrlFixture {};

TEST_F(KnightCtrlInputTest, LoadParamTakesHisValuesFromTheBalanceRowsAndTheRoot) {
  Build();
  root_->trapBonusA = 5;
  root_->trapBonusB = 10;
  MakeTools({"Scarecrow", "Sword"});
  ActionActor& actor = Place();
  const KnightCtrl& k = *knight_;
  EXPECT_EQ(actor.Controller(), &k);
  EXPECT_EQ(k.maxHp, 45);
  EXPECT_EQ(actor.hp, 45);
  EXPECT_FLOAT_EQ(k.staminaMax, 60.0f);
  EXPECT_FLOAT_EQ(k.stamina, 60.0f);
  EXPECT_FLOAT_EQ(k.staminaScale, 60.0f);
  EXPECT_FLOAT_EQ(k.staminaRegain, kRegain);
  EXPECT_FLOAT_EQ(k.dashCost, kDashCost);
  EXPECT_FLOAT_EQ(k.liftableWeight, 50.0f);
  EXPECT_EQ(k.rollingBorder, 20);
  // The reserve is the number of made tools, here the two names given to MakeTools.
  EXPECT_EQ(k.toolReserve, 2);
  EXPECT_EQ(k.state, KnightCtrl::kFree);
  // -1 means that no press of the action key is being counted; 0 and above are frames held.
  EXPECT_EQ(k.holdCounter, -1);
  EXPECT_EQ(Playing(), "idle_d");
  // The expected order is not simply 0 to 4: the entries at 2 and 3 are swapped, so filling the
  // slots with their own index would fail.
  const int32_t slots[5] = {0, 1, 3, 2, 4};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(k.textSlots[i], slots[i]);
}

// The count is clamped at both ends: 99 comes down to kTools and -4 goes up to 0. Placing him
// again in the same world reads the root's count anew.
TEST_F(KnightCtrlInputTest, AToolCountBeyondTheMadeToolListIsKeptInsideIt) {
  Build();
  root_->toolCount = 99;
  Place();
  EXPECT_EQ(knight_->toolReserve, CKnightZemra::kTools);
  root_->toolCount = -4;
  Place();
  EXPECT_EQ(knight_->toolReserve, 0);
}

TEST_F(KnightCtrlInputTest, MissingBalanceRowsReadZeroAndHisGaugesDrawNothingToDivide) {
  Build({});
  ActionActor& actor = Place();
  EXPECT_EQ(knight_->maxHp, 0);
  EXPECT_EQ(knight_->staminaScale, 0.0f);
  // With no rows the maximum HP is 0 as well, so the HP gauge would work out 0 / 0, just as the
  // stamina gauge would with its scale of 0.
  actor.hp = 0;
  Frame();
  CDrawMgr& draw = *global_->drawMgr;
  // Remembering the count limits the loop to the packets that his own draw call adds.
  const int before = draw.PacketCount();
  Knight_Draw(knight_.get());
  for (int i = before; i < draw.PacketCount(); ++i) {
    const DrawPacket& p = draw.OrderedPacket(i);
    // A division by zero would show up here as an infinite or NaN width.
    EXPECT_TRUE(std::isfinite(p.width) && std::isfinite(p.srcW)) << "packet " << i;
    EXPECT_GT(p.width, 0.0f) << "packet " << i;  // an empty gauge is not drawn at all
  }
}

TEST_F(KnightCtrlInputTest, WalkingAndDashingMoveHimAndOnlyTheDashCostsStamina) {
  Build();
  ActionActor& actor = Place();
  Frame({kRightKey});
  EXPECT_TRUE(actor.positionNode->IsMoving());
  EXPECT_FLOAT_EQ(actor.facingX, 1.0f);
  EXPECT_EQ(Playing(), "walk_r");
  EXPECT_EQ(knight_->motionKind, KnightCtrl::kMotionWalk);
  StepWorld();
  StepWorld();
  EXPECT_FLOAT_EQ(actor.positionNode->x, kStartX + 2.0f * kMove);
  // The gauge was full, so the frame's regain adds nothing: stamina stops at its maximum.
  EXPECT_FLOAT_EQ(knight_->stamina, kStamina);

  Frame({kRightKey, kDashKey});
  EXPECT_EQ(Playing(), "dash_r");
  // The cost is taken first and the regain added after it. The other way round, the regain would
  // be lost at the full gauge and the result would be kRegain lower.
  EXPECT_FLOAT_EQ(knight_->stamina, kStamina - kDashCost + kRegain);
  int dust = 0;
  // The whole && expression is what gets added, so a slot counts 1 only if it is active and of
  // type 114.
  for (int i = 0; i < kEffectSlotCount; ++i) dust += EffectSlotAt(i).active != 0 && EffectSlotAt(i).type == 114;
  EXPECT_EQ(dust, 1);
  StepWorld();
  StepWorld();
  // Two walking steps gave 2 * kMove and the two dashing steps add 4 * kMove, so a dash covers
  // twice the distance of a walk.
  EXPECT_FLOAT_EQ(actor.positionNode->x, kStartX + 6.0f * kMove);

  // Down beats up: both held walk him down.
  Frames(2);
  Frame({kUpKey, kDownKey});
  EXPECT_FLOAT_EQ(actor.facingY, 1.0f);
  EXPECT_EQ(Playing(), "walk_d");
}

TEST_F(KnightCtrlInputTest, TheStickBeyondTwoHundredReplacesTheDirectionKeys) {
  Build();
  ActionActor& actor = Place();
  AttachStick();
  // Both axes and their combined length, about 180, stay below 200, so the right key still
  // decides.
  Stick(100, -150);
  Frame({kRightKey});
  EXPECT_FLOAT_EQ(actor.facingX, 1.0f);
  Frames(2);
  // The length is about 618, and the facing becomes the normalised stick, about (0.24, 0.97). The
  // x of 150 still counts, so 200 is no dead zone for each axis by itself. The larger y part
  // selects the downward motion.
  Stick(150, 600);
  Frame({kRightKey});
  const Vec2 expected{150.0f / std::sqrt(150.0f * 150.0f + 600.0f * 600.0f),
                      600.0f / std::sqrt(150.0f * 150.0f + 600.0f * 600.0f)};
  EXPECT_NEAR(actor.facingX, expected.x, 1e-5f);
  EXPECT_NEAR(actor.facingY, expected.y, 1e-5f);
  EXPECT_EQ(Playing(), "walk_d");
}

// A dash from exactly kDashCost leaves 0 and he carries on. Starting half a point lower gives
// -0.5, which is stored as 0 but still asks for exhaustion. Since stamina reads 0 in both cases,
// returnState is what tells them apart.
TEST_F(KnightCtrlInputTest, StaminaExactlyUsedUpIsNoExhaustionButBelowZeroIs) {
  struct Case {
    float stamina;
    bool exhausted;
  };
  for (const Case& c : {Case{kDashCost, false}, Case{kDashCost - 0.5f, true}}) {
    std::vector<BalanceRow> balance = DefaultBalance();
    // Regain has to be off here, or it would lift the result above 0 in the same frame. Index 1
    // must be the Stamina row of the default balance.
    balance[1] = Balance("Stamina", {kStamina, 0.0f, kDashCost});  // nothing regained
    Build(balance);
    ActionActor& actor = Place();
    knight_->stamina = c.stamina;
    Frame({kRightKey, kDashKey});
    EXPECT_FLOAT_EQ(knight_->stamina, 0.0f) << c.stamina;
    EXPECT_EQ(knight_->returnState == KnightCtrl::kExhausted, c.exhausted) << c.stamina;
    // Without the dash key these frames cost nothing, so they only give the requested state time
    // to begin.
    Frames(3, {kRightKey});
    EXPECT_EQ(knight_->state == 23, c.exhausted) << c.stamina;
    if (c.exhausted) {
      EXPECT_EQ(Playing(), "fall_r");
    }
    actor.active = 0;
  }
}

TEST_F(KnightCtrlInputTest, ExhaustedHeGetsUpAfterThirtyFramesOnTheGroundOrOnAFreshKey) {
  Build();
  Place();
  Frames(1);
  // Writing the request directly skips the dash that would normally lead to it.
  knight_->returnState = KnightCtrl::kExhausted;
  Frames(2);
  ASSERT_EQ(knight_->state, 23);
  EXPECT_EQ(Playing(), "fall_d");
  // Ten frames of sliding, then thirty on the ground.
  Frames(39);
  EXPECT_EQ(knight_->state, 23);
  // This is the fortieth frame after the fall was seen: 10 of sliding plus 30 on the ground.
  Frames(1);
  EXPECT_EQ(Playing(), "rise_d");
  EXPECT_EQ(knight_->state, KnightCtrl::kFree);

  // A fresh key press gets him up early, but not while a direction key is held.
  Frames(1);
  knight_->returnState = KnightCtrl::kExhausted;
  Frames(2);
  Frames(10, {kRightKey});
  // The action key is fresh in this frame, but the direction key held with it keeps him down.
  Frames(1, {kRightKey, kActionKey});
  EXPECT_EQ(knight_->state, 23);
  // A frame with no keys makes the next action press a fresh one.
  Frames(1);
  Frames(1, {kActionKey});
  EXPECT_EQ(knight_->state, KnightCtrl::kFree);
}

TEST_F(KnightCtrlInputTest, OnlyAFreshPushOfTheStickGetsHimUpEarly) {
  Build();
  Place();
  AttachStick();
  Frames(1);
  knight_->returnState = KnightCtrl::kExhausted;
  Frames(2);
  ASSERT_EQ(knight_->state, 23);
  // Pushed all along: not fresh once he is on the ground.
  Stick(600, 0);
  Frames(15);
  EXPECT_EQ(knight_->state, 23);
  // Letting the stick go for one frame is not enough to raise him; it only makes the next push
  // count as new.
  Stick(0, 0);
  Frames(1);
  EXPECT_EQ(knight_->state, 23);
  Stick(0, 600);
  Frames(1);
  EXPECT_EQ(knight_->state, KnightCtrl::kFree);
}

TEST_F(KnightCtrlInputTest, WhileTheScriptHoldsHisKeysAreNotReadButHisStatesAndStaminaGoOn) {
  Build();
  ActionActor& actor = Place();
  // Stamina starts below its maximum so that the two frames of regain can be seen.
  knight_->stamina = 10.0f;
  battle_->choiceOpen = 1;
  Frame({kRightKey, kDashKey});
  // The action and call keys are new in this frame, so they would start something if the keys were
  // read.
  Frame({kRightKey, kDashKey, kActionKey, kCallKey});
  EXPECT_FALSE(actor.positionNode->IsMoving());
  EXPECT_EQ(knight_->returnState, 0);
  EXPECT_FLOAT_EQ(knight_->stamina, 10.0f + 2.0f * kRegain);

  // A roll under way goes on.
  knight_->rollDir[0] = -1.0f;
  knight_->returnState = KnightCtrl::kRoll;
  Frames(2);
  EXPECT_EQ(knight_->state, 26);
  EXPECT_LT(actor.positionNode->x, kStartX);

  battle_->choiceOpen = 0;
  // Forty frames outlast the roll, so the walk that follows depends only on the released keys.
  Frames(40);
  Frame({kRightKey});
  EXPECT_TRUE(actor.positionNode->IsMoving());
}

TEST_F(KnightCtrlInputTest, HisUnitsWaitFramesHoldTheScanOnceAndThenNeverAgain) {
  std::vector<hgtools::UnitSpec> units = DefaultUnits();
  units[0].named.push_back({knightunit::kWaitFrames, 5});
  Build(DefaultBalance(), units);
  ActionActor& actor = Place();
  // The sword lies well within reach, so the wait alone can keep it from being found.
  Spawn(kSwordUnitId, kStartX + 20.0f, kStartY);
  Frames(4);
  EXPECT_EQ(knight_->touched, nullptr);
  Frames(2);
  EXPECT_NE(knight_->touched, nullptr);
  // The used-up wait is written back into the unit's own data as -1.
  EXPECT_EQ(UnitInt(*actor.unit, knightunit::kWaitFrames), -1);
}

// The kind of thing decides before the distance does: a sword 40 pixels away wins over a beast at
// 10. The two results are kept in separate fields, touched for what is picked up and
// tackleCandidate for an enemy.
TEST_F(KnightCtrlInputTest, TheReachScanPrefersWhatIsPickedUpAndTakesEnemiesOnlyWhenNothingElseIs) {
  Build();
  Place();
  ActionActor& sword = Spawn(kSwordUnitId, kStartX + 40.0f, kStartY);
  ActionActor& beast = Spawn(kBeastId, kStartX + 10.0f, kStartY);
  Frame();
  EXPECT_EQ(knight_->touched, &sword);
  EXPECT_EQ(knight_->tackleCandidate, nullptr);
  sword.active = 0;
  Frame();
  EXPECT_EQ(knight_->touched, nullptr);
  EXPECT_EQ(knight_->tackleCandidate, &beast);
  // A beast is in reach within 30 pixels only.
  beast.positionNode->SetPos(kStartX + 40.0f, kStartY);
  Frame();
  EXPECT_EQ(knight_->tackleCandidate, nullptr);

  // A dizzy body is lifted when it lies on the ground and is light enough.
  ActionActor& dizzy = Spawn(kDizzyId, kStartX, kStartY + 20.0f);
  dizzy.height = 3.0f;
  Frame();
  EXPECT_EQ(knight_->touched, nullptr);
  dizzy.height = 0.0f;
  Frame();
  EXPECT_EQ(knight_->touched, &dizzy);
  Frame({kActionKey});
  EXPECT_EQ(knight_->held, &dizzy);
  EXPECT_EQ(dizzy.kindFlags, ActionActor::kNoActorCollision);
}

TEST_F(KnightCtrlInputTest, PickingUpATakesTheToolWithTheGroundActorsHp) {
  Build();
  Place();
  ActionActor& sword = Spawn(kSwordUnitId, kStartX + 20.0f, kStartY);
  sword.hp = 3;
  // The empty frame lets the scan find the sword before the action key is pressed.
  Frame();
  Frame({kActionKey});
  ASSERT_NE(knight_->tool, nullptr);
  EXPECT_EQ(knight_->tool->id, kSwordToolId);
  // The 3 comes from the actor on the ground; a newly taken Sword would have 5.
  EXPECT_EQ(knight_->durability, 3);
  EXPECT_EQ(sword.active, 0);
  // The unit is remembered because letting go of the tool has to put an actor of that unit back on
  // the ground.
  EXPECT_EQ(knight_->toolUnit, sword.unit);
}

// Made tools are taken from the end of the list: Sword first, then Scarecrow. The durability of
// the tool in hand becomes the HP of the dropped actor, so a worn tool stays worn.
TEST_F(KnightCtrlInputTest, TheToolKeyDropsTheToolAndTakesTheLastMadeToolInTheSameFrame) {
  Build();
  MakeTools({"Scarecrow", "Sword"});
  ActionActor& actor = Place();
  ASSERT_EQ(Knight_EquipTool(knight_.get(), "Spear", false), 1);
  knight_->durability = 2;
  Frame({kToolKey});
  std::vector<ActionActor*> spears = ActorsOf(kSpearUnitId);
  ASSERT_EQ(spears.size(), 1u);
  // The drop spot is checked only to within 16 pixels on each axis, not as an exact point.
  EXPECT_LE(std::fabs(spears[0]->positionNode->x - kStartX), 16.0f);
  EXPECT_LE(std::fabs(spears[0]->positionNode->y - kStartY), 16.0f);
  EXPECT_EQ(spears[0]->hp, 2);
  ASSERT_NE(knight_->tool, nullptr);
  EXPECT_EQ(knight_->tool->id, kSwordToolId);
  EXPECT_EQ(knight_->durability, 5);  // the Sword unit's max HP
  EXPECT_EQ(knight_->toolReserve, 1);

  Frame();
  Frame({kToolKey});
  ASSERT_NE(knight_->tool, nullptr);
  EXPECT_EQ(knight_->tool->id, kScarecrowToolRowId);
  EXPECT_EQ(knight_->durability, 3);
  EXPECT_EQ(ActorsOf(kSwordUnitId).size(), 1u);
  EXPECT_EQ(knight_->toolReserve, 0);

  // With none in reserve the key only lets go.
  Frame();
  Frame({kToolKey});
  EXPECT_EQ(knight_->tool, nullptr);
  // The tool in hand is known by its tool row's id, while the actor on the ground is found by its
  // unit id.
  EXPECT_EQ(ActorsOf(kScarecrowToolId).size(), 1u);
  EXPECT_EQ(actor.hp, knight_->maxHp);
}

// The reserve is counted down even when the name finds no row, so the count goes from 1 to 0
// without a tool to show for it.
TEST_F(KnightCtrlInputTest, AMadeToolWithoutARowLeavesHisHandsEmptyButUsesTheReserve) {
  Build();
  MakeTools({"Nothing"});
  Place();
  Frame({kToolKey});
  EXPECT_EQ(knight_->tool, nullptr);
  EXPECT_EQ(knight_->toolReserve, 0);
}

TEST_F(KnightCtrlInputTest, HoldingTheActionKeySixteenFramesAimsAndReleasingEarlierUsesTheToolOnce) {
  std::vector<BalanceRow> balance = DefaultBalance();
  // With no regain, the stamina checks below see only what using the tool costs.
  balance[1] = Balance("Stamina", {kStamina, 0.0f, kDashCost});
  Build(balance);
  Place();
  ASSERT_EQ(Knight_EquipTool(knight_.get(), "Sword", false), 1);
  Frame({kActionKey});
  // The first frame and these 14 make 15, the last count at which he is still only holding the
  // key. The sixteenth starts the aim and resets the counter.
  for (int i = 0; i < 14; ++i) Frame({kActionKey});
  EXPECT_EQ(knight_->state, KnightCtrl::kChoose);
  EXPECT_EQ(knight_->holdCounter, 15);
  Frame({kActionKey});
  EXPECT_EQ(knight_->state, KnightCtrl::kAimStart);
  EXPECT_EQ(knight_->holdCounter, -1);
  EXPECT_FLOAT_EQ(knight_->stamina, kStamina);  // the aim is no use yet
  Frame({kActionKey});
  EXPECT_EQ(Playing(), "carryidle_d");
  // Letting go of the key ends the aim with the throw.
  Frame();
  EXPECT_EQ(Playing(), "throw_duo_d");

  // Released after a few frames: one swing.
  Build(balance);
  Place();
  ASSERT_EQ(Knight_EquipTool(knight_.get(), "Sword", false), 1);
  for (int i = 0; i < 5; ++i) Frame({kActionKey});
  Frame();
  Frame();
  EXPECT_EQ(Playing(), "swing_light_d");
  // Exactly one point is gone, which shows a single swing; five held frames do not repeat it.
  EXPECT_FLOAT_EQ(knight_->stamina, kStamina - 1.0f);
  EXPECT_EQ(knight_->state, KnightCtrl::kChoose);
}

TEST_F(KnightCtrlInputTest, AToolIsUsedOnlyWithStaminaForItsCost) {
  Build();
  Place();
  ASSERT_EQ(Knight_EquipTool(knight_.get(), "Scarecrow", false), 1);
  knight_->stamina = 0.5f;
  // Half a point does not cover the tool's cost, so the press leads to no setting motion. Unlike
  // the Sword, this tool acts in the frame of the press, without waiting for the release.
  Frame({kActionKey});
  EXPECT_NE(Playing(), "setting_d");
  Frame();
  knight_->stamina = 5.0f;
  Frame({kActionKey});
  EXPECT_EQ(Playing(), "setting_d");
}

}  // namespace
}  // namespace knightctrltest
