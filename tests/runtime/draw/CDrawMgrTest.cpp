// Draw manager: sort order, frame capacity, outline copies, hand-over to the quad list and the drawable pool.
#include "runtime/draw/CDrawMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "DrawTestSupport.h"
#include "platform/graphics/SpriteRecord.h"
#include "runtime/draw/CDrawTex.h"

namespace {

using drawtest::DrawFixture;
using drawtest::Packet;

// The kind takes 3 bits and the layer 4, so 9 (binary 1001) and 17 (binary 10001) both come out as
// 1. Setup masks them so that a value too large cannot run into the neighbouring fields.
TEST(DrawPacketLayout, IsNinetySixBytesAndSetupMasksItsFields) {
  DrawPacket p{};
  // Set beforehand so that the 0 checked below proves Setup clears the field and did not just find
  // it zeroed.
  p.spare0 = 15;
  p.sortKey = 77;
  DrawPacket::Setup(&p, 9, 17, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1, 2, 3, 4);
  EXPECT_EQ(sizeof(DrawPacket), 96u);
  EXPECT_EQ(p.enabled, 1);
  EXPECT_EQ(p.kind, 1);   // 9 kept to 3 bits
  EXPECT_EQ(p.layer, 1);  // 17 kept to 4 bits
  EXPECT_EQ(p.spare0, 0);
  EXPECT_EQ(p.outline, 0);
  EXPECT_EQ(p.pivotMode, 0);
  EXPECT_EQ(p.blend, 0);
  EXPECT_EQ(p.scaleY, 13.0f);
  EXPECT_EQ(p.colour[3], 4u);
  // The layer is the high nibble of the second byte.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&p)[1] >> 4, 1);
}

// The key is the layer times 2^28, plus 0x07FFFFFF, plus the depth in ten-thousandths truncated to
// an integer. A depth of 0.5 adds 5000, while 0.00009 gives 0.9 and adds nothing. NaN, infinity
// and the huge -1e30 count as depth 0.
TEST(DrawSortKey, LayerInTheTopBitsDepthBelow) {
  struct Case {
    int layer;
    float depth;
    uint32_t key;
  };
  const Case cases[] = {
      {0, 0.0f, 0x07FFFFFFu},
      {1, 0.0f, 0x17FFFFFFu},
      {2, 0.5f, 0x27FFFFFFu + 5000u},
      {2, -0.5f, 0x27FFFFFFu - 5000u},
      {3, 0.00009f, 0x37FFFFFFu},   // below a ten-thousandth
      {3, -0.00009f, 0x37FFFFFFu},  // truncated toward zero
      {4, std::nanf(""), 0x47FFFFFFu},
      {4, INFINITY, 0x47FFFFFFu},
      {4, -1e30f, 0x47FFFFFFu},
  };
  for (const Case& c : cases) EXPECT_EQ(CDrawMgr::SortKey(c.layer, c.depth), c.key) << c.layer << " " << c.depth;
  // Within the depth range a higher layer always sorts later; past it a depth
  // spills into the next layer, and layer 15 wraps to the front.
  EXPECT_LT(CDrawMgr::SortKey(1, 13421.0f), CDrawMgr::SortKey(2, -13421.0f));
  // A layer has room for about 13421.77 on either side of depth 0. At 13500 the offset is
  // 135000000, more than 0x07FFFFFF (134217727), so the key passes the start of layer 2 by 782271.
  // In layer 15 the same excess wraps past 32 bits and lands at 782271, near the front.
  EXPECT_GT(CDrawMgr::SortKey(1, 13500.0f), CDrawMgr::SortKey(2, -13421.0f));
  EXPECT_LT(CDrawMgr::SortKey(15, 13500.0f), CDrawMgr::SortKey(0, 0.0f));
}

// The packet of the higher layer goes in first and has much the smaller depth, so neither entry
// order nor depth alone could give the expected result. Both depths stay within the range of their
// layers.
TEST_F(DrawFixture, LayerBeatsDepth) {
  DrawPacket high = Packet(2, -13000.0f, 20);
  DrawPacket low = Packet(1, 13000.0f, 10);
  ASSERT_TRUE(manager_->EntryPacket(&high));
  ASSERT_TRUE(manager_->EntryPacket(&low));
  EXPECT_EQ(FlushTags(), (std::vector<int32_t>{10, 20}));
}

TEST_F(DrawFixture, EqualKeysKeepTheirEntryOrder) {
  // Four of one key around others: the four come out in the order they went in.
  const struct {
    int layer;
    float depth;
    int32_t tag;
  } entries[] = {{3, 1.0f, 1}, {3, 1.0f, 2}, {3, 2.0f, 9}, {3, 1.0f, 3}, {3, 0.0f, 0}, {3, 1.0f, 4}};
  for (const auto& e : entries) {
    DrawPacket p = Packet(e.layer, e.depth, e.tag);
    ASSERT_TRUE(manager_->EntryPacket(&p));
  }
  EXPECT_EQ(FlushTags(), (std::vector<int32_t>{0, 1, 2, 3, 4, 9}));
}

TEST_F(DrawFixture, AFullFrameComesOutAsAStableSortOfItsKeys) {
  // A fixed seed, so that a failure comes up again on the next run.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> layer(0, 15);
  std::uniform_int_distribution<int> depth(-40, 40);  // few distinct keys: many ties
  std::vector<std::pair<uint32_t, int32_t>> expected;
  for (int i = 0; i < CDrawMgr::kMaxPackets; ++i) {
    DrawPacket p = Packet(layer(random), static_cast<float>(depth(random)) * 0.25f, i);
    ASSERT_TRUE(manager_->EntryPacket(&p));
    // EntryPacket has just written the key into the packet. The expected order is therefore built
    // from the manager's own keys, and this test checks the sorting, not how keys are made.
    expected.emplace_back(p.sortKey, i);
  }
  // Compares keys and nothing else, so packets with equal keys keep their entry order, which the
  // manager has to match.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int32_t> tags;
  for (const auto& e : expected) tags.push_back(e.second);
  EXPECT_EQ(FlushTags(), tags);
}

TEST_F(DrawFixture, OrderedPacketsCanBeReadBeforeTheFlush) {
  for (int tag : {5, 3, 4}) {
    DrawPacket p = Packet(0, static_cast<float>(tag), tag);
    manager_->EntryPacket(&p);
  }
  // Flush has not run yet, so the read itself has to put the packets in order. Tag 3 has the
  // smallest depth, though it went in second.
  EXPECT_EQ(manager_->OrderedPacket(0).textureId, 3);
  // Entries after a read still land in order.
  DrawPacket p = Packet(0, 0.0f, 0);
  manager_->EntryPacket(&p);
  EXPECT_EQ(manager_->OrderedPacket(0).textureId, 0);
  EXPECT_EQ(FlushTags(), (std::vector<int32_t>{0, 3, 4, 5}));
}

// A null or disabled packet is turned down without a log line, unlike one that finds the frame
// full.
TEST_F(DrawFixture, EntryRefusesMissingAndDisabledPackets) {
  EXPECT_FALSE(manager_->EntryPacket(nullptr));
  DrawPacket p = Packet(0, 0.0f);
  p.enabled = 0;
  EXPECT_FALSE(manager_->EntryPacket(&p));
  EXPECT_EQ(manager_->PacketCount(), 0);
  EXPECT_TRUE(RingLines().empty());
}

// EntryPacket writes into the packet it is given: the sort key, and the classic bit taken from the
// graphics state at that moment. The 1 set by the caller is overwritten.
TEST_F(DrawFixture, EntryStampsKeyAndClassicBitIntoTheCallersPacket) {
  DrawPacket p = Packet(6, 0.25f);
  p.classic = 1;
  ASSERT_TRUE(manager_->EntryPacket(&p));
  EXPECT_EQ(p.classic, 0);
  EXPECT_EQ(p.sortKey, CDrawMgr::SortKey(6, 0.25f));
  graphics_.SetClassicGraphics(true);
  ASSERT_TRUE(manager_->EntryPacket(&p));
  EXPECT_EQ(p.classic, 1);
  // Switched off again before the flush, so that the 1 in the second quad can come only from the
  // packet as it was entered, not from the state at flush time.
  graphics_.SetClassicGraphics(false);
  manager_->Flush();
  ASSERT_EQ(graphics_.QuadCount(), 2);
  EXPECT_EQ(Quad(0).classicTarget, 0);
  EXPECT_EQ(Quad(1).classicTarget, 1);
}

TEST_F(DrawFixture, ThePacketBeyondAFullFrameIsRefusedWithOneLinePerFrame) {
  for (int frame = 0; frame < 2; ++frame) {
    DrawPacket p = Packet(0, 0.0f);
    // The same packet is entered over and over. The manager stores a copy each time, so one object
    // can fill the whole frame.
    for (int i = 0; i < CDrawMgr::kMaxPackets; ++i) ASSERT_TRUE(manager_->EntryPacket(&p)) << i;
    EXPECT_TRUE(RingLines().empty());
    EXPECT_FALSE(manager_->EntryPacket(&p));
    EXPECT_FALSE(manager_->EntryPacket(&p));
    DrawPacket outlined = Packet(0, 0.0f, 0, DrawPacket::kScreenOutlined);
    EXPECT_FALSE(manager_->EntryPacket(&outlined));
    // Three refusals, one of them an outlined packet, make one line. The second pass of the loop
    // shows that Flush lets the message appear again in the next frame.
    EXPECT_EQ(RingLines(), std::vector<std::string>{CDrawMgr::kFullMessage});
    EXPECT_EQ(manager_->PacketCount(), CDrawMgr::kMaxPackets);
    EXPECT_EQ(FlushTags().size(), static_cast<size_t>(CDrawMgr::kMaxPackets));
    EXPECT_EQ(manager_->PacketCount(), 0);
    ForgetRingLines();
  }
  DrawPacket p = Packet(0, 0.0f);
  EXPECT_TRUE(manager_->EntryPacket(&p));
}

TEST_F(DrawFixture, FlushWritesTheStatisticsTexts) {
  DrawPacket p = Packet(0, 0.0f);
  for (int i = 0; i < 3; ++i) manager_->EntryPacket(&p);
  CDrawTex* a = manager_->CreateDrawTex(0, 1);
  CDrawTex* b = manager_->CreateDrawTex(1, 1);
  ASSERT_TRUE(a && b);
  manager_->Flush();
  EXPECT_STREQ(manager_->DrawRectText(), "DrawRect : 3 / ");
  // The text gives the memory of the live drawables, two here, and rounds the kilobytes down by
  // integer division.
  int bytes = 2 * static_cast<int>(sizeof(CDrawTex));
  std::string expected = "malloc  DrawTex Num : 2 / DrawTex size " + std::to_string(bytes) + " Byte [ " +
                         std::to_string(bytes / 1024) + " kByte]";
  EXPECT_EQ(manager_->DrawTexText(), expected);
}

// A second manager is built next to the fixture's. Its six start-up lines open and close with the
// same text, and 737280 bytes are 7680 packets of 96 bytes, or 720 * 1024.
TEST_F(DrawFixture, TheManagerTellsItsSizesOnce) {
  auto manager = std::make_unique<CDrawMgr>();
  std::vector<std::string> lines = RingLines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], lines[5]);
  EXPECT_EQ(lines[1], "DRAW_SET : 96 byte   ");
  EXPECT_EQ(lines[3], "DrawPacket size : 720 Kbyte [ 737280 ]");
  // Without a texture manager of its own it uses the program's.
  EXPECT_EQ(manager->Graphics(), &graphics_);
  DrawPacket p = Packet(0, 0.0f, 7);
  manager->EntryPacket(&p);
  // Starts from an empty quad list, so the single quad counted below belongs to this manager.
  graphics_.FlushQuads();
  manager->Flush();
  ASSERT_EQ(graphics_.QuadCount(), 1);
  EXPECT_EQ(Quad(0).vertices[0].x, 7.0f);
  EXPECT_EQ(manager->PacketCount(), 0);
}

