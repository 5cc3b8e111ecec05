// The per-mode drawers: the evil lord keeps only his mount, the knight and the princess draw from shared sheets whatever they wear.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/draw/CDrawTex.h"
#include "tests/world/draw/DrawTestSupport.h"
#include "world/draw/CDrawKnight.h"
#include "world/draw/CDrawPrincess.h"
#include "world/draw/CDrawSatan.h"
#include "world/effect/EffectPool.h"

namespace {

// Builds the knight, princess and evil lord drawers on the fixture's graphics and checks which
// sheets they load, which equipment numbers they keep and which packets they produce. Construction
// loads a set's textures through the texture bank, and the set's last drawer to go frees them. The
// packet tests set the global classic look first and then compare one exact packet per table row.
// The later tests follow previews, shadows and the lord's mount, and destroy the bank midway to
// exercise drawers that outlive it.
class DrawModesTest : public drawtest::PartsFixture {
 protected:
  DrawModesTest() { CTextureBank::Create(); }
};

TEST_F(DrawModesTest, KnightAndPrincessIgnoreTheirEquipment) {
  CDrawKnight knight;
  CDrawPrincess princess;
  EXPECT_EQ(knight.Owner(), 0x20000u);
  EXPECT_EQ(princess.Owner(), 0x30000u);
  // The casts give both elements one pointer type, which the braced list needs to deduce its own.
  for (CDrawSheetDori* drawer : {static_cast<CDrawSheetDori*>(&knight), static_cast<CDrawSheetDori*>(&princess)}) {
    drawer->SetEquipAll(3, 1, 3, 3, 3, 3, 1);
    EXPECT_EQ(drawer->Parts(), DoriParts{});
    EXPECT_EQ(drawer->FieldCache(), DoriParts{});
    EXPECT_EQ(drawer->BattleCache(), DoriParts{});
  }
  EXPECT_TRUE(Built(49, "knight"));
  EXPECT_TRUE(Built(49, "pcess"));
  // Number 3 was requested for the head, yet neither part slot received a texture, so equipment is
  // dropped before loading and not merely hidden.
  EXPECT_FALSE(Built(47, "head03"));
  EXPECT_FALSE(Built(48, "003"));

  knight.direction = 1;
  knight.PlacePicture(100.0f, 100.0f, 2.0f, 0xFFFFFFFFu);
  EXPECT_EQ(knight.Picture()->packet.textureId, knight.SheetId(49));
  EXPECT_EQ(knight.SheetId(49), graphics_.GetCatId(49, "knight"));
}

TEST_F(DrawModesTest, TheBattleSheetStaysWhileAnyDrawerOfItsSetLives) {
  auto first = std::make_unique<CDrawKnight>();
  auto second = std::make_unique<CDrawKnight>();
  auto princess = std::make_unique<CDrawPrincess>();
  // The count is kept per set: the living princess is not included. Two knights still hold one
  // texture reference between them, so the sheet's life depends on this count and not on the
  // reference count.
  EXPECT_EQ(first->LiveDrawers(), 2);
  EXPECT_EQ(References(50, "knight"), 1);
  first.reset();
  EXPECT_TRUE(Built(50, "knight")) << "the other knight still draws from it";
  second.reset();
  EXPECT_FALSE(Built(50, "knight"));
  EXPECT_TRUE(Built(50, "pcess"));
  princess.reset();
  EXPECT_FALSE(Built(50, "pcess"));

  // Without a bank nothing is loaded or freed.
  CTextureBank::Destroy();
  { CDrawKnight alone; }
  EXPECT_FALSE(Built(50, "knight"));
}

// One expected packet. A mirrored cell has a negative source width and an x at its right edge:
// {384, 128, -128, 128} reads from 384 back to 256. The width and height in size stay those of the
// cell even though the scale is 2.
struct SheetCell {
  bool classic;
  int direction;
  int frame;
  TexRect source;
  TexRect size;  // x, y: the packet's position for (100, 400) at scale 2
};

// Sets the look before filling the packet, because the cell and its offset depend on it. The look
// is global and is not restored here, so each row states its own. The trace names the failing row,
// since all rows share these expectations.
void ExpectCell(CDrawDori& drawer, bool battle, const SheetCell& c) {
  SetClassicLook(c.classic);
  DrawPacket packet{};
  if (battle) {
    drawer.SetBattlePicture(&packet, 100.0f, 400.0f, 2.0f, c.direction, c.frame);
  } else {
    drawer.SetFieldPicture(&packet, 100.0f, 400.0f, 2.0f, c.direction, c.frame);
  }
  SCOPED_TRACE(testing::Message() << "classic " << c.classic << " direction " << c.direction << " frame " << c.frame);
  EXPECT_EQ(packet.srcU, c.source.x);
  EXPECT_EQ(packet.srcV, c.source.y);
  EXPECT_EQ(packet.srcW, c.source.width);
  EXPECT_EQ(packet.srcH, c.source.height);
  EXPECT_EQ(packet.x, c.size.x);
  EXPECT_EQ(packet.y, c.size.y);
  EXPECT_EQ(packet.width, c.size.width);
  EXPECT_EQ(packet.height, c.size.height);
  EXPECT_EQ(packet.depth, 10.0f);
}

TEST_F(DrawModesTest, KnightCells) {
  CDrawKnight knight;
  for (const SheetCell& c : {
           // Frame 2 starts at 2 * 128 = 256 in row 0. Direction 3 below has no row of its own: it
           // mirrors row 1. The classic look places the same size of cell 16 pixels lower, at 288
           // instead of 272.
           SheetCell{false, 0, 2, {256, 0, 128, 128}, {4, 272, 128, 128}},
           SheetCell{false, 3, 1, {384, 128, -128, 128}, {4, 272, 128, 128}},
           SheetCell{true, 2, 0, {0, 256, 128, 128}, {4, 288, 128, 128}},
       }) {
    ExpectCell(knight, false, c);
  }
  for (const SheetCell& c : {
           // Battle frames run three to a row, so frame 4 is column 1, row 1, at (256, 256). The
           // direction picks no row here, it only decides on mirroring: direction 2 reads the same
           // cell from 512 back to 256.
           SheetCell{false, 1, 4, {256, 256, 256, 256}, {100, 464, 256, 256}},
           SheetCell{false, 2, 4, {512, 256, -256, 256}, {100, 464, 256, 256}},
           SheetCell{true, 3, 2, {768, 0, -256, 256}, {100, 464, 256, 256}},
       }) {
    ExpectCell(knight, true, c);
  }
}

TEST_F(DrawModesTest, PrincessCellsStackHerClassicBattleFramesInOneColumn) {
  CDrawPrincess princess;
  for (const SheetCell& c : {
           SheetCell{false, 1, 1, {192, 192, 192, 192}, {-60, 272, 192, 192}},
           SheetCell{true, 3, 0, {192, 192, -192, 192}, {-60, 288, 192, 192}},
       }) {
    ExpectCell(princess, false, c);
  }
  for (const SheetCell& c : {
           // With one column, classic frame 2 is row 2 at y = 2 * 256 = 512. The other look goes
           // back to three columns of 384 by 360, where frame 4 is (384, 360), and drops the 64
           // pixel offset in y.
           SheetCell{true, 0, 2, {0, 512, 384, 256}, {100, 464, 384, 256}},
           SheetCell{true, 3, 2, {384, 512, -384, 256}, {100, 464, 384, 256}},
           SheetCell{false, 1, 4, {384, 360, 384, 360}, {100, 400, 384, 360}},
           SheetCell{false, 2, 4, {768, 360, -384, 360}, {100, 400, 384, 360}},
       }) {
    ExpectCell(princess, true, c);
  }
}

TEST_F(DrawModesTest, SheetPreviewsKeepTheirSheetAndShadowsFollowTheLook) {
  CDrawPrincess princess;
  CDrawTex* sprite = global_->drawMgr->CreateDrawTex(3, 99);
  SetClassicLook(true);
  princess.DrawToSprite(sprite, 100.0f, 400.0f, 1.0f, 0, 2, true);
  // The preview takes the battle slot's sheet, but is 192 wide where the classic battle cells
  // above are 384.
  EXPECT_EQ(sprite->packet.textureId, princess.SheetId(50));
  EXPECT_EQ(sprite->packet.y, 400.0f + 64.0f - 32.0f);
  EXPECT_EQ(sprite->packet.width, 192.0f);
  EXPECT_EQ(sprite->packet.depth, 100.0f);
  delete sprite;

  // Empties the effect pool and the packet queue so that the counts below start from a known
  // state; the shadow is later expected in slot 0.
  EffectClearAll();
  global_->drawMgr->Flush();
  princess.PlacePicture(100.0f, 400.0f, 2.0f, 0xFFFFFFFFu);
  const int placed = global_->drawMgr->PacketCount();
  princess.DrawOwnPictureShadow();
  EXPECT_EQ(global_->drawMgr->PacketCount(), placed);
  princess.DrawPictureShadow(100.0f, 400.0f, 0xFF000000u);
  int active = 0;
  // Adds up the active values instead of counting slots, so a second shadow or a value above 1
  // would both fail.
  for (int i = 0; i < kEffectSlotCount; ++i) active += EffectSlotAt(i).type == 123 ? EffectSlotAt(i).active : 0;
  EXPECT_EQ(active, 1) << "drawn once and left to end with the next step";
  EffectUpdateAll();
  EXPECT_EQ(EffectSlotAt(0).active, 0);

  SetClassicLook(false);
  princess.DrawOwnPictureShadow();
  // Nothing has flushed the queue since placed was taken, so the one extra packet is the shadow,
  // which the classic look did not queue above.
  EXPECT_EQ(global_->drawMgr->PacketCount(), placed + 1);
}

TEST_F(DrawModesTest, TheEvilLordKeepsOnlyHisMount) {
  auto satan = std::make_unique<CDrawSatan>();
  EXPECT_EQ(satan->Owner(), 0x40000u);
  EXPECT_TRUE(Built(50, "satan"));
  satan->SetEquipAll(3, 2, 3, 3, 3, 3, 3);
  // Seven numbers go in and only the last, the mount's 3, survives. It also reaches player 0's row
  // in the bank, as the check below shows.
  EXPECT_EQ(satan->Parts(), (DoriParts{0, 0, 0, 0, 0, 3}));
  EXPECT_TRUE(Built(49, "satan"));
  EXPECT_EQ(CTextureBank::PartNumber(CTextureBank::kRide, 0), 3);
  // Without the mount's textures only the mount stays to be composed again.
  EXPECT_EQ(satan->FieldCache().ride, -1);
  EXPECT_EQ(satan->BattleCache().ride, -1);

  // The mount needs its texture in both slots, 57 for the field and 58 for battle, before the two
  // rebuilds can bring the caches level with the parts.
  graphics_.BuildCatByName(57, "ride03");
  graphics_.BuildCatByName(58, "003");
  satan->RebuildField(0, false);
  satan->RebuildBattle(0, false);
  EXPECT_EQ(satan->FieldCache(), satan->Parts());
  EXPECT_EQ(satan->BattleCache(), satan->Parts());

  // Without a bank the battle picture is not composed.
  CTextureBank::Destroy();
  satan->SetRide(1);
  satan->RebuildBattle(0, false);
  // The cache still names mount 3 after SetRide(1), because it records what was last composed and
  // not what was asked for.
  EXPECT_EQ(satan->BattleCache().ride, 3);
  // Released explicitly after the bank is gone, so the destructor also has to run without one.
  satan.reset();
}

}  // namespace
