// The part drawer's bookkeeping: rebuilds and their caches, part textures and their references, picture cells, placing and shadows.
#include "world/draw/CDrawDori.h"

#include <gtest/gtest.h>

#include "runtime/draw/CDrawTex.h"
#include "tests/world/chars/FakeDoriPorts.h"
#include "tests/world/draw/DrawTestSupport.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "world/map/CMapChip.h"
#include "world/effect/EffectPool.h"

namespace {

using drawtest::PartsFixture;

// Counts the compositions it runs.
class CountingDori : public CDrawDori {
 public:
  // The fixed owner base is enough here, since the tests that use this class count compositions
  // and read caches and never compare owner ids.
  CountingDori() : CDrawDori(kHeroOwnerBase) {}
  // Counts the call and then runs the real composition, so caches, textures and references change
  // just as they do in the plain drawer. A rebuild that finds its cache up to date never gets
  // here, which is what lets the counters prove that work was skipped.
  uint32_t ComposeField(const DoriParts& parts) override {
    ++fieldCompositions;
    return CDrawDori::ComposeField(parts);
  }
  uint32_t ComposeBattle(const DoriParts& parts) override {
    ++battleCompositions;
    return CDrawDori::ComposeBattle(parts);
  }
  int fieldCompositions = 0;
  int battleCompositions = 0;
};

class DrawDoriTest : public PartsFixture {
 protected:
  // The bank is made once the base fixture stands. Battle rebuilds compose nothing without it, so
  // tests that expect battle pictures depend on this call.
  DrawDoriTest() { CTextureBank::Create(); }
};

TEST_F(DrawDoriTest, ANewDrawerHoldsItsDrawablesAndComposesOnFirstRebuild) {
  // The count is taken outside the block so that the last check, after the drawer's destructor has
  // run, shows that all seven drawables were given back.
  const int before = global_->drawMgr->LiveDrawTexCount();
  {
    CDrawDori dori(CDrawDori::kHeroOwnerBase + 2);
    EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before + 7);
    EXPECT_EQ(dori.Picture()->OwnerId(), CDrawDori::kHeroOwnerBase + 2u);
    EXPECT_EQ(dori.Parts(), DoriParts{});
    // The caches start at -1 in each part while the worn parts start at their defaults. The two
    // differ, so a first rebuild composes even when nothing has been equipped.
    EXPECT_EQ(dori.FieldCache(), DoriParts::Filled(-1));
    EXPECT_EQ(dori.BattleCache(), DoriParts::Filled(-1));
    EXPECT_EQ(dori.scale, 2.0f);
    EXPECT_EQ(dori.moving, 1);
    // Reset must reuse or replace the seven drawables; a count above before + 7 would mean that it
    // leaks them.
    dori.Reset();
    EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before + 7);
  }
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before);
}

TEST_F(DrawDoriTest, EquippingTheSamePartsAgainComposesNothing) {
  CountingDori dori;
  // The first argument is the head and the second the direction. Offline this one call rebuilds
  // both pictures.
  dori.SetEquipAll(1, 2, 1, 1, 1, 1, 0);
  // Player 0's pictures and the defaults of player 1.
  EXPECT_EQ(dori.fieldCompositions, 2);
  EXPECT_EQ(dori.battleCompositions, 2);
  EXPECT_EQ(dori.direction, 2);
  EXPECT_EQ(dori.FieldCache(), dori.Parts());
  EXPECT_EQ(dori.BattleCache(), dori.Parts());
  EXPECT_TRUE(dori.DefaultFieldDone());
  EXPECT_TRUE(dori.DefaultBattleDone());

  // Worn parts and default pictures are both current by now, so the counters stay at 2 instead of
  // rising to 4.
  dori.SetEquipAll(1, 2, 1, 1, 1, 1, 0);
  EXPECT_EQ(dori.fieldCompositions, 2);
  EXPECT_EQ(dori.battleCompositions, 2);

  // Setting a part composes nothing by itself. The first rebuild sees head 3 against the cached 1
  // and composes, taking the count from 2 to 3; the second finds them equal and stops. The default
  // field picture no longer counts as done afterwards.
  dori.SetHead(3);
  dori.RebuildField(0, false);
  dori.RebuildField(0, false);
  EXPECT_EQ(dori.fieldCompositions, 3);
  EXPECT_EQ(dori.FieldCache().head, 3);
  EXPECT_FALSE(dori.DefaultFieldDone());
  // Passing true composes even though the cache matches the worn parts.
  dori.RebuildField(0, true);
  EXPECT_EQ(dori.fieldCompositions, 4);
  // Forgetting the parts makes the cache stale without changing what is worn, so even an unforced
  // update composes again, the fifth time.
  dori.ForgetParts();
  dori.UpdateFieldParts(0, false);
  EXPECT_EQ(dori.fieldCompositions, 5);
}