// Runs without the fixture, so there is no graphics object to draw to. A single packet then
// reports -1, while Flush must still empty the frame, or the packets would pile up from frame to
// frame.
TEST(DrawMgrWithoutGraphics, StillSortsAndStartsTheNextFrame) {
  ASSERT_EQ(CWin32Graphics::Instance(), nullptr);
  auto manager = std::make_unique<CDrawMgr>();
  DrawPacket p = Packet(0, 0.0f);
  EXPECT_TRUE(manager->EntryPacket(&p));
  EXPECT_EQ(manager->FlushPacket(&p), -1);
  manager->Flush();
  EXPECT_EQ(manager->PacketCount(), 0);
}

// ---- outline copies ----

struct GlowCase {
  const char* name;
  bool look;
  bool classic;
  int kind;
  // Outline width of the packet. The look-flag cases treat 0 like 1: with all else equal, 2
  // doubles the shift from 4 to 8 pixels.
  int outline;
  float width, srcW, scaleX;
  int copies;
  float shiftX;  // of the first copy (to the right); the second goes as far left
  int copyKind;
};

class DrawGlowTest : public DrawFixture, public ::testing::WithParamInterface<GlowCase> {};

TEST_P(DrawGlowTest, CopiesSitBehindThePacketInTranslucentBlack) {
  const GlowCase& c = GetParam();
  // The look flag and the classic state must be set before the packet is entered, because
  // EntryPacket makes the copies right then.
  SetLookFlag(c.look);
  graphics_.SetClassicGraphics(c.classic);
  DrawPacket p = Packet(2, 10.0f, 42, c.kind);
  p.x = 100.0f;
  p.y = 50.0f;
  p.outline = static_cast<uint8_t>(c.outline);
  p.width = p.height = c.width;
  p.srcW = p.srcH = c.srcW;
  p.scaleX = p.scaleY = c.scaleX;
  // One corner differs from the copies' colour, so the checks show both that the copies are
  // recoloured and that the packet itself is not.
  p.colour[1] = 0x12345678u;
  ASSERT_TRUE(manager_->EntryPacket(&p));
  ASSERT_EQ(manager_->PacketCount(), 1 + c.copies);
  if (c.copies == 0) return;
  // The order in which copies are entered: the four straight directions, then the diagonals. Cases
  // with four copies use the first half only.
  static const float kDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (int k = 0; k < c.copies; ++k) {
    // The copies lie at depth 10 - 6 = 4, so their keys are 60000 smaller and they sort before the
    // packet, which then stands at index c.copies. Their own keys are equal, so they keep their
    // entry order.
    const DrawPacket& copy = manager_->OrderedPacket(k);  // 6 behind, in entry order
    EXPECT_EQ(copy.kind, c.copyKind);
    EXPECT_FLOAT_EQ(copy.depth, 4.0f);
    EXPECT_EQ(copy.layer, 2);
    EXPECT_EQ(copy.textureId, 42);
    for (uint32_t colour : copy.colour) EXPECT_EQ(colour, 0xA0000000u);
    EXPECT_FLOAT_EQ(copy.x, 100.0f + kDirections[k][0] * c.shiftX) << k;
    EXPECT_FLOAT_EQ(copy.y, 50.0f + kDirections[k][1] * c.shiftX) << k;
  }
  const DrawPacket& self = manager_->OrderedPacket(c.copies);
  EXPECT_EQ(self.kind, c.kind);
  EXPECT_EQ(self.colour[1], 0x12345678u);
}

