// Tests of the princess effect pool: its lists and registration, the freeze rules, fading sprites, pictures, power-up sparkles and meteors.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cmath>
#include <memory>
#include <vector>

#include "compat/win32/Random.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"
#include "world/effect/EffectPool.h"

namespace {

using princesstest::FakeMapView;

// Stands in for the battle. The queries answer from public fields that a test sets beforehand, and
// damage and strikes are kept in order of arrival. Power levels are written back into the same
// array they are read from, so a raise made by one spawn is what the next spawn sees.
class FakeEffectWorld : public PrincessEffectWorld {
 public:
  bool InScriptedSequence() const override { return scripted; }
  bool PlayerHeld() const override { return held; }
  bool HasPlayer() const override { return hasPlayer; }
  Vec2 PlayerPosition() const override { return player; }
  // The kind indexes the array unchecked, so a unit used here needs a kind from 0 to 3; the two
  // power-ups have kinds 2 and 1.
  int32_t PowerLevel(int kind) const override { return levels[kind]; }
  void SetPowerLevel(int kind, int32_t level) override { levels[kind] = level; }
  void DamageEnemiesAround(const Vec2& point, int32_t damage, float radius) override {
    damaged.push_back({point, static_cast<float>(damage), radius});
  }
  // A strike on the knights carries no damage figure, so the shared record holds 0 in that place.
  void StrikeKnightsAround(const Vec2& point, float radius) override { struck.push_back({point, 0.0f, radius}); }

  struct Blow {
    Vec2 point;
    float damage;
    float radius;
  };
  bool scripted = false;
  bool held = false;
  bool hasPlayer = false;
  Vec2 player;
  int32_t levels[4] = {};
  std::vector<Blow> damaged;
  std::vector<Blow> struck;
};

// Units the effects are made of: the meteor's mark and rock, the tinted
// smoke, an explosion that plays three frames once, and power-ups.
constexpr int32_t kBlastUnitId = 40;
constexpr int32_t kPowerUnitId = 50;
constexpr int32_t kGroundUnitId = 41;
constexpr int32_t kSpentPowerUnitId = 51;

// Builds a set over a small unit table with a fake battle behind it. The tests spawn through the
// set, step it with Update and then read the records, whose pointers stay readable after an effect
// has ended because the set owns them.
class EffectSetTest : public princesstest::PrincessRootFixture {
 protected:
  EffectSetTest() {
    // The table is in place before the set exists and before the first spawn by unit number. The
    // first stat of "power", 5, comes back in the power-up test both as the level reached and as
    // the life of the sparkle; the INT32_MIN of "spent" is the case with neither.
    UseUnits({
        {.id = kBlastUnitId, .name = "blast", .category = 3, .texture = 2, .cellSize = 16, .animMode = kAnimOnce3,
         .frameCount = 2},
        {.id = kGroundUnitId, .name = "mark", .category = 1, .animMode = kAnimLoop2},
        {.id = 42, .name = "shade", .category = 2},
        {.id = 43, .name = "spark", .category = 4},
        {.id = kPowerUnitId, .name = "power", .kind = 2, .stats = {5, 0, 0.0f, 0, 0, 0}, .animMode = kAnimLoop2},
        {.id = kSpentPowerUnitId, .name = "spent", .kind = 1, .stats = {INT32_MIN, 0, 0.0f, 0, 0, 0}},
        {.id = CPrincessEffectSet::kMeteorMarkUnitId, .name = "meteor mark", .animMode = kAnimLoop2},
        {.id = CPrincessEffectSet::kMeteorUnitId, .name = "meteor", .texture = 3, .animMode = kAnimLoop2},
        {.id = CPrincessEffectSet::kFadingUnitId, .name = "smoke", .texture = 1, .animMode = kAnimLoop2},
    });
    set_ = std::make_unique<CPrincessEffectSet>();
    set_->SetWorld(&world_);
    // The template that each Draw works from: world sprite, layer 2, four white colours. Drawing
    // changes some of these on the way, so the tests compare the kind, layer and colour with these
    // values afterwards.
    DrawPacket::Setup(&packet_, DrawPacket::kWorldSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u, ~0u,
                      ~0u, ~0u);
    EffectClearAll();
  }
  ~EffectSetTest() override {
    // The set goes first, while the base fixture's root is still there for it to sign off from.
    // After a test that has already reset it, this does nothing.
    set_.reset();
    EffectClearAll();
  }