TEST_F(DrawDoriTest, OnlineTheScenesRebuildEachPlayerThemselves) {
  // Has to be set before the parts are equipped: online, SetEquipAll stores the numbers and leaves
  // both pictures alone. An explicit rebuild still works and takes over the player index it is
  // given.
  global_->netPlay = 1;
  CountingDori dori;
  dori.SetEquipAll(2, 1, 1, 1, 1, 1, 0);
  EXPECT_EQ(dori.fieldCompositions + dori.battleCompositions, 0);
  EXPECT_EQ(dori.Parts().head, 2);
  dori.RebuildField(3, false);
  EXPECT_EQ(dori.FieldPlayer(), 3);
}

TEST_F(DrawDoriTest, AMissingPartKeepsItsOldCacheSoTheNextRebuildTriesAgain) {
  CountingDori dori;
  // Gives the cache a known start of head 1 and body 1, at the cost of two field compositions.
  dori.SetEquipAll(1, 0, 1, 1, 1, 1, 0);
  dori.SetHead(2);
  dori.SetBody(2);
  graphics_.ReleaseSlotTextures(47);  // no head textures at all
  // The composition still runs, as the third, and the body found is cached as 2. The head stays
  // cached as 1, so the cache keeps differing from the worn head 2.
  dori.RebuildField(0, false);
  EXPECT_EQ(dori.FieldCache().head, 1);
  EXPECT_EQ(dori.FieldCache().body, 2);
  EXPECT_EQ(dori.fieldCompositions, 3);

  // With the head textures back, the leftover difference alone triggers the fourth composition;
  // nothing has to be set again or forced.
  LoadPacks();
  dori.RebuildField(0, false);
  EXPECT_EQ(dori.fieldCompositions, 4);
  EXPECT_EQ(dori.FieldCache(), dori.Parts());
}

TEST_F(DrawDoriTest, BattlePicturesNeedTheBankAndAPlayerIndexOfZeroToThree) {
  CountingDori dori;
  dori.SetHead(3);
  // Without the bank the rebuild returns before composing and leaves the cache at -1, so the
  // missing picture is not mistaken for a finished one.
  CTextureBank::Destroy();
  dori.RebuildBattle(0, false);
  EXPECT_EQ(dori.battleCompositions, 0);
  EXPECT_EQ(dori.BattleCache(), DoriParts::Filled(-1));

  CTextureBank::Create();
  // These are the nearest values outside the range. Both are refused before the player index is
  // stored, so it stays 0 and nothing is composed.
  for (int p : {-1, 4}) {
    dori.RebuildBattle(p, false);
    dori.RebuildField(p, false);
    EXPECT_EQ(dori.BattlePlayer(), 0) << p;
    EXPECT_EQ(dori.FieldPlayer(), 0) << p;
  }
  EXPECT_EQ(dori.battleCompositions + dori.fieldCompositions, 0);

  dori.RebuildBattle(2, false);
  EXPECT_EQ(dori.battleCompositions, 1);
  EXPECT_EQ(dori.BattleCache(), dori.Parts());
  // The bank keeps the worn number per part and player. Battle heads sit in slot 48 under
  // three-digit names, unlike the two-digit field names in slot 47.
  EXPECT_EQ(CTextureBank::PartNumber(CTextureBank::kHead, 2), 3);
  EXPECT_EQ(References(48, "003"), 1);

  // The default picture of player 2 gives the worn textures back first.
  dori.ComposeDefaultBattle(2);
  // The default picture wears number 0, so the bank's entry goes from 3 to 0. The single reference
  // to "003" is dropped with it, and the texture is no longer built.
  EXPECT_EQ(CTextureBank::PartNumber(CTextureBank::kHead, 2), 0);
  EXPECT_FALSE(Built(48, "003"));
  EXPECT_TRUE(dori.DefaultBattleDone());
  EXPECT_EQ(dori.BattlePlayer(), 2);
}