// With the look flag the shift is 2 * outline * min(2 * width * scale / srcW, 4). StretchCapped
// reaches 2 * 32 / 8 = 8, is capped at 4 and moves 8 pixels; a source width of 0 takes the cap
// directly and is not divided by. The shift does not decide the number of copies: StretchCapped
// and WideStretchedEightWays both move 8 pixels, with four copies and with eight.
INSTANTIATE_TEST_SUITE_P(
    Looks, DrawGlowTest,
    ::testing::Values(
        // 2 * 1 * min(2 * 32 * 1 / 32, 4) = 4 pixels, four ways.
        GlowCase{"LookFlagScreen", true, false, DrawPacket::kScreenOutlined, 0, 32, 32, 1, 4, 4.0f, 3},
        GlowCase{"LookFlagWorld", true, false, DrawPacket::kWorldOutlined, 0, 32, 32, 1, 4, 4.0f, 0},
        GlowCase{"WidthTwo", true, false, DrawPacket::kScreenOutlined, 2, 32, 32, 1, 4, 8.0f, 3},
        GlowCase{"StretchCapped", true, false, DrawPacket::kScreenOutlined, 1, 32, 8, 1, 4, 8.0f, 3},
        GlowCase{"WideStretchedEightWays", true, false, DrawPacket::kScreenOutlined, 1, 512, 256, 1, 8, 8.0f, 3},
        GlowCase{"NoSourceTakesTheCap", true, false, DrawPacket::kScreenOutlined, 1, 32, 0, 1, 4, 8.0f, 3},
        // The classic path: scale pixels, at most 2.
        GlowCase{"ClassicSmall", false, true, DrawPacket::kScreenOutlined, 1, 32, 32, 1, 4, 1.0f, 3},
        GlowCase{"ClassicClamped", false, true, DrawPacket::kScreenOutlined, 1, 32, 32, 3, 4, 2.0f, 3},
        GlowCase{"ClassicBigScale", false, true, DrawPacket::kWorldOutlined, 1, 32, 32, 5, 8, 2.0f, 0},
        GlowCase{"NeitherFlag", false, false, DrawPacket::kScreenOutlined, 0, 32, 32, 1, 0, 0.0f, 0},
        GlowCase{"NotAnOutlineKind", true, true, DrawPacket::kScreenSprite, 0, 32, 32, 1, 0, 0.0f, 0}),
    [](const ::testing::TestParamInfo<GlowCase>& info) { return info.param.name; });