  // Packets pile up in the manager over a test, so one draw is measured as the difference of two
  // counts. The shadow packet is null here; the meteor test needs one and does its own counting.
  int PacketsOfOneDraw() {
    const int before = global_->drawMgr->PacketCount();
    set_->Draw(global_->drawMgr, &packet_, nullptr);
    return global_->drawMgr->PacketCount() - before;
  }

  // Declared before the set, so it is destroyed after it and the pointer given to SetWorld
  // outlives its user.
  FakeEffectWorld world_;
  std::unique_ptr<CPrincessEffectSet> set_;
  DrawPacket packet_{};
};

TEST_F(EffectSetTest, RegistersWhileItLives) {
  EXPECT_EQ(Root().registry.effects, set_.get());
  set_.reset();
  EXPECT_EQ(Root().registry.effects, nullptr);
}

// Fills the pool, checks that each way of spawning refuses, then lets the explosions run out
// together and checks that the records can be used again.
TEST_F(EffectSetTest, TheRecordAfterTheLastIsNullAndFreedRecordsComeBack) {
  std::vector<PrincessEffect*> spawned;
  for (int i = 0; i < CPrincessEffectSet::kRecords; ++i) {
    PrincessEffect* e = set_->SpawnById(kBlastUnitId, {static_cast<float>(i), 0.0f});
    ASSERT_NE(e, nullptr) << i;
    spawned.push_back(e);
  }
  EXPECT_EQ(spawned.front(), set_->Record(0)) << "the oldest free record first";
  // The different spawn calls draw on one pool of 256 records, so with it full each of them has to
  // return null, whatever kind of effect it makes.
  EXPECT_EQ(set_->SpawnById(kBlastUnitId), nullptr) << "the 257th";
  EXPECT_EQ(set_->SpawnFading({}, 0xFF000000u, 5, 1.0f), nullptr);
  EXPECT_EQ(set_->SpawnPicture({}, {0, 0, 8, 8}, 1, {0, 0, 8, 8}), nullptr);
  EXPECT_EQ(set_->SpawnMeteor({}), nullptr);
  EXPECT_EQ(set_->SpawnSprite({0, 0, 8, 8}, {}, 1, 2), nullptr);
  EXPECT_EQ(set_->ActiveCount(), 256);
  EXPECT_EQ(set_->FreeCount(), 0);

  // The explosion plays three frames of two: done on the sixth update.
  for (int frame = 1; frame <= 5; ++frame) set_->Update();
  // Each animation frame lasts two updates, so after five updates the explosion is still in its
  // third frame; 3 x 2 = 6 updates finish it.
  EXPECT_EQ(set_->ActiveCount(), 256);
  set_->Update();
  EXPECT_EQ(set_->ActiveCount(), 0);
  EXPECT_EQ(set_->FreeCount(), 256);
  // A list value of 0 means the record is on no active list; a live one has 1, as the copy test
  // shows.
  for (PrincessEffect* e : spawned) EXPECT_EQ(e->list, 0);
  EXPECT_NE(set_->SpawnById(kBlastUnitId), nullptr);
}

// Ends chosen records by hand to see the order in which they are given out again, then checks that
// a reused record carries nothing over from its former life.
TEST_F(EffectSetTest, FinishedRecordsGoBackLastFirst) {
  for (int i = 0; i < CPrincessEffectSet::kRecords; ++i) ASSERT_NE(set_->SpawnSprite({0, 0, 8, 8}, {}, 1, 2), nullptr);
  // Setting the flag does not free the record by itself; the next Update finds it and moves the
  // record to the free list.
  for (int i : {10, 20, 30}) set_->Record(i)->flags |= PrincessSprite::kEnded;
  set_->Update();
  EXPECT_EQ(set_->FreeCount(), 3);
  EXPECT_EQ(set_->ActiveCount(), 253);
  // The other 253 sprites stay active, so these three are the whole free list. Ended in the order
  // 10, 20, 30, they come back as 30, 20, 10.
  for (int i : {30, 20, 10}) EXPECT_EQ(set_->SpawnSprite({0, 0, 8, 8}, {}, 1, 2), set_->Record(i)) << i;
  EXPECT_EQ(set_->SpawnSprite({0, 0, 8, 8}, {}, 1, 2), nullptr);

  // One ended in the middle of a walk starts its next life standing.
  PrincessEffect* walker = set_->Record(5);
  // A walk of 100 at speed 1 is far from done when the record is ended one update later, so its
  // mover still has somewhere to go.
  walker->mover.Start({100.0f, 0.0f}, {0.0f, 0.0f}, 1.0f);
  walker->flags |= PrincessSprite::kEnded;
  set_->Update();
  PrincessEffect* again = set_->SpawnSprite({0, 0, 8, 8}, {7.0f, 7.0f}, 1, 2);
  // The pool was full, so the one record just freed is the one the spawn has to return.
  ASSERT_EQ(again, walker);
  set_->Update();
  // A walk left over from the former life would have moved the sprite off 7 in this update.
  EXPECT_FLOAT_EQ(again->x, 7.0f);
}

TEST_F(EffectSetTest, LayersByUnitCategoryAndTheResetSprite) {
  struct Case {
    int32_t id;
    int32_t layer;
  };
  // In these cases the layer is the unit's category minus one: categories 1, 2, 4 and 3 give 0, 1,
  // 3 and 2. Unit 999 is not in the table and falls back to layer 2.
  const Case cases[] = {{kGroundUnitId, 0}, {42, 1}, {43, 3}, {kBlastUnitId, 2}, {999, 2}};
  for (const Case& c : cases) {
    PrincessEffect* e = set_->SpawnById(c.id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->layer, c.layer) << "unit " << c.id;
  }
  PrincessEffect* unknown = set_->SpawnById(999, {5.0f, 6.0f});
  EXPECT_EQ(unknown->textureId, DrawPacket::kNoTexture) << "a unit the table lacks";
  EXPECT_FLOAT_EQ(unknown->x, 5.0f);
  // The same fallback, reached directly with a null unit.
  EXPECT_EQ(InitEffectFromUnit(nullptr, unknown), 2);
}

// The low five flag bits travel with a copied sprite, while the upper three belong to the record
// that receives it.
TEST_F(EffectSetTest, CopyKeepsTheOwnersFlagBits) {
  PrincessSprite from;
  from.x = 3.0f;
  from.textureId = 7;
  from.flags = 0xFF;
  PrincessSprite to;
  to.flags = 0xA0;
  CopyPrincessSprite(&to, from);
  // 0xFF & 0x1F gives 0x1F from the source, and 0xA0 stays from the destination: together 0xBF.
  // Bit 0x40 is set in the source and must not come across.
  EXPECT_EQ(to.flags, 0xBF);
  EXPECT_FLOAT_EQ(to.x, 3.0f);
  EXPECT_EQ(to.textureId, 7);
  PrincessEffect* e = set_->Spawn(from, 3);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->layer, 3);
  EXPECT_EQ(e->flags, 0x1F) << "a fresh record's owner bits are clear";
  EXPECT_EQ(e->list, 1);
}