TEST_F(DrawDoriTest, FieldTexturesFollowTheWornNumbers) {
  CDrawDori dori(CDrawDori::kHeroOwnerBase);
  struct Case {
    int32_t head;
    const char* built;  // in slot 47, or "fldhead05" in slot 100
    int references;
  };
  // The order matters, because each rebuild must also let go of the head before it. Numbers from
  // 100 up lose the hundred and use the special name, so 105 becomes "fldhead05"; -1 names no
  // picture and holds no reference.
  const Case cases[] = {{3, "head03", 1}, {5, "head05", 1}, {105, "fldhead05", 1}, {-1, "head", 0}, {0, "head00", 1}};
  int32_t previous = 0;
  for (const Case& c : cases) {
    dori.SetHead(c.head);
    dori.RebuildField(0, false);
    const int slot = c.head >= 100 ? 100 : 47;
    EXPECT_EQ(References(slot, c.built), c.references) << c.head;
    // Skips the first round, where previous is still 0, and the rounds after -1 and 105. The
    // special texture lives in another slot and is checked after the loop.
    if (previous > 0 && previous < 100) {
      char name[16];
      std::snprintf(name, sizeof name, "head%02d", previous);
      EXPECT_FALSE(Built(47, name)) << previous;
    }
    previous = c.head;
  }
  EXPECT_FALSE(Built(100, "fldhead05"));
  // Parts never set stay at number 0, and the same rebuilds hold their textures too.
  EXPECT_TRUE(Built(49, "body00"));
  EXPECT_TRUE(Built(53, "lhand00"));
}

TEST_F(DrawDoriTest, AFailedFieldBuildKeepsTheOldTextureHeld) {
  hgtools::ContainerWriter pack;
  for (const char* name : {"head00", "head03"}) pack.Add(name, "png", hgtools::ImageWriter(8, 8, 0xFF808080u).Png());
  // The name is found but the bytes cannot be decoded, so the build itself fails, unlike a head
  // that is absent from the slot.
  pack.Add("head07", "png", std::string_view("not a picture"));
  hgtools::ScratchGameFolder folder;
  folder.Write("res/texture/bad_field_head.bin", pack.Bytes());
  graphics_.ReleaseSlotTextures(47);
  graphics_.LoadSlot("res/texture/bad_field_head.bin", 47);

  CDrawDori first(CDrawDori::kHeroOwnerBase);
  // A second holder makes the count telling: if a failed build gave up the old texture, the count
  // would fall from 2 to 1.
  CDrawDori second(CDrawDori::kHeroOwnerBase + 1);
  first.SetHead(3);
  second.SetHead(3);
  first.RebuildField(0, false);
  second.RebuildField(1, false);
  ASSERT_EQ(References(47, "head03"), 2);
  first.SetHead(7);
  // The cached head stays 3 against the worn 7, so each round tries again. Repeating it would show
  // a reference lost or gained per attempt.
  for (int attempt = 0; attempt < 3; ++attempt) {
    first.RebuildField(0, false);
    EXPECT_EQ(first.FieldCache().head, 3);
    EXPECT_EQ(References(47, "head03"), 2) << attempt;
  }
}

TEST_F(DrawDoriTest, SpecialPartsComeFromSlotHundredInBothPictures) {
  CDrawDori dori(CDrawDori::kHeroOwnerBase);
  dori.SetHead(105);
  dori.RebuildField(0, false);
  dori.RebuildBattle(0, false);
  EXPECT_EQ(dori.FieldCache().head, 105);
  EXPECT_EQ(dori.BattleCache().head, 105);
  EXPECT_TRUE(Built(100, "fldhead05"));
  EXPECT_TRUE(Built(100, "btlhead05"));
  // Special heads bypass the bank's numbering, so player 0's entry stays 0 although a battle
  // picture with head 105 was composed.
  EXPECT_EQ(CTextureBank::PartNumber(CTextureBank::kHead, 0), 0);
}