TEST_F(DrawFixture, OutlineCopiesOfAFrameNearlyFullAreDroppedQuietlyButOnce) {
  SetLookFlag(true);
  DrawPacket p = Packet(0, 0.0f);
  // Leaves two places. The outlined packet takes one and its first copy the other; the remaining
  // three copies are dropped with a single line. EntryPacket still returns true, since its result
  // speaks for the packet itself.
  for (int i = 0; i < CDrawMgr::kMaxPackets - 2; ++i) manager_->EntryPacket(&p);
  DrawPacket outlined = Packet(0, 0.0f, 0, DrawPacket::kScreenOutlined);
  EXPECT_TRUE(manager_->EntryPacket(&outlined));  // itself and one copy fit
  EXPECT_EQ(manager_->PacketCount(), CDrawMgr::kMaxPackets);
  EXPECT_EQ(RingLines().size(), 1u);
}

// ---- hand-over to the quad list ----

TEST_F(DrawFixture, EachKindSetsTheCameraAsItsTableSays) {
  // The depth equals the kind, so the quads come out in kind order and Quad(kind) is the right
  // one.
  for (int kind = 0; kind < 8; ++kind) {
    DrawPacket p = Packet(0, static_cast<float>(kind), kind, kind);
    manager_->EntryPacket(&p);
  }
  ASSERT_EQ(FlushTags().size(), 8u);
  const int camera[8] = {1, 1, 0, 0, 0, 1, 1, 1};
  for (int kind = 0; kind < 8; ++kind) EXPECT_EQ(Quad(kind).camera, camera[kind]) << kind;
  // An untextured beam starts outside the camera; its kind puts it back in.
  DrawPacket beam = Packet(0, 0.0f, DrawPacket::kNoTexture, DrawPacket::kBeam);
  // For a beam, width and height are not a size but the x and y of its end point, so a negative
  // height is valid.
  beam.width = 0.0f;
  beam.height = -10.0f;
  EXPECT_EQ(FlushOne(beam).camera, 1);
}

TEST_F(DrawFixture, AQuadTheListRefusesIsDroppedAndTheRestGoOn) {
  graphics_.FlushQuads();
  // Leaves one free place. The first packet takes it and the second is refused, yet the frame must
  // still be emptied.
  for (int i = 0; i < CWin32Graphics::kQuadCapacity - 1; ++i) graphics_.AddColorQuad(false, 0, 0, 0, 1, 1, true);
  DrawPacket p = Packet(0, 0.0f, 0, DrawPacket::kScreenSprite);
  manager_->EntryPacket(&p);
  manager_->EntryPacket(&p);
  manager_->Flush();
  EXPECT_EQ(graphics_.QuadCount(), CWin32Graphics::kQuadCapacity);
  EXPECT_EQ(Quad(CWin32Graphics::kQuadCapacity - 1).camera, 0);
  EXPECT_EQ(manager_->PacketCount(), 0);
}

