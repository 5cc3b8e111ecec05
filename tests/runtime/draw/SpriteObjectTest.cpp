// Sprite helpers: the world depth rule, shadows, rotation from a direction, mirroring and the black outline.
#include "runtime/draw/SpriteObject.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DrawTestSupport.h"
#include "tests/runtime/Pi.h"

namespace {

using drawtest::DrawFixture;
using drawtest::Packet;

using runtimetest::kPi;

// Checks the sprite helpers from the arithmetic up to the packets they enter. The plain tests call
// the static helpers on a loose packet, while the fixture tests enter packets through a draw
// manager and read them back with OrderedPacket, which gives them in drawing order rather than by
// any handle. Expected depths and sizes are written out as sums, so each term of a formula can be
// told apart.
TEST(SpriteDepth, GroundPositionLiftsTheSpriteAndOrdersByHeightYAndX) {
  DrawPacket p{};
  DrawPacket::SetGroundPos(&p, 10.0f, 100.0f, 20.0f, 30.0f, 5.0f);
  EXPECT_FLOAT_EQ(p.x, 10.0f);
  EXPECT_FLOAT_EQ(p.y, 60.0f);  // 100 - 20 / 2 - 30
  // The terms are the full lift of 30, y / 10 = 10, 5 * 0.0002 = 0.001 and x * 0.001 = 0.01. The
  // 20 that is halved for the screen position adds nothing to the depth.
  EXPECT_FLOAT_EQ(p.depth, 30.0f + 10.0f + 0.001f + 0.01f);
  // Lower on the screen draws over what is above it; further right over what is left.
  DrawPacket above{};
  DrawPacket below{};
  DrawPacket right{};
  DrawPacket::SetGroundPos(&above, 0.0f, 200.0f, 0.0f, 0.0f, 0.0f);
  DrawPacket::SetGroundPos(&below, 0.0f, 201.0f, 0.0f, 0.0f, 0.0f);
  DrawPacket::SetGroundPos(&right, 1.0f, 200.0f, 0.0f, 0.0f, 0.0f);
  // The depths are 20, 20.001 and 20.1: one pixel down weighs as much as a hundred pixels to the
  // right, so x settles the order between sprites at nearly the same y.
  EXPECT_LT(CDrawMgr::SortKey(0, above.depth), CDrawMgr::SortKey(0, right.depth));
  EXPECT_LT(CDrawMgr::SortKey(0, right.depth), CDrawMgr::SortKey(0, below.depth));
}

TEST_F(DrawFixture, EntryRectPlacesTheRectangleAtTheLiftedPoint) {
  DrawPacket p = Packet(1, 0.0f);
  // The rectangle is left, top, right, bottom relative to the point: its left and top become the
  // offset, its differences the size. The lift of 12 gives y = 100 - 12 = 88 and also goes into
  // the depth, next to 100 / 10 and 50 * 0.001.
  ASSERT_TRUE(DrawPacket::EntryRect({-8, -16, 8, 0}, &p, {50, 100}, manager_.get(), 12));
  const DrawPacket& entered = manager_->OrderedPacket(0);
  EXPECT_EQ(entered.offsetX, -8.0f);
  EXPECT_EQ(entered.offsetY, -16.0f);
  EXPECT_EQ(entered.width, 16.0f);
  EXPECT_EQ(entered.height, 16.0f);
  EXPECT_EQ(entered.y, 88.0f);
  EXPECT_FLOAT_EQ(entered.depth, 12.0f + 10.0f + 0.05f);
}

// The shadow's height is source size * 0.7 * (1 - height / 500) * scale, for example 32 * 0.7 *
// 0.5 = 11.2 at height 250. Past 500 the factor turns negative and is not clamped, so size and
// offsets change sign together. The width is twice the height, and the layer set beforehand must
// survive.
TEST(SpriteShadow, ShrinksWithHeightAndMirrorsAboveFiveHundred) {
  struct Case {
    float height;
    float size;
  } cases[] = {{0, 22.4f}, {250, 11.2f}, {500, 0.0f}, {750, -11.2f}};
  for (const Case& c : cases) {
    DrawPacket p{};
    p.layer = 3;
    p.kind = DrawPacket::kWorldSprite;
    DrawPacket::SetShadow(&p, 32.0f, c.height, 1.0f);
    EXPECT_NEAR(p.height, c.size, 1e-4) << c.height;
    EXPECT_NEAR(p.width, 2.0f * c.size, 1e-4);
    EXPECT_NEAR(p.offsetX, -c.size, 1e-4);
    EXPECT_NEAR(p.offsetY, -c.size * 0.25f, 1e-4);
    EXPECT_EQ(p.textureId, 70);
    EXPECT_EQ(p.colour[2], 0xC8FFFFFFu);
    EXPECT_EQ(p.srcU, 128.0f);
    EXPECT_EQ(p.srcV, 208.0f);
    EXPECT_EQ(p.srcW, 32.0f);
    EXPECT_EQ(p.srcH, 16.0f);
    EXPECT_EQ(p.layer, 3);
  }
  DrawPacket doubled{};
  DrawPacket::SetShadow(&doubled, 32.0f, 0.0f, 2.0f);
  EXPECT_NEAR(doubled.height, 44.8f, 1e-4);
}

TEST(SpriteRotation, FollowsTheDirection) {
  struct Case {
    Vec2 direction;
    float rotation;
  } cases[] = {{{0, 0}, 0.0f},        {{1, 0}, 0.0f},         {{-1, 0}, -kPi},
               {{0, 1}, kPi / 2},     {{0, -1}, -kPi / 2},    {{-1, -0.0f}, -kPi},
               {{0.6f, 0.8f}, std::atan2(0.8f, 0.6f)}};
  // The angle is that of atan2(y, x), with two cases to keep: no direction gives 0, and straight
  // left gives -pi whatever the sign of its zero y, where std::atan2 alone would give +pi for a
  // positive zero.
  for (const Case& c : cases) {
    DrawPacket p{};
    p.offsetX = 3.0f;
    SpriteObject::SetPacketRotation({-8, -8}, c.direction, &p, {0, 0, 16, 16}, false);
    EXPECT_FLOAT_EQ(p.rotation, c.rotation) << c.direction.x << "," << c.direction.y;
    EXPECT_EQ(p.offsetX, 3.0f);  // untouched without the rotate-offset flag
  }
}

// With the offset turned by SetPivotOffset, a turn about the quad's centre puts
// every corner where turning the unturned sprite about its position would.
TEST_F(DrawFixture, APivotOffsetKeepsTheSpriteAnchoredAtItsPosition) {
  const TexRect rect{0, 0, 24, 40};
  const Vec2 offset{-4, -40};
  for (float angle : {0.3f, kPi / 2, -2.0f, kPi}) {
    DrawPacket p = Packet(0, 0.0f);
    p.x = 200.0f;
    p.y = 300.0f;
    p.width = rect.width;
    p.height = rect.height;
    p.rotation = angle;
    // The offset's centre is turned and half the size taken off again. For a quarter turn the
    // centre (-4 + 12, -40 + 20) = (8, -20) becomes (-20, -8), which makes the offset (-32, -28).
    DrawPacket::SetPivotOffset(offset, rect, &p, angle);
    // Taken as a copy, so the comparison does not rest on a reference into the quad list while
    // another quad is added to it.
    const TexQuad turned = FlushOne(p);

    int plain = graphics_.AddQuad(200 + offset.x, 300 + offset.y, rect.width, rect.height, 0.5f, 0, 0, 0, 0, 0, 0,
                                  false);
    graphics_.RotateQuad(plain, 200, 300, angle);
    const TexQuad& reference = Quad(plain);
    for (int v = 0; v < 4; ++v) {
      EXPECT_NEAR(turned.vertices[v].x, reference.vertices[v].x, 1e-3) << angle << " " << v;
      EXPECT_NEAR(turned.vertices[v].y, reference.vertices[v].y, 1e-3) << angle << " " << v;
    }
  }
}

// Holds a sprite whose fields have distinct values, so a mix-up shows in the packet, and two
// packets on layer 4. Tests change single fields before calling Draw, which fills the packets in
// from the sprite.
class SpriteDrawTest : public DrawFixture {
 protected:
  SpriteDrawTest() {
    sprite_.x = 100.0f;
    sprite_.y = 200.0f;
    sprite_.height = 10.0f;
    sprite_.z = 1.0f;
    sprite_.src = {32, 64, 16, 24};
    sprite_.srcShiftU = 16;
    sprite_.srcShiftV = -8;
    sprite_.offset = {-8, -24};
    sprite_.textureId = 5;
    sprite_.scale = 2.0f;
    sprite_.visible = 1;
    packet_ = Packet(4, 0.0f, 0, DrawPacket::kWorldSprite);
    shadow_ = Packet(4, 0.0f, 0, DrawPacket::kWorldSprite);
  }
  SpriteObject sprite_;
  DrawPacket packet_;
  DrawPacket shadow_;
};

TEST_F(SpriteDrawTest, DrawsTheShadowOnTheGroundThenTheLiftedSprite) {
  ASSERT_TRUE(SpriteObject::Draw(&shadow_, manager_.get(), &sprite_, &packet_));
  ASSERT_EQ(manager_->PacketCount(), 2);
  const DrawPacket& shadow = manager_->OrderedPacket(0);
  EXPECT_EQ(shadow.textureId, 70);
  EXPECT_EQ(shadow.x, 100.0f);
  EXPECT_EQ(shadow.y, 200.0f);
  EXPECT_EQ(shadow.depth, 0.0f);
  // The size starts from the source width of 16; the sprite's own scale of 2 does not enlarge the
  // shadow.
  EXPECT_NEAR(shadow.height, (1.0f - 10.0f / 500.0f) * 16.0f * 0.7f, 1e-4);
  const DrawPacket& p = manager_->OrderedPacket(1);
  EXPECT_EQ(p.textureId, 5);
  // The shifts are added to the source corner: 32 + 16 = 48 and 64 - 8 = 56.
  EXPECT_EQ(p.srcU, 48.0f);
  EXPECT_EQ(p.srcV, 56.0f);
  EXPECT_EQ(p.srcW, 16.0f);
  // Width and height stay at the source size; the scale of 2 travels separately in scaleX and
  // scaleY.
  EXPECT_EQ(p.width, 16.0f);
  EXPECT_EQ(p.height, 24.0f);
  EXPECT_EQ(p.offsetX, -8.0f);
  EXPECT_EQ(p.scaleX, 2.0f);
  EXPECT_EQ(p.scaleY, 2.0f);
  EXPECT_EQ(p.rotation, 0.0f);
  EXPECT_EQ(p.x, 100.0f);
  EXPECT_EQ(p.y, 190.0f);
  // Lift 10, y / 10 = 20, z * 0.0002 and x / 1000 = 0.1. The shadow has depth 0, which is what
  // puts it before the sprite on their shared layer.
  EXPECT_FLOAT_EQ(p.depth, 10.0f + 20.0f + 0.0002f + 0.1f);
  EXPECT_EQ(p.layer, 4);
}

TEST_F(SpriteDrawTest, MirrorFlagsNegateTheScaleOfTheirAxis) {
  struct Case {
    uint8_t flags;
    float scaleX, scaleY;
  } cases[] = {{0, 2, 2}, {SpriteObject::kMirrorX, -2, 2}, {SpriteObject::kMirrorY, 2, -2},
               {SpriteObject::kMirrorX | SpriteObject::kMirrorY, -2, -2}};
  for (const Case& c : cases) {
    sprite_.flags = c.flags;
    // The same packet is used again each time, so its scale must be set afresh from the sprite and
    // not negated on top of the last result. Without a shadow packet each call enters one packet,
    // four in the end.
    ASSERT_TRUE(SpriteObject::Draw(nullptr, manager_.get(), &sprite_, &packet_));
    EXPECT_EQ(packet_.scaleX, c.scaleX);
    EXPECT_EQ(packet_.scaleY, c.scaleY);
  }
  EXPECT_EQ(manager_->PacketCount(), 4);
}

TEST_F(SpriteDrawTest, RotateOffsetTurnsTheOffsetWithTheDirection) {
  sprite_.direction = {0, 1};
  sprite_.flags = SpriteObject::kRotateOffset;
  // The pivot works on the unscaled source size of 16 x 24, so half the size is (8, 12) even
  // though the sprite is drawn at scale 2.
  ASSERT_TRUE(SpriteObject::Draw(nullptr, manager_.get(), &sprite_, &packet_));
  EXPECT_FLOAT_EQ(packet_.rotation, kPi / 2);
  DrawPacket expected{};
  DrawPacket::SetPivotOffset(sprite_.offset, sprite_.src, &expected, kPi / 2);
  EXPECT_NEAR(packet_.offsetX, expected.offsetX, 1e-4);
  EXPECT_NEAR(packet_.offsetY, expected.offsetY, 1e-4);
  // centre (0, -12) turned a quarter: (-12, 0), less half the size.
  EXPECT_NEAR(packet_.offsetX, -12.0f - 8.0f, 1e-4);
  EXPECT_NEAR(packet_.offsetY, 0.0f - 12.0f, 1e-4);
}

TEST_F(SpriteDrawTest, TheOutlineIsEightBlackCopiesJustBehind) {
  // Mirroring makes scaleX -2. The shift uses its absolute value, otherwise the first copy would
  // land at 99 instead of 101.
  sprite_.flags = SpriteObject::kOutline | SpriteObject::kMirrorX;
  ASSERT_TRUE(SpriteObject::Draw(nullptr, manager_.get(), &sprite_, &packet_));
  ASSERT_EQ(manager_->PacketCount(), 9);
  // 0.5 * |scale| * size / source = 1 pixel each way.
  const float shifts[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int k = 0; k < 8; ++k) {
    // The copies share one depth, 0.001 less than the sprite's, so they come first and keep the
    // order they were entered in.
    const DrawPacket& copy = manager_->OrderedPacket(k);
    EXPECT_EQ(copy.colour[0], 0xFF000000u);
    EXPECT_EQ(copy.colour[3], 0xFF000000u);
    EXPECT_FLOAT_EQ(copy.x, 100.0f + shifts[k][0]) << k;
    EXPECT_FLOAT_EQ(copy.y, 190.0f + shifts[k][1]) << k;
    EXPECT_FLOAT_EQ(copy.depth, packet_.depth - 0.001f);
    EXPECT_EQ(copy.scaleX, -2.0f);
  }
  const DrawPacket& self = manager_->OrderedPacket(8);
  EXPECT_EQ(self.colour[0], 0xFFFFFFFFu);
  EXPECT_EQ(self.x, 100.0f);
}

// A source size of zero or less cannot be divided by, so the shift on that axis is zero. The eight
// copies are still entered, one on top of the other.
TEST_F(DrawFixture, AnOutlineOfASourcelessPacketStaysInPlace) {
  DrawPacket p = Packet(0, 1.0f);
  p.srcW = 0.0f;
  p.srcH = -3.0f;
  EntryPacketOutline(manager_.get(), &p);
  ASSERT_EQ(manager_->PacketCount(), 8);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(manager_->OrderedPacket(k).x, 0.0f);
    EXPECT_EQ(manager_->OrderedPacket(k).y, 0.0f);
  }
}