TEST_F(DrawDoriTest, PictureFramesFollowTheCountInTheFieldAndInBattle) {
  CDrawDori dori(CDrawDori::kHeroOwnerBase);
  struct Case {
    int count, moving, battle, frame;
  };
  // In the field a count of 2 gives frame 3 while moving and frame 0 while standing. In battle the
  // count 4 is the frame itself, even with moving at 0.
  for (const Case& c : {Case{2, 1, 0, 3}, Case{2, 0, 0, 0}, Case{4, 0, 1, 4}}) {
    dori.SetPose(c.count, c.moving, c.battle);
    EXPECT_EQ(dori.frame, c.frame);
    EXPECT_EQ(dori.battleMode, c.battle);
    EXPECT_EQ(dori.moving, c.moving);
  }
  // Facing down the feet are lowest and the mount highest.
  dori.direction = 2;
  dori.SetPictureFrame(0, 0, 0);
  EXPECT_EQ(dori.PartDrawable(4)->packet.depth, 10.0f);  // foot
  EXPECT_EQ(dori.PartDrawable(5)->packet.depth, 15.0f);  // ride
  EXPECT_EQ(dori.PartDrawable(0)->packet.depth, 12.0f);  // head
}

// One expected cell, shared by the field and battle tests. A negative source width means mirrored,
// and source.x is then the cell's right edge.
struct CellCase {
  bool classic;
  int32_t ride;
  int direction;
  int frame;
  TexRect source;
  float y;  // for y = 400, scale 2
};

TEST_F(DrawDoriTest, FieldCellsOfBothLooks) {
  // Field cells are 128 by 160. In the newer look direction 2 reads the row at 2 * 160 = 320, and
  // direction 3 borrows the row at 160: its frame 1 starts at 384 and runs back to 256, which is
  // the third column. The classic look has a row of its own for direction 3, at 480. Riding moves
  // the picture 32 down.
  const CellCase cases[] = {
      {false, 0, 0, 1, {128, 0, 128, 160}, 400 - 128 - 32},
      {false, 0, 2, 2, {256, 320, 128, 160}, 400 - 128 - 32},
      // Facing left: the right-facing row mirrored, frames 1 and 2 traded.
      {false, 0, 3, 0, {128, 160, -128, 160}, 400 - 128 - 32},
      {false, 0, 3, 1, {384, 160, -128, 160}, 400 - 128 - 32},
      {false, 0, 3, 2, {256, 160, -128, 160}, 400 - 128 - 32},
      {true, 0, 3, 1, {128, 480, 128, 160}, 400 - 128 - 16},
      {true, 2, 1, 0, {0, 160, 128, 160}, 400 - 128 - 16 + 32},
  };
  CDrawDori dori(CDrawDori::kHeroOwnerBase);
  // Makes player 2 the current field player, which the texture id expected below depends on.
  dori.RebuildField(2, true);
  for (const CellCase& c : cases) {
    SetClassicLook(c.classic);
    dori.SetRide(c.ride);
    DrawPacket packet{};
    dori.SetFieldPicture(&packet, 100.0f, 400.0f, 2.0f, c.direction, c.frame);
    EXPECT_EQ(packet.textureId, CDrawDori::FieldTargetId(2));
    EXPECT_EQ(packet.srcU, c.source.x) << c.direction << " " << c.frame;
    EXPECT_EQ(packet.srcV, c.source.y);
    EXPECT_EQ(packet.srcW, c.source.width);
    EXPECT_EQ(packet.srcH, c.source.height);
    // At scale 2 the 128 wide cell covers 256, so subtracting 128 centres it on x + 32. The
    // packet's width and height stay unscaled.
    EXPECT_EQ(packet.x, 100.0f + 32.0f - 128.0f);
    EXPECT_EQ(packet.y, c.y);
    EXPECT_EQ(packet.width, 128.0f);
    EXPECT_EQ(packet.height, 160.0f);
    EXPECT_EQ(packet.depth, 10.0f);
  }
}