// The numbers passed to Setup differ for nearly every field, so that two fields swapped in the
// conversion would show up.
TEST(DrawSpriteRecordOfAPacket, CarriesEveryFieldTheQuadNeeds) {
  DrawPacket p{};
  DrawPacket::Setup(&p, DrawPacket::kScreenSprite, 3, 77, 10, 20, 5, -4, -8, 16, 24, 1, 2, 3, 4, -2, 3, 0.5f, 0xA,
                    0xB, 0xC, 0xD);
  p.pivotMode = DrawPacket::kPivotFromPosition;
  p.pivotX = 6;
  p.pivotY = 7;
  p.blend = DrawPacket::kBlendAdd;
  p.classic = 1;
  SpriteRecord r;
  CDrawMgr::ToSpriteRecord(p, &r);
  EXPECT_EQ(r.kind, DrawPacket::kScreenSprite);
  EXPECT_EQ(r.textureId, 77);
  EXPECT_TRUE(r.classic);
  EXPECT_EQ(r.blend, 2);
  EXPECT_EQ(r.pivotMode, 1);
  EXPECT_EQ(r.x, 10.0f);
  EXPECT_EQ(r.y, 20.0f);
  EXPECT_EQ(r.pivotY, 7.0f);
  EXPECT_EQ(r.offsetX, -4.0f);
  EXPECT_EQ(r.height, 24.0f);
  EXPECT_EQ(r.sourceU, 1.0f);
  EXPECT_EQ(r.sourceHeight, 4.0f);
  EXPECT_EQ(r.scaleX, -2.0f);
  EXPECT_EQ(r.scaleY, 3.0f);
  EXPECT_EQ(r.rotation, 0.5f);
  EXPECT_EQ(r.colors[0], 0xAu);
  EXPECT_EQ(r.colors[1], 0xBu);
  EXPECT_EQ(r.colors[2], 0xCu);
  EXPECT_EQ(r.colors[3], 0xDu);
  // A beam is its two end points and a width; whatever else the packet holds is not for it.
  p.kind = DrawPacket::kBeam;
  // The record still holds the sprite's rotation 0.5, scale -2 and pivot mode 1. The conversion
  // must set these back to neutral for a beam and not merely skip them, or old values would leak
  // from one packet to the next when a record is reused.
  CDrawMgr::ToSpriteRecord(p, &r);
  EXPECT_EQ(r.kind, DrawPacket::kBeam);
  EXPECT_EQ(r.offsetY, -8.0f);
  EXPECT_EQ(r.width, 16.0f);
  EXPECT_EQ(r.sourceWidth, 3.0f);
  EXPECT_EQ(r.rotation, 0.0f);
  EXPECT_EQ(r.scaleX, 1.0f);
  EXPECT_EQ(r.pivotMode, 0);
  EXPECT_EQ(r.colors[3], 0xDu);
}

TEST_F(DrawFixture, ColoursAndBlendReachTheQuad) {
  const int blends[4] = {0, 1, 2, 0};  // 3 is normal blending
  for (int b = 0; b < 4; ++b) {
    DrawPacket p = Packet(0, static_cast<float>(b), b);
    p.blend = static_cast<uint8_t>(b);
    p.x = 10.0f;
    p.y = 20.0f;
    p.offsetX = -4.0f;
    p.offsetY = -8.0f;
    // The packet lists its corners row by row, the quad column by column. Colours 1 and 2
    // therefore change places on the way to the vertices.
    p.colour[0] = 0xA, p.colour[1] = 0xB, p.colour[2] = 0xC, p.colour[3] = 0xD;
    manager_->EntryPacket(&p);
  }
  graphics_.FlushQuads();
  manager_->Flush();
  ASSERT_EQ(graphics_.QuadCount(), 4);
  for (int b = 0; b < 4; ++b) {
    const TexQuad& q = Quad(b);
    EXPECT_EQ(q.blend, blends[b]);
    // Position plus offset: 10 - 4 = 6 and 20 - 8 = 12. The right edge lies one default width of
    // 16 further, at 22.
    EXPECT_EQ(q.vertices[0].x, 6.0f);
    EXPECT_EQ(q.vertices[0].y, 12.0f);
    EXPECT_EQ(q.vertices[3].x, 22.0f);
    // Top-left, bottom-left, top-right, bottom-right vertices.
    EXPECT_EQ(q.vertices[0].color, 0xAu);
    EXPECT_EQ(q.vertices[1].color, 0xCu);
    EXPECT_EQ(q.vertices[2].color, 0xBu);
    EXPECT_EQ(q.vertices[3].color, 0xDu);
  }
}

// Where the packet's quad's top-left corner ends up.
struct PivotCase {
  const char* name;
  int pivotMode;
  float pivotX, pivotY, rotation;
  float cornerX, cornerY;
};

class DrawPivotTest : public DrawFixture, public ::testing::WithParamInterface<PivotCase> {};