// A running script, or a princess who is both present and held, stops an effect. One that is
// walking or marked to run while frozen goes on, as the last two cases show.
TEST_F(EffectSetTest, FreezeRules) {
  struct Case {
    const char* what;
    bool scripted;
    bool hasPlayer;
    bool held;
    bool moving;
    bool frozenRuns;
    bool steps;
  };
  const Case cases[] = {
      {"free play", false, true, false, false, false, true},
      {"the princess is held", false, true, true, false, false, false},
      {"held, but no princess", false, false, true, false, false, true},
      {"a script runs", true, true, false, false, false, false},
      {"a script runs, the effect walks", true, true, false, true, false, true},
      {"a script runs, the effect runs while frozen", true, true, true, false, true, true},
  };
  for (const Case& c : cases) {
    world_.scripted = c.scripted;
    world_.hasPlayer = c.hasPlayer;
    world_.held = c.held;
    PrincessEffect* e = set_->SpawnById(kBlastUnitId, {0.0f, 0.0f});
    ASSERT_NE(e, nullptr);
    // Set after the spawn, since the unit table has no part in this choice here.
    e->runsWhileFrozen = c.frozenRuns;
    if (c.moving) e->mover.Start({100.0f, 0.0f}, {0.0f, 0.0f}, 10.0f);
    set_->Update();
    set_->Update();
    // Two updates make up one animation frame, so an effect that was allowed to step stands on
    // frame 1 and a stopped one on frame 0.
    EXPECT_EQ(e->animFrame == 1, c.steps) << c.what;
    if (c.moving) {
      // Two steps of 10 from x 0, taken although the script is running.
      EXPECT_FLOAT_EQ(e->x, 20.0f) << c.what;
    }
  }
}