TEST_F(DrawDoriTest, BattleCellsOfBothLooks) {
  // Battle cells are 256 by 320. Directions 1 and 2 share a cell in the newer look: 512 with width
  // -256 covers the same 256 to 512, mirrored. Position is passed through unchanged, without the
  // field's offsets.
  const CellCase cases[] = {
      {false, 0, 1, 4, {256, 320, 256, 320}, 400},
      {false, 0, 2, 4, {512, 320, -256, 320}, 400},
      {true, 0, 0, 3, {768, 0, 256, 320}, 400},
      {true, 0, 3, 3, {768, 320, 256, 320}, 400},
  };
  CDrawDori dori(CDrawDori::kHeroOwnerBase);
  // The loop passes its own direction and frame; these two values serve the last call, which must
  // land on the same cell as the first case.
  dori.direction = 1;
  dori.frame = 4;
  for (const CellCase& c : cases) {
    SetClassicLook(c.classic);
    DrawPacket packet{};
    dori.SetBattlePicture(&packet, 100.0f, 400.0f, 2.0f, c.direction, c.frame);
    EXPECT_EQ(packet.textureId, CDrawDori::BattleTargetId(0));
    EXPECT_EQ(packet.srcU, c.source.x);
    EXPECT_EQ(packet.srcV, c.source.y);
    EXPECT_EQ(packet.srcW, c.source.width);
    EXPECT_EQ(packet.x, 100.0f);
    EXPECT_EQ(packet.y, c.y);
  }
  // -1 stands for the current direction and frame.
  SetClassicLook(false);
  DrawPacket packet{};
  dori.SetBattlePicture(&packet, 0.0f, 0.0f, 1.0f, -1, -1);
  EXPECT_EQ(packet.srcU, 256.0f);
  EXPECT_EQ(packet.srcV, 320.0f);
}

TEST_F(DrawDoriTest, PlacingSubmitsTheCellAsOneOutlinedPacket) {
  CDrawDori dori(CDrawDori::kHeroOwnerBase + 1);
  dori.RebuildField(1, false);
  // Empties the queue so that the packet counts below start from zero.
  global_->drawMgr->Flush();
  dori.x = 300.0f;
  dori.y = 200.0f;
  dori.direction = 1;
  dori.PlacePictureAtOwn();
  EXPECT_EQ(global_->drawMgr->PacketCount(), 1);
  // A reference, not a copy, so the later checks read what the later calls wrote into the same
  // packet.
  const DrawPacket& packet = dori.Picture()->packet;
  EXPECT_EQ(packet.textureId, CDrawDori::FieldTargetId(1));
  EXPECT_EQ(packet.kind, DrawPacket::kWorldOutlined);
  EXPECT_EQ(packet.scaleX, 2.0f);
  EXPECT_EQ(packet.colour[3], 0xFFFFFFFFu);

  // The mode alone switches the source to the battle picture. No battle rebuild has run, so its
  // player is still 0 although the field's is 1.
  dori.battleMode = 1;
  dori.PlacePicture(300.0f, 200.0f, 1.0f, 0x80FFFFFFu);
  EXPECT_EQ(packet.textureId, CDrawDori::BattleTargetId(0));
  EXPECT_EQ(packet.colour[0], 0x80FFFFFFu);

  // A copy on layer 4 for an extra pass; the template stays as it was.
  const DrawPacket before = packet;
  dori.DrawFigure(4, 4, 608.0f, 300.0f, 200.0f, 2.0f, 0xFFFFFFFFu);
  // Three packets: the two placings and the extra figure.
  EXPECT_EQ(global_->drawMgr->PacketCount(), 3);
  EXPECT_EQ(std::memcmp(&before, &packet, sizeof before), 0);

  // Previews show player 1's pictures.
  CDrawTex* sprite = global_->drawMgr->CreateDrawTex(3, 99);
  // The last argument picks the battle picture, which also gets another depth than the field one,
  // 100 against 8.
  dori.DrawToSprite(sprite, 10.0f, 20.0f, 1.0f, 2, 0, true);
  EXPECT_EQ(sprite->packet.textureId, CDrawDori::BattleTargetId(1));
  EXPECT_EQ(sprite->packet.width, 128.0f);
  EXPECT_EQ(sprite->packet.depth, 100.0f);
  dori.DrawToSprite(sprite, 10.0f, 20.0f, 1.0f, 2, 0, false);
  EXPECT_EQ(sprite->packet.textureId, CDrawDori::FieldTargetId(1));
  EXPECT_EQ(sprite->packet.depth, 8.0f);
  delete sprite;
}