TEST_P(DrawPivotTest, TurnsAboutThePivotOfItsMode) {
  const PivotCase& c = GetParam();
  // A 16 x 16 rectangle at (100, 100) + (0, 0); a quarter turn maps (dx, dy) to (dy, -dx).
  DrawPacket p = Packet(0, 0.0f);
  p.x = p.y = 100.0f;
  p.pivotMode = static_cast<uint8_t>(c.pivotMode);
  p.pivotX = c.pivotX;
  p.pivotY = c.pivotY;
  p.rotation = c.rotation;
  const TexQuad& q = FlushOne(p);
  EXPECT_NEAR(q.vertices[0].x, c.cornerX, 1e-4);
  EXPECT_NEAR(q.vertices[0].y, c.cornerY, 1e-4);
}

constexpr float kQuarter = 1.57079632679f;

// Centre ignores the stored pivot and turns about (108, 108): the corner at (-8, -8) goes to (-8,
// 8), which is (100, 116). FromPosition adds the pivot to the position, giving (116, 100), so
// (-16, 0) goes to (0, 16) and the corner to (116, 116). In mode 3 the pivot pair holds the cosine
// and sine, so (0, 1) is a quarter turn about the centre and rotation is not used; a pair of zeros
// leaves the rectangle unturned.
INSTANTIATE_TEST_SUITE_P(Modes, DrawPivotTest,
                         ::testing::Values(PivotCase{"NoRotation", 0, 0, 0, 0, 100, 100},
                                           PivotCase{"Centre", 0, 50, 50, kQuarter, 100, 116},
                                           PivotCase{"FromPosition", 1, 16, 0, kQuarter, 116, 116},
                                           PivotCase{"Absolute", 2, 100, 100, kQuarter, 100, 100},
                                           PivotCase{"CosSinIgnoresRotation", 3, 0, 1, 3.0f, 100, 116},
                                           PivotCase{"CosSinZeroPair", 3, 0, 0, kQuarter, 100, 100}),
                         [](const ::testing::TestParamInfo<PivotCase>& info) { return info.param.name; });

TEST_F(DrawFixture, ScaleIsAboutThePositionAndMirrorsWhenNegative) {
  DrawPacket p = Packet(0, 0.0f);
  p.x = 100.0f;
  p.y = 100.0f;
  p.offsetX = 4.0f;
  p.offsetY = -16.0f;
  p.scaleX = -2.0f;
  p.scaleY = 1.0f;
  // The offset is scaled along with the size, so the rectangle spanning 4 to 20 lands at -8 to -40
  // from the position. The first vertex thus ends up to the right of the third, which is what
  // mirrors the picture.
  const TexQuad& q = FlushOne(p);
  EXPECT_FLOAT_EQ(q.vertices[0].x, 92.0f);  // 100 + 4 * -2
  EXPECT_FLOAT_EQ(q.vertices[2].x, 60.0f);  // 100 + 20 * -2
  EXPECT_FLOAT_EQ(q.vertices[0].y, 84.0f);
}

TEST_F(DrawFixture, ABeamStandsOnItsStartAndPointsAtItsEnd) {
  struct Case {
    float x2, y2;
    float tipX, tipY;  // the middle of the quad's far edge
  } cases[] = {{0, -10, 0, -10}, {10, 0, 10, 0}, {0, 10, 0, 10}, {-10, 0, -10, 0}};
  for (const Case& c : cases) {
    DrawPacket p = Packet(0, 0.0f, 70, DrawPacket::kBeam);
    p.x = 500.0f;  // a beam has no position, pivot, turn or scale of its own
    p.rotation = 1.0f;
    p.scaleX = 3.0f;
    p.offsetX = 0.0f;
    p.offsetY = 0.0f;
    p.width = c.x2;
    p.height = c.y2;
    // The source width of a beam is its thickness on screen; the length of the far edge is checked
    // against it below.
    p.srcW = 4.0f;
    p.blend = DrawPacket::kBlendAdd;
    p.colour[0] = 0x11u;
    const TexQuad& q = FlushOne(p);
    EXPECT_EQ(q.camera, 1);
    EXPECT_EQ(q.blend, 2);
    EXPECT_EQ(q.vertices[0].color, 0x11u);
    // Vertices 0 and 2 are the top corners of the quad, so the beam's end is the middle between
    // them and its start lies at the bottom edge.
    float tipX = (q.vertices[0].x + q.vertices[2].x) / 2.0f;
    float tipY = (q.vertices[0].y + q.vertices[2].y) / 2.0f;
    EXPECT_NEAR(tipX, c.tipX, 1e-4) << c.x2 << "," << c.y2;
    EXPECT_NEAR(tipY, c.tipY, 1e-4) << c.x2 << "," << c.y2;
    float edge = std::hypot(q.vertices[2].x - q.vertices[0].x, q.vertices[2].y - q.vertices[0].y);
    EXPECT_NEAR(edge, 4.0f, 1e-4);
  }
}

// ---- the drawable pool ----