// Covers a life of one frame, a full fade over four frames, and a life of 0.
TEST_F(EffectSetTest, FadingSpritesLoseTheirAlphaThenEnd) {
  PrincessEffect* once = set_->SpawnFading({10.0f, 20.0f}, 0x80FF0000u, 1, 1.5f);
  ASSERT_NE(once, nullptr);
  EXPECT_FLOAT_EQ(once->scale, 1.5f);
  EXPECT_FLOAT_EQ(once->x, 10.0f);
  // Drawn before the first update, because a life of one frame is over after it.
  EXPECT_EQ(PacketsOfOneDraw(), 1) << "drawn once";
  EXPECT_EQ(packet_.colour[0], ~0u) << "the template's colours come back";
  world_.scripted = true;  // fading runs while frozen
  set_->Update();
  EXPECT_EQ(set_->ActiveCount(), 0) << "a life of one frame ends on its first update";
  EXPECT_EQ(PacketsOfOneDraw(), 0);

  // 0xC8 is an alpha of 200, so over 4 frames each update takes a quarter, 50. The first update
  // still shows the full 200, the fourth shows 50 and ends the sprite in the same call.
  PrincessEffect* e = set_->SpawnFading({}, 0xC8123456u, 4, 1.0f);
  const uint32_t alphas[] = {200, 150, 100, 50};
  for (uint32_t alpha : alphas) {
    // Checked ahead of each update, as the record leaves the active list during the fourth.
    ASSERT_EQ(set_->ActiveCount(), 1);
    set_->Update();
    EXPECT_EQ(e->colour, (alpha << 24) | 0x123456u);
  }
  EXPECT_EQ(set_->ActiveCount(), 0);
  // A life of 0 still gets a record; it is the first update that ends it.
  ASSERT_NE(set_->SpawnFading({}, 0xFF000000u, 0, 1.0f), nullptr);
  set_->Update();
  EXPECT_EQ(set_->ActiveCount(), 0) << "no life ends at once";
}