TEST_F(SpriteDrawTest, HiddenSpritesDrawNothing) {
  sprite_.visible = 0;
  // Visibility is tested before the shadow, so a hidden sprite does not leave its shadow behind.
  EXPECT_FALSE(SpriteObject::Draw(&shadow_, manager_.get(), &sprite_, &packet_));
  EXPECT_EQ(manager_->PacketCount(), 0);
  sprite_.visible = 1;
  EXPECT_TRUE(SpriteObject::Draw(&shadow_, manager_.get(), &sprite_, nullptr));  // the shadow's result
  EXPECT_EQ(manager_->PacketCount(), 1);
}

// Leaves a mark in z to show that it ran, and answers true only when the arguments arrived in
// their places. The callback takes the packet before the shadow, the reverse of their order in
// SpriteObject::Draw.
bool OwnDraw(CDrawMgr* manager, SpriteObject* sprite, DrawPacket* packet, DrawPacket* shadow) {
  sprite->z = 99.0f;
  return manager != nullptr && packet != nullptr && shadow == nullptr;
}

TEST_F(SpriteDrawTest, ADrawCallbackReplacesEverything) {
  sprite_.drawCallback = OwnDraw;
  sprite_.visible = 0;  // not even visibility is looked at
  EXPECT_TRUE(SpriteObject::Draw(nullptr, manager_.get(), &sprite_, &packet_));
  EXPECT_EQ(sprite_.z, 99.0f);
  EXPECT_EQ(manager_->PacketCount(), 0);
}

// Each rectangle is left, top, right, bottom. Sharing just the corner (10, 10) counts as overlap,
// while a gap of half a pixel on one axis is enough to part them.
TEST(RectsOverlapTest, TouchingEdgesOverlap) {
  EXPECT_TRUE(RectsOverlap(0, 0, 10, 10, 10, 10, 20, 20));
  EXPECT_FALSE(RectsOverlap(0, 0, 10, 10, 10.5f, 0, 20, 10));
  EXPECT_FALSE(RectsOverlap(0, 0, 10, 10, 0, -5, 10, -0.5f));
}

}  // namespace