TEST_F(DrawFixture, DrawablesComeFromTheLowestFreeSlotOfTheirGroup) {
  CDrawTex* a = manager_->CreateDrawTex(2, 7);
  CDrawTex* b = manager_->CreateDrawTex(2, 7);
  ASSERT_TRUE(a && b);
  // Each group owns kGroupSlots places in a row, so group 2 starts at twice that number.
  EXPECT_EQ(a->Slot(), 2 * CDrawMgr::kGroupSlots);
  EXPECT_EQ(b->Slot(), 2 * CDrawMgr::kGroupSlots + 1);
  EXPECT_EQ(a->packet.layer, 2);
  EXPECT_EQ(a->packet.kind, DrawPacket::kDrawTexSprite);
  EXPECT_EQ(a->packet.textureId, DrawPacket::kNoTexture);
  EXPECT_EQ(a->packet.scaleX, 1.0f);
  EXPECT_EQ(a->packet.colour[2], 0xFFFFFFFFu);
  EXPECT_EQ(a->tileCount, 2);
  EXPECT_EQ(manager_->LiveDrawTexCount(), 2);
  // Deleting a drawable gives its slot back to the manager by itself. The next one made in group 2
  // gets that slot, not the one after b.
  delete a;
  EXPECT_EQ(manager_->LiveDrawTexCount(), 1);
  CDrawTex* c = manager_->CreateDrawTexEx(2, 8, 70);
  EXPECT_EQ(c->Slot(), 2 * CDrawMgr::kGroupSlots);
  EXPECT_EQ(c->packet.textureId, 70);
  // A drawable made from a packet keeps that packet's layer, 9, although it lives in group 0.
  // Without a source, the layer follows the group.
  DrawPacket source = Packet(9, 1.0f, 33);
  CDrawTex* d = manager_->CreateDrawTexFrom(0, 8, &source);
  EXPECT_EQ(d->packet.layer, 9);
  EXPECT_EQ(d->packet.textureId, 33);
}

// Groups run from 0 to 4. A full one does not borrow slots from its neighbours, so callers must be
// ready for null.
TEST_F(DrawFixture, AFullGroupOrABadOneGivesNoDrawable) {
  for (int i = 0; i < CDrawMgr::kGroupSlots; ++i) ASSERT_NE(manager_->CreateDrawTex(4, 1), nullptr) << i;
  EXPECT_EQ(manager_->CreateDrawTex(4, 1), nullptr);
  EXPECT_NE(manager_->CreateDrawTex(3, 1), nullptr);
  EXPECT_EQ(manager_->CreateDrawTex(5, 1), nullptr);
  EXPECT_EQ(manager_->CreateDrawTex(-1, 1), nullptr);
  EXPECT_EQ(manager_->LiveDrawTexCount(), CDrawMgr::kGroupSlots + 1);
}

TEST_F(DrawFixture, ReleaseFreesExactlyThatOwnersDrawables) {
  const uint32_t owners[] = {0xE0000000u, 0x10001u, 0xE0000000u, 0xF0000000u, 0x10001u, 0xE0000000u};
  std::vector<CDrawTex*> made;
  // Spreads the owners over all five groups, so a release that searched a single group would miss
  // some. The released tag is at indexes 0, 2 and 5; index 2 is deleted beforehand, so the count
  // goes from 6 to 5 and then to 3.
  for (size_t i = 0; i < std::size(owners); ++i) made.push_back(manager_->CreateDrawTex(static_cast<int>(i % 5), owners[i]));
  CDrawTex* deletedFirst = made[2];
  delete deletedFirst;  // its slot is already free when its owner is released
  manager_->ReleaseDrawTex(0x12345u);  // nobody's tag
  EXPECT_EQ(manager_->LiveDrawTexCount(), 5);
  manager_->ReleaseDrawTex(0xE0000000u);
  EXPECT_EQ(manager_->LiveDrawTexCount(), 3);
  int left = 0;
  for (int slot = 0; slot < CDrawMgr::kPoolSlots; ++slot) {
    if (CDrawTex* t = manager_->DrawTexInSlot(slot)) {
      EXPECT_NE(t->OwnerId(), 0xE0000000u);
      ++left;
    }
  }
  EXPECT_EQ(left, 3);
  // Survivors stay in their slots: a release does not move the others, so pointers and slot
  // numbers held elsewhere remain good.
  EXPECT_EQ(manager_->DrawTexInSlot(made[1]->Slot()), made[1]);
  // The manager deletes the rest when it goes (the leak checker watches).
}

// ---- drawable submissions ----

void CountCall(CDrawTex* drawable, uintptr_t userData) {
  // The user data is the address of a counter in the test, which has to live as long as the
  // drawable may be drawn.
  ++*reinterpret_cast<int*>(userData);
  // Changes the template, so a submitted packet with this colour shows that the callback ran
  // before the packet was entered.
  drawable->packet.colour[0] = 0xFF00FF00u;
}