TEST_F(EffectSetTest, PicturesScaleToTheirShownSize) {
  struct Case {
    const char* what;
    TexRect source;
    TexRect shown;
    float scaleX, scaleY;
    int packets;
  };
  // Each scale is twice the shown side over the source side: 128 / 64 x 2 = 4 across and 16 / 32 x
  // 2 = 1 down. A source side below 1 sets both scales to 0, even when the other side is usable,
  // so nothing is divided by it.
  const Case cases[] = {
      {"shown at its own size", {0, 0, 64, 32}, {4, 6, 64, 32}, 2.0f, 2.0f, 1},
      {"shown larger", {0, 0, 64, 32}, {0, 0, 128, 16}, 4.0f, 1.0f, 1},
      {"256 wide goes as two packets", {0, 0, 256, 64}, {0, 0, 256, 64}, 2.0f, 2.0f, 2},
      {"a zero source side scales 0", {0, 0, 0, 32}, {0, 0, 64, 32}, 0.0f, 0.0f, 1},
      {"a source side below 1 scales 0", {0, 0, 32, 0.5f}, {0, 0, 64, 32}, 0.0f, 0.0f, 1},
  };
  for (const Case& c : cases) {
    PrincessEffect* e = set_->SpawnPicture({100.0f, 50.0f}, c.source, 9, c.shown);
    ASSERT_NE(e, nullptr) << c.what;
    EXPECT_EQ(e->layer, CPrincessEffectSet::kPictureLayer);
    EXPECT_FLOAT_EQ(e->pictureScaleX, c.scaleX) << c.what;
    EXPECT_FLOAT_EQ(e->pictureScaleY, c.scaleY) << c.what;
    EXPECT_FLOAT_EQ(e->offset.x, c.shown.x) << c.what;
    EXPECT_EQ(PacketsOfOneDraw(), c.packets) << c.what;
    CDrawMgr& manager = *global_->drawMgr;
    // Nothing here clears the manager between cases, so the newest picture is looked up from the
    // end of the draw order.
    const DrawPacket& last = manager.OrderedPacket(manager.PacketCount() - 1);
    EXPECT_EQ(last.kind, DrawPacket::kScreenSpriteCopy) << c.what;
    EXPECT_EQ(last.layer, CPrincessEffectSet::kPictureLayer) << c.what;
    if (c.packets == 2) {
      EXPECT_FLOAT_EQ(last.srcW, 128.0f) << c.what;
      // The 256-wide source is cut into two halves of 128, so the second begins at 128.
      EXPECT_FLOAT_EQ(last.srcU, 128.0f) << "the right half last";
    }
    EXPECT_EQ(packet_.kind, DrawPacket::kWorldSprite) << "the template's kind comes back";
    EXPECT_EQ(packet_.layer, 2) << "the template's layer comes back";
    // Ended by hand so that the next case counts the packets of its own picture and no others.
    e->flags |= PrincessSprite::kEnded;
    set_->Update();
    EXPECT_EQ(set_->ActiveCount(), 0) << c.what;
  }
}

// Pictures go on fading through a script that stops an explosion spawned beside them.
TEST_F(EffectSetTest, PictureFadesKeepRunningWhileAScriptedMoveFreezesExplosions) {
  PrincessEffect* picture = set_->SpawnPicture({}, {0, 0, 32, 32}, 1, {0, 0, 32, 32});
  PrincessEffect* blast = set_->SpawnById(kBlastUnitId);
  // One update in free play: a picture without a fade keeps its white, and the explosion is one
  // update short of its second frame.
  set_->Update();
  EXPECT_EQ(picture->colour, 0xFFFFFFFFu);
  world_.scripted = true;
  StartPictureFade(picture, 0x00FF0080u, 4);
  // Integer steps toward the target, truncated toward zero.
  const uint32_t expected[] = {0xC0FFC0E0u, 0x80FF80C0u, 0x40FF40A0u, 0x00FF0080u, 0x00FF0080u};
  // Each channel moves by its remaining distance over the frames left. Blue goes from 255 to 128:
  // -127 / 4 = -31 gives 224, -96 / 3 = -32 gives 192, then 160 and 128. Dividing anew each time
  // makes the last step land exactly, and the fifth update changes nothing.
  for (uint32_t colour : expected) {
    set_->Update();
    EXPECT_EQ(picture->colour, colour);
  }
  // A single further step would have put it on frame 1.
  EXPECT_EQ(blast->animFrame, 0) << "paused on its frame";
  EXPECT_EQ(picture->fadeFrames, 0);
  StartPictureFade(picture, 0xFF000000u, 0);
  set_->Update();
  EXPECT_EQ(picture->colour, 0xFF000000u) << "no frames jumps to the target";
}