TEST_F(DrawDoriTest, ShadowsOfBothLooks) {
  CDrawDori dori(CDrawDori::kHeroOwnerBase);
  // Effects and packets left from before would upset both counts taken below.
  EffectClearAll();
  global_->drawMgr->Flush();

  // The classic look draws its shadow as an effect, and none for the own
  // shadow's colour -1.
  SetClassicLook(true);
  dori.PlacePicture(300.0f, 200.0f, 2.0f, 0xFFFFFFFFu);
  const int placed = global_->drawMgr->PacketCount();
  dori.DrawOwnPictureShadow();
  EXPECT_EQ(global_->drawMgr->PacketCount(), placed);
  dori.DrawPictureShadow(300.0f, 200.0f, 0xFF000000u);
  int active = 0;
  for (int i = 0; i < kEffectSlotCount; ++i) active += EffectSlotAt(i).active;
  EXPECT_EQ(active, 0);  // set up, drawn and ended at once

  SetClassicLook(false);
  // The shadow must leave the picture's own packet untouched, byte for byte, or its settings would
  // carry over into later draws.
  const DrawPacket before = dori.Picture()->packet;
  dori.DrawOwnPictureShadow();
  EXPECT_EQ(global_->drawMgr->PacketCount(), placed + 1);
  EXPECT_EQ(std::memcmp(&before, &dori.Picture()->packet, sizeof before), 0);
}

}  // namespace

namespace {

// The hero field of the quest: layer 1 runs the quest root, layer 2 the
// field scene, and the root's current map has slopes.
class HeroFieldTest : public DrawDoriTest {
 protected:
  HeroFieldTest() {
    root_ = charstest::InstallQuestRoot(*global_);
    global_->seqManager->Layer(2).currentSceneId = 32;
    hgtools::TileMapWriter writer(4, 4);
    // Tile 10 goes to column 1 and tile 11 to column 2, both in row 1. With 64 wide tiles they
    // cover ground columns 64 to 127 and 128 to 191.
    writer.Set(4, 1, 1, 10).Set(4, 2, 1, 11);
    hgtools::ScratchGameFolder folder;
    folder.Write("res/slopes.smp", writer.Bytes());
    map_.Load("res/slopes.smp", 64, 64, 0, 22, 23);
    // The root gets a pointer to the fixture's map, which therefore has to stay alive while
    // pictures are placed.
    root_->state.maps[0] = &map_;
  }
  charstest::FakeQuestRoot* root_ = nullptr;
  CMapChip map_;
};

TEST_F(HeroFieldTest, SlopeTilesLiftThePictureByWhereItStandsOnThem) {
  CDrawDori dori(CDrawDori::kHeroOwnerBase);
  struct Case {
    float x;  // the ground column is x + 32
    float y;
    float lift;
  };
  // For x = 95 the ground column is 127, the last one of tile 10; for x = 96 it is 128, the first
  // of tile 11. Both lift by 32, so a hero crossing the ridge does not jump. A y of 100 lies in
  // row 1, and 20 in the flat row 0.
  const Case cases[] = {
      {32.0f, 100.0f, 0.0f},    // tile 10, left edge: stays
      {95.0f, 100.0f, 32.0f},   // tile 10, right edge: up by 32
      {96.0f, 100.0f, 32.0f},   // tile 11, left edge: up by 32
      {159.0f, 100.0f, 1.0f},   // tile 11, right edge: almost level
      {32.0f, 20.0f, 0.0f},     // a flat tile
  };
  for (const Case& c : cases) {
    DrawPacket packet{};
    dori.SetFieldPicture(&packet, c.x, c.y, 2.0f, 2, 0);
    EXPECT_EQ(packet.y, c.y - 128.0f - 32.0f - c.lift) << c.x << "," << c.y;
    // In the hero field depth grows with y, so lower figures sort apart from higher ones: y = 100
    // gives 10 + 132 / 64 / 100, about 10.0206.
    EXPECT_FLOAT_EQ(packet.depth, 10.0f + (c.y + 32.0f) / 64.0f / 100.0f);
  }
  // Elsewhere than the hero field nothing is lifted.
  global_->seqManager->Layer(2).currentSceneId = 33;
  DrawPacket packet{};
  // The same spot was lifted by 32 above. With another scene on layer 2 both the lift and the
  // depth's share of y are gone, even though the root and its map are still in place.
  dori.SetFieldPicture(&packet, 95.0f, 100.0f, 2.0f, 2, 0);
  EXPECT_EQ(packet.y, 100.0f - 160.0f);
  EXPECT_EQ(packet.depth, 10.0f);
}

}  // namespace