TEST_F(DrawFixture, DrawExFillsTheTemplateRunsTheCallbackAndSubmits) {
  CDrawTex* t = manager_->CreateDrawTex(1, 1);
  int calls = 0;
  t->SetCallback(CountCall, reinterpret_cast<uintptr_t>(&calls));
  // The first rectangle is the source and the second the destination, given as offset and size;
  // then come the position with its depth, the two scales and the rotation.
  ASSERT_TRUE(t->DrawEx({1, 2, 3, 4}, {-5, -6, 7, 8}, 10, 20, 30, 2, 3, 0.5f));
  EXPECT_EQ(calls, 1);
  const DrawPacket& p = manager_->OrderedPacket(0);
  EXPECT_EQ(p.x, 10.0f);
  EXPECT_EQ(p.depth, 30.0f);
  EXPECT_EQ(p.offsetX, -5.0f);
  EXPECT_EQ(p.height, 8.0f);
  EXPECT_EQ(p.srcH, 4.0f);
  EXPECT_EQ(p.scaleY, 3.0f);
  EXPECT_EQ(p.rotation, 0.5f);
  EXPECT_EQ(p.colour[0], 0xFF00FF00u);
  EXPECT_EQ(p.layer, 1);
  // DrawAtXY replaces x and y alone. Depth 30 and the source rectangle are still in the template
  // from the DrawEx before, so what one call sets carries over to the next.
  ASSERT_TRUE(t->DrawAtXY(40, 50));
  EXPECT_EQ(manager_->OrderedPacket(1).depth, 30.0f);
  EXPECT_EQ(manager_->OrderedPacket(1).srcH, 4.0f);
  // Depth 31 puts this packet behind the two at 30, so it is read at index 2.
  ASSERT_TRUE(t->DrawAtVec({1, 2, 31}));
  EXPECT_EQ(manager_->OrderedPacket(2).y, 2.0f);
  EXPECT_EQ(calls, 3);
  // The callback runs even when the frame is full.
  DrawPacket filler = Packet(0, 0.0f);
  // Enters fillers until the manager refuses one, which leaves the frame exactly full.
  while (manager_->EntryPacket(&filler)) {
  }
  EXPECT_FALSE(t->Draw());
  EXPECT_EQ(calls, 4);
}

struct TileCase {
  int tiles;
  // The square of the tile count, since it applies to both directions; zero or a negative count
  // gives no packets.
  int packets;
};

class DrawTileTest : public DrawFixture, public ::testing::WithParamInterface<TileCase> {};

TEST_P(DrawTileTest, TilesCoverTheTemplateRectangleAndSource) {
  const TileCase& c = GetParam();
  CDrawTex* t = manager_->CreateDrawTex(0, 1);
  t->tileCount = c.tiles;
  t->SetDestRect(-30, -60, 60, 120);
  t->SetSrcRect(8, 16, 30, 90);
  int calls = 0;
  t->SetCallback(CountCall, reinterpret_cast<uintptr_t>(&calls));
  EXPECT_EQ(t->DrawTileAt({100, 200, 5}), c.packets > 0);
  // The callback runs once for the whole drawable, not once per tile, and it runs even when no
  // tile is drawn.
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(manager_->PacketCount(), c.packets);
  EXPECT_EQ(t->packet.width, 60.0f);  // the template is unchanged
  EXPECT_EQ(t->packet.x, 100.0f);
  double area = 0.0;
  double srcArea = 0.0;
  float maxRight = -1e9f;
  float maxBottom = -1e9f;
  float maxSrcRight = -1e9f;
  // All tiles share one depth, so they are read back in entry order. With no packets the loop is
  // skipped, and the division by a tile count of 0 never happens.
  for (int k = 0; k < c.packets; ++k) {
    const DrawPacket& p = manager_->OrderedPacket(k);
    // Column-major: i outer, j inner.
    int i = k / c.tiles;
    int j = k % c.tiles;
    // Tiles are moved through their position and keep the template's offset. With three tiles the
    // columns start at 100, 120 and 140, and each is 20 wide.
    EXPECT_NEAR(p.x, 100.0f + i * 60.0f / c.tiles, 1e-4);
    EXPECT_NEAR(p.y, 200.0f + j * 120.0f / c.tiles, 1e-4);
    EXPECT_EQ(p.offsetX, -30.0f);
    EXPECT_NEAR(p.srcU, 8.0f + i * 30.0f / c.tiles, 1e-4);
    EXPECT_NEAR(p.srcV, 16.0f + j * 90.0f / c.tiles, 1e-4);
    area += static_cast<double>(p.width) * p.height;
    srcArea += static_cast<double>(p.srcW) * p.srcH;
    maxRight = std::max(maxRight, p.x + p.offsetX + p.width);
    maxBottom = std::max(maxBottom, p.y + p.offsetY + p.height);
    maxSrcRight = std::max(maxSrcRight, p.srcU + p.srcW);
  }
  if (c.packets == 0) return;
  // The total area together with the outer edges shows that the tiles fill the rectangle: for
  // three tiles, 9 * 20 * 40 = 7200 = 60 * 120. The source is checked the same way, ending at 8 +
  // 30 = 38.
  EXPECT_NEAR(area, 60.0 * 120.0, 1e-2);
  EXPECT_NEAR(srcArea, 30.0 * 90.0, 1e-2);
  EXPECT_NEAR(maxRight, 100.0f - 30.0f + 60.0f, 1e-4);
  EXPECT_NEAR(maxBottom, 200.0f - 60.0f + 120.0f, 1e-4);
  EXPECT_NEAR(maxSrcRight, 38.0f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Counts, DrawTileTest,
                         ::testing::Values(TileCase{2, 4}, TileCase{1, 1}, TileCase{3, 9}, TileCase{0, 0},
                                           TileCase{-2, 0}));

}  // namespace