// The level is raised at the spawn, not on arrival; the sparkle that flies to the princess is only
// the show of it.
TEST_F(EffectSetTest, PowerUpsRaiseTheLevelAndFlyToThePrincess) {
  world_.hasPlayer = true;
  world_.player = {100.0f, 0.0f};
  world_.levels[2] = 3;
  PrincessEffect* e = set_->SpawnPowerUp(kPowerUnitId, {0.0f, 0.0f});
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(world_.levels[2], 5);
  EXPECT_EQ(e->life, 5);
  set_->Update();
  // The distance of 100 is spread over the life of 5 updates, which makes 20 a step.
  EXPECT_FLOAT_EQ(e->x, 20.0f);
  EXPECT_FLOAT_EQ(e->height, 3.0f);
  world_.scripted = true;
  for (int i = 0; i < 30; ++i) set_->Update();
  // At 3 an update the height reaches 60 after 20 updates; without the cap these 31 would give 93.
  EXPECT_FLOAT_EQ(e->height, 60.0f) << "rises to 60 and stays";
  EXPECT_EQ(e->life, 4) << "no life spent while the battle is held";
  world_.scripted = false;
  // The four updates of life that were kept through the script.
  for (int i = 0; i < 4; ++i) set_->Update();
  EXPECT_EQ(set_->ActiveCount(), 0);

  world_.levels[1] = 2;
  ASSERT_NE(set_->SpawnPowerUp(kSpentPowerUnitId, {}), nullptr);
  EXPECT_EQ(world_.levels[1], 2) << "a level below the battle's is not taken";
  set_->Update();
  EXPECT_EQ(set_->ActiveCount(), 0) << "a sparkle without life ends on its first frame";

  // Unlike SpawnById, which makes a sprite without a texture for an unknown unit, this returns
  // null.
  EXPECT_EQ(set_->SpawnPowerUp(999, {}), nullptr);
  world_.levels[2] = 1;
  // Uses up the free records. No update runs in between, so none of the explosions can end and
  // give one back.
  while (set_->SpawnById(kBlastUnitId) != nullptr) {
  }
  EXPECT_EQ(set_->SpawnPowerUp(kPowerUnitId, {}), nullptr);
  // The level is taken before a record is asked for, so a full pool costs the player the sparkle
  // but not the power.
  EXPECT_EQ(world_.levels[2], 5) << "raised with no record free";
  world_.levels[2] = 9;
  set_->SpawnPowerUp(kPowerUnitId, {});
  EXPECT_EQ(world_.levels[2], 9) << "never lowered";
}

// Follows one meteor from its random start to the hit, then checks the start point for each scroll
// direction.
TEST_F(EffectSetTest, AMeteorFallsFromTheScrollSideOntoItsPoint) {
  // The map is not passed to the set; the start points below follow its direction and camera all
  // the same.
  FakeMapView map;
  map.scrollDirection = 2;
  map.camera = {300.0f, 400.0f};
  // A fixed seed makes the random part of the start, and with it the whole fall, repeat from run
  // to run.
  compat::srand(7);
  PrincessEffect* e = set_->SpawnMeteor({320.0f, 420.0f});
  ASSERT_NE(e, nullptr);
  // Direction 2 starts it 285 above the camera's y, at 115, while x is random within 100 of the
  // camera's 300.
  EXPECT_FLOAT_EQ(e->start.y, 400.0f - 285.0f);
  EXPECT_GE(e->start.x, 200.0f);
  EXPECT_LE(e->start.x, 400.0f);
  int frames = 0;
  // The limit of 200 turns a meteor that never lands into a failed count instead of an endless
  // loop.
  while (set_->ActiveCount() > 0 && frames < 200) {
    set_->Update();
    ++frames;
  }
  EXPECT_EQ(frames, 63);
  // One hit for the whole fall, made at the target and not on each frame.
  ASSERT_EQ(world_.damaged.size(), 1u);
  EXPECT_FLOAT_EQ(world_.damaged[0].point.y, 420.0f);
  EXPECT_FLOAT_EQ(world_.damaged[0].damage, 100.0f);
  EXPECT_FLOAT_EQ(world_.damaged[0].radius, 20.0f);
  ASSERT_EQ(world_.struck.size(), 1u);

  struct Side {
    int direction;
    float dx, dy;
  };
  // A 0 marks the axis that is not checked. Direction 0 starts at x 300 - 390 = -90, direction 1
  // at 690, and direction 3 at y 400 + 285 = 685.
  for (const Side& s : {Side{0, -390.0f, 0.0f}, Side{1, 390.0f, 0.0f}, Side{3, 0.0f, 285.0f}}) {
    map.scrollDirection = s.direction;
    PrincessEffect* m = set_->SpawnMeteor({0.0f, 0.0f});
    if (s.dx != 0.0f) {
      EXPECT_FLOAT_EQ(m->start.x, 300.0f + s.dx) << s.direction;
    }
    if (s.dy != 0.0f) {
      EXPECT_FLOAT_EQ(m->start.y, 400.0f + s.dy) << s.direction;
    }
  }
  // A direction outside 0 to 3 starts at (0, 0), apart from both the camera and the target.
  map.scrollDirection = 7;
  PrincessEffect* odd = set_->SpawnMeteor({5.0f, 5.0f});
  EXPECT_FLOAT_EQ(odd->start.x, 0.0f);
  EXPECT_FLOAT_EQ(odd->start.y, 0.0f);
}

TEST_F(EffectSetTest, AMeteorDrawsItsMarkAndItsRock) {
  FakeMapView map;
  map.step = {1.0f, 0.0f};
  PrincessEffect* e = set_->SpawnMeteor({50.0f, 60.0f});
  ASSERT_NE(e, nullptr);
  set_->Update();
  EXPECT_FLOAT_EQ(e->x, 51.0f) << "the point travels with the scroll";
  // A packet of its own, because Draw takes the sprite and shadow templates side by side.
  DrawPacket shadow;
  DrawPacket::Copy(&shadow, &packet_);
  const int before = global_->drawMgr->PacketCount();
  set_->Draw(global_->drawMgr, &packet_, &shadow);
  EXPECT_EQ(global_->drawMgr->PacketCount() - before, 3) << "mark, shadow and rock";
  EXPECT_EQ(packet_.layer, 2);
}

// The mover needs no root or set, so this runs without a fixture. Step returns true when there is
// nothing left to walk.
TEST(PrincessAutoControl, WalksAndLandsOnTheTarget) {
  CPrincessAutoControl mover;
  Vec2 p{0.0f, 0.0f};
  EXPECT_TRUE(mover.Step(&p)) << "nothing to walk";
  mover.Start({30.0f, 40.0f}, p, 20.0f);
  EXPECT_FLOAT_EQ(mover.Remaining(), 50.0f);
  EXPECT_FALSE(mover.Step(&p));
  // The way is 50 long, so a step of 20 covers 30 x 20 / 50 = 12 across.
  EXPECT_FLOAT_EQ(p.x, 12.0f);
  EXPECT_FALSE(mover.Step(&p));
  // After two steps 10 remain, less than the speed; the step stops on the target instead of
  // passing it.
  EXPECT_TRUE(mover.Step(&p));
  EXPECT_FLOAT_EQ(p.x, 30.0f);
  EXPECT_FLOAT_EQ(p.y, 40.0f);
  EXPECT_FALSE(mover.IsMoving());
  mover.Start({-5.0f, 0.0f}, p, 0.0f);
  EXPECT_TRUE(mover.Step(&p)) << "speed 0 covers it in one step";
  EXPECT_FLOAT_EQ(p.x, -5.0f);
}

}  // namespace
