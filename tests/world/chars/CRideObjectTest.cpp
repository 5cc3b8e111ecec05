// Tests of the ride object: sheet cells, the flying lift and view zoom, the landing press, boarding and the standing picture.
#include "world/chars/CRideObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/util/cMovableNode.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/runtime/ui/system/SystemUIFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"
#include "world/map/CMapChip.h"

namespace {

// The tests run a real ride, mostly under a real hero, against a fake quest root whose state they
// set directly. StartRoot builds the scene layers and the hero, Board gives the hero a ride, and
// the test then calls the ride's update, boarding or drawing methods. Tests of cells and sprite
// ownership need only a bare ride. Results are read from the ride's fields, from its draw packet
// and from the zoom of the shared view. Keys come from scripted input, advanced one step for each
// Input call.
constexpr int kKeyZ = 90;  // the keyboard key of logical button 7
constexpr uint8_t kAllowedTile = 2;    // in the hero's default pass mask
constexpr uint8_t kForbiddenTile = 1;  // not in it

// The quest root as the characters see it, with nothing behind its services.
class FakeRoot : public CSeqSkeleton, public DoriQuestRoot {
 public:
  DoriRootState& State() override { return state; }
  void AddMessage(const char*, int) override {}
  void ClearMessageWindow() override {}
  bool RunEventActions(int32_t) override { return false; }
  void RunEventById(CCscvTable*, int32_t) override {}
  void SendFlagControl(int, bool) override {}
  void RefreshStatusDisplay() override {}
  bool EventsBusy() override { return busy; }
  // Compares identity only. The local pointer brings the hero to the base type first; while no own
  // hero is set, a null character counts as own.
  bool IsOwnHero(const CCharacterSkeleton* character) override {
    const CCharacterSkeleton* own = state.ownHero;
    return character == own;
  }
  int ObtainItem(int32_t*, CCscvTable*, int, CCharDori*) override { return 0; }

  DoriRootState state;
  bool busy = false;
};

// The scene factory handed to the sequence manager. Field and battle ids get a quiet scene, so
// only their id matters to the ride; other ids not above kSceneEmpty give null, which leaves the
// layer without a scene.
CSeqSkeleton* MakeRideTestScene(int sceneId, int) {
  if (sceneId == kScenePost) return new CPostSeq();
  if (sceneId == kDoriRootSceneId) return new FakeRoot();
  return sceneId > kSceneEmpty ? new servicestest::QuietScene() : nullptr;
}

// Builds an item row for a ride. The seven status values are 1 to 7, so a value copied into the
// wrong place is noticed. The look gives both the kind (look % 4) and the sheet (look / 4 slots
// after the first).
DoriItemRow RideRow(int32_t id, int32_t look, bool flying) {
  DoriItemRow row{};
  row.id = id;
  std::snprintf(row.name, sizeof row.name, "ride %d", id);
  row.kind = kItemKindRide;
  row.look = look;
  row.maxHp = 1, row.atk = 2, row.def = 3, row.weight = 4, row.speed = 5, row.hit = 6, row.dodge = 7;
  row.flying = flying ? 1 : 0;
  row.value = 0x3;
  return row;
}

class RideTest : public servicestest::GlobalFixture {
 protected:
  // The order matters: the system UI takes the draw manager and the part table, so both have to
  // exist first. Keys, input state and zoom are shared between tests and are put to a known start.
  RideTest() {
    AddDrawing();
    sysuitest::LoadPartTable(partTable_, CSystemUI::kParts);
    global_->systemUI = new CSystemUI(global_->drawMgr, &partTable_);
    compat::input::Scripted().ReleaseAllKeys();
    compat::input::Scripted().SetActive(true);
    CWin32Input::Instance().Reset();
    graphics_.SetZoom(640.0f, 360.0f, 1.0f);
  }
  // The scripted keys outlive the fixture, so a key still held would reach the next test. The hero
  // is a member of this class and is therefore destroyed before the base fixture.
  ~RideTest() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
  }

  // Layer 1 runs the quest root (and layer 2 the given scene); the hero stands at (x, y) on a 10 x 10 map
  // whose collision tiles are all `tile`.
  FakeRoot& StartRoot(int layer2Scene = kSceneEmpty) {
    global_->seqManager = new CSeqManagerMeta();
    global_->seqManager->SetFactory(&MakeRideTestScene);
    global_->seqManager->Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
    global_->seqManager->Layer(2).SetNextSeq(0, layer2Scene, "");
    global_->seqManager->Update();
    root_ = dynamic_cast<FakeRoot*>(DoriQuestRoot::Find());
    hero_ = std::make_unique<CCharDoriPlayer>(nullptr, 0);
    root_->state.ownHero = hero_.get();
    root_->state.maps[0] = &map_;
    return *root_;
  }
  // May be called again in the middle of a test to change the ground under the hero. It returns
  // void because ASSERT_TRUE can only be used in such a function, and a failure there leaves this
  // helper, not the calling test.
  void SetCollision(uint8_t tile) {
    hgtools::TileMapWriter writer(10, 10);
    writer.Fill(CMapChip::kCollision, tile);
    hgtools::ScratchGameFolder folder;
    folder.Write("res/ride.smp", writer.Bytes());
    ASSERT_TRUE(map_.Load("res/ride.smp", 64, 64, CMapChip::kHero, 22, 23));
  }
  // The hero boards a new ride at tile (2, 2) and stands on it.
  CRideObject& Board(const DoriItemRow& row, bool mounted = true) {
    hero_->BoardRide(&row, 2, 2, mounted);
    hero_->SetPos(128.0f, 128.0f);
    return *hero_->ride;
  }
  // One call is one input step. Calling it twice with true therefore means a held key, not two
  // presses.
  void Input(bool zDown) {
    compat::input::Scripted().SetKey(kKeyZ, zDown);
    CWin32Input::Instance().Update();
  }
  float ViewZoom() const {
    float x = 0, y = 0, zoom = 0;
    graphics_.GetZoom(x, y, zoom);
    return zoom;
  }
  // Returns what was queued since the last call: the packets are copied before the flush empties
  // the queue.
  std::vector<DrawPacket> Packets() {
    std::vector<DrawPacket> packets;
    for (int i = 0; i < global_->drawMgr->PacketCount(); ++i) packets.push_back(global_->drawMgr->OrderedPacket(i));
    global_->drawMgr->Flush();
    return packets;
  }

  CCscvTable partTable_;
  CMapChip map_;
  FakeRoot* root_ = nullptr;
  std::unique_ptr<CCharDoriPlayer> hero_;
};

TEST_F(RideTest, ItemSetsKindNameValuesAndTheStandingCell) {
  CRideObject ride;
  // 57 is the first sheet slot. Look 5 lies one sheet further, 57 + 5 / 4 = 58, and its kind is 5
  // % 4 = 1.
  ride.Prepare(3, 0x10000, 57);
  ASSERT_NE(ride.sprite, nullptr);
  EXPECT_EQ(ride.sprite->packet.kind, DrawPacket::kWorldOutlined);
  EXPECT_EQ(ride.GetDirection(), 2);

  DoriItemRow row = RideRow(40, 5, false);
  std::memset(row.name, 'R', sizeof row.name);  // no terminator in the row
  ride.InitFromItem(&row);
  EXPECT_EQ(ride.rideId, 40);
  EXPECT_EQ(ride.rideKind, 1);
  // The row's name has no terminator, so the copy has to stop by itself at 31 characters.
  EXPECT_EQ(std::strlen(ride.GetName()), 31u);
  EXPECT_FLOAT_EQ(ride.riderOffset, -40.0f);
  EXPECT_EQ(ride.GetRideValue(), 0x3);
  EXPECT_EQ(ride.flyingNear, 0);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(ride.attributes[i], i + 1);
  // Sprite 5: sheet slot 58, right-hand column, upper block, direction row 2, standing column.
  const DrawPacket& p = ride.sprite->packet;
  EXPECT_EQ(p.textureId, 58);
  EXPECT_FLOAT_EQ(p.srcU, 384.0f);
  // Direction row 2 of 128 pixels each: 2 x 128 = 256.
  EXPECT_FLOAT_EQ(p.srcV, 256.0f);
  EXPECT_FLOAT_EQ(p.offsetX, -32.0f);
  EXPECT_FLOAT_EQ(p.width, 128.0f);

  // A kind that is not 1 has no rider offset; the remainder keeps the sign.
  row = RideRow(41, -3, true);
  ride.InitFromItem(&row);
  EXPECT_EQ(ride.rideKind, -3);
  EXPECT_FLOAT_EQ(ride.riderOffset, 0.0f);
  EXPECT_EQ(ride.flyingNear, 1);
  EXPECT_EQ(ride.flyingLift, 1);
}

TEST_F(RideTest, TheRideTakesOneDrawableAndGivesItBack) {
  const int before = global_->drawMgr->LiveDrawTexCount();
  {
    CRideObject ride;
    ride.Prepare(3, 0x10000, 57);
    CDrawTex* first = ride.sprite;
    ride.Prepare(3, 0x10000, 57);
    // A second Prepare reuses the sprite it already has rather than taking another.
    EXPECT_EQ(ride.sprite, first);
    EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before + 1);
  }
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before);
}

// Walk frames follow the standing column, so frame 1 is at (1 + 1) x 128 = 256. The lower block
// begins 512 pixels down: 3 x 128 + 512 = 896.
TEST_F(RideTest, WalkFramesPickTheirColumnAndBlock) {
  CRideObject ride;
  ride.Prepare(3, 0x10000, 57);
  const DoriItemRow row = RideRow(1, 6, false);  // slot 58, left column, lower block
  ride.InitFromItem(&row);
  ride.SetDirection(3);
  ride.frame = 1.0f;
  ride.SetRideFrame();
  EXPECT_EQ(ride.sprite->packet.textureId, 58);
  EXPECT_FLOAT_EQ(ride.sprite->packet.srcU, 256.0f);
  EXPECT_FLOAT_EQ(ride.sprite->packet.srcV, 3 * 128.0f + 512.0f);
}

TEST_F(RideTest, WalkFramesRunFasterInBattle) {
  StartRoot();
  CRideObject& ride = Board(RideRow(1, 0, false));
  // Field: a new frame every 5 updates, wrapping after the two walk frames.
  std::vector<float> frames;
  for (int i = 0; i < 10; ++i) {
    ride.UpdateCarrying(hero_->GetNode(), 0);
    frames.push_back(ride.frame);
  }
  // The tenth update wraps the frame to 0, which is also where the battle loop below starts.
  EXPECT_EQ(frames, (std::vector<float>{0, 0, 0, 0, 1, 1, 1, 1, 1, 0}));
  // Battle: every 3.75 updates (so every 4th), through four frames.
  frames.clear();
  for (int i = 0; i < 16; ++i) {
    ride.UpdateCarrying(hero_->GetNode(), CRideObject::kBattleSceneMode);
    if (i % 4 == 3) frames.push_back(ride.frame);
  }
  EXPECT_EQ(frames, (std::vector<float>{1, 2, 3, 0}));
}

// The zoom falls in a straight line with the lift: after 5 updates it is 1 - 0.56 x 5 / 15 =
// 0.813, after 15 it is 0.44. The lift must be exactly 1 on the fifteenth update, as it is
// compared without tolerance.
TEST_F(RideTest, FlyingRideLiftsInFifteenFramesAndZoomsTheViewOut) {
  StartRoot();
  SetCollision(kForbiddenTile);
  CRideObject& ride = Board(RideRow(1, 3, true));
  EXPECT_EQ(ride.mounted, 1);
  for (int i = 1; i <= 15; ++i) {
    ride.UpdateRiding(hero_->GetNode(), 0);
    EXPECT_EQ(ride.lift == 1.0f, i == 15) << "frame " << i;
    EXPECT_NEAR(ViewZoom(), 1.0f - 0.56f * float(i) / 15.0f, 1e-5f) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(ride.riderOffset, -100.0f);
  EXPECT_NEAR(ViewZoom(), 0.44f, 1e-6f);

  // Landing: fifteen frames down, then the hero steps off where it stands.
  ride.mounted = 0;
  for (int i = 1; i <= 14; ++i) ride.UpdateRiding(hero_->GetNode(), 0);
  EXPECT_GT(ride.lift, 0.0f);
  EXPECT_TRUE(hero_->riding);
  ride.UpdateRiding(hero_->GetNode(), 0);
  EXPECT_FLOAT_EQ(ride.lift, 0.0f);
  EXPECT_FALSE(hero_->riding);
  EXPECT_FLOAT_EQ(ViewZoom(), 1.0f);
  EXPECT_FLOAT_EQ(ride.GetX(), hero_->GetX());
}

TEST_F(RideTest, DecidePressLandsOnlyOverAnAllowedTile) {
  StartRoot();
  for (const uint8_t tile : {kForbiddenTile, kAllowedTile}) {
    SCOPED_TRACE(int(tile));
    SetCollision(tile);
    CRideObject& ride = Board(RideRow(1, 3, true));
    // Fifteen updates bring the ride to full height before the key is pressed.
    for (int i = 0; i < 15; ++i) ride.UpdateCarrying(hero_->GetNode(), 0);
    ASSERT_FLOAT_EQ(ride.lift, 1.0f);

    Input(true);
    // A marker that no real cell has. If it is still there after the update, the cell was not set.
    ride.sprite->packet.srcU = -1.0f;
    ride.UpdateCarrying(hero_->GetNode(), 0);
    const bool allowed = tile == kAllowedTile;
    EXPECT_EQ(ride.landingRequested, allowed ? 1 : 0);
    // Asking to land ends the update before the ride's cell is set.
    EXPECT_EQ(ride.sprite->packet.srcU == -1.0f, allowed);
    // Key and ride are let go, so that the second tile starts with a fresh press and an unmounted
    // hero.
    Input(false);
    hero_->GetOff(false);
  }
}

// The first press falls on a forbidden tile and is used up without landing. The tile is then made
// an allowed one, so that only the held key can be what keeps the ride up. Five steps are too few
// for the key to repeat.
TEST_F(RideTest, AHeldDecideKeyIsConsumedUntilItRepeats) {
  StartRoot();
  SetCollision(kForbiddenTile);
  CRideObject& ride = Board(RideRow(1, 3, true));
  for (int i = 0; i < 15; ++i) ride.UpdateCarrying(hero_->GetNode(), 0);
  Input(true);
  ride.UpdateCarrying(hero_->GetNode(), 0);
  SetCollision(kAllowedTile);
  // Still held: the first press was consumed, so no new press is seen.
  for (int i = 0; i < 5; ++i) {
    Input(true);
    ride.UpdateCarrying(hero_->GetNode(), 0);
  }
  EXPECT_EQ(ride.landingRequested, 0);
}

// The ride's tile covers 128 up to but not including 192 on both axes: 191.9 is still on it, 192
// is not.
TEST_F(RideTest, GroundRideIsBoardedOnlyFromItsOwnTile) {
  FakeRoot& root = StartRoot();
  CRideObject& ride = Board(RideRow(1, 0, false), false);  // at (128, 128)
  struct Case {
    float x, y;
    bool near;
  } cases[] = {{128, 128, true}, {191.9f, 191.9f, true}, {127.9f, 150, false}, {150, 192, false}, {64, 64, false}};
  for (const Case& c : cases) EXPECT_EQ(ride.IsNear(c.x, c.y), c.near) << c.x << ", " << c.y;

  // IsNear does more than answer: a successful boarding clears both values in the root. They are
  // set right before the call because the cases above may have cleared them already.
  root.state.skipCounter = 7;
  root.state.boardingByte = 1;
  EXPECT_TRUE(ride.IsNear(130, 130));
  EXPECT_EQ(root.state.skipCounter, 0);
  EXPECT_EQ(root.state.boardingByte, 0);
}

// Each obstacle is tried alone, with the one before it removed, at a position that would otherwise
// board. A refusal leaves the skip counter at 7.
TEST_F(RideTest, TheRootCanRefuseBoarding) {
  FakeRoot& root = StartRoot();
  CRideObject& ride = Board(RideRow(1, 0, false), false);
  root.busy = true;
  EXPECT_FALSE(ride.IsNear(128, 128));
  root.busy = false;
  root.state.blockBoarding = 1;
  EXPECT_FALSE(ride.IsNear(128, 128));
  root.state.blockBoarding = 0;
  root.state.questState = 21;
  root.state.skipCounter = 7;
  EXPECT_FALSE(ride.IsNear(128, 128));
  EXPECT_EQ(root.state.skipCounter, 7);
}

TEST_F(RideTest, NearAFlyingRideTheDecideKeyBoardsElseThePromptShowsOneFrame) {
  StartRoot();
  CRideObject& ride = Board(RideRow(1, 3, true), false);  // at (128, 128)
  EXPECT_FALSE(ride.IsNear(128 + 96, 128));  // 96 pixels is too far
  EXPECT_EQ(ride.promptShown, 0);
  // Near enough, but no key is down: the answer is false and the prompt is requested at the asking
  // position, 128 + 60 = 188.
  EXPECT_FALSE(ride.IsNear(128 + 60, 128 + 70));
  EXPECT_EQ(ride.promptShown, 1);
  EXPECT_FLOAT_EQ(ride.promptX, 188.0f);

  // Throws away what is queued so far, so that only the packets of DrawStanding are counted.
  Packets();
  ride.DrawStanding(0, 0xFFFFFFFFu, 0);
  std::vector<DrawPacket> drawn = Packets();
  auto atDepth = [&](float depth) {
    return std::count_if(drawn.begin(), drawn.end(), [&](const DrawPacket& p) { return p.depth == depth; });
  };
  EXPECT_GT(atDepth(202.0f), 0);  // the window
  EXPECT_GT(atDepth(203.0f), 0);  // the text
  EXPECT_EQ(ride.promptShown, 0);
  // Drawing used up the request, so without another IsNear call the prompt is gone.
  ride.DrawStanding(0, 0xFFFFFFFFu, 0);
  drawn = Packets();
  EXPECT_EQ(atDepth(203.0f), 0);

  Input(true);
  EXPECT_TRUE(ride.IsNear(188, 198));
  // Unlike landing, boarding also accepts a key that is still held.
  Input(true);  // held
  EXPECT_TRUE(ride.IsNear(188, 198));
}

TEST_F(RideTest, StandingPictureSitsByKindAndLook) {
  // The field scene on layer 2 is needed for the row term in the depth: (128 + 32) / 64 / 100 =
  // 0.025, which gives 10.034.
  StartRoot(kDoriFieldSceneId);
  struct Case {
    bool classic;
    int look;
    float offset;
  } cases[] = {{false, 0, -64}, {false, 3, -56}, {false, 2, -64}, {true, 2, -32}, {true, 3, -32}, {true, 1, -64}};
  for (const Case& c : cases) {
    SetClassicLook(c.classic);
    CRideObject& ride = Board(RideRow(1, c.look, false), false);
    ride.DrawStanding(0, 0xFF808080u, 0);
    const DrawPacket& p = ride.sprite->packet;
    EXPECT_FLOAT_EQ(p.y, 128.0f + c.offset) << c.classic << " " << c.look;
    EXPECT_FLOAT_EQ(p.x, 96.0f);
    EXPECT_EQ(p.colour[2], 0xFF808080u);
    // Depth with the field's row term; no "ride0n" sheet is loaded, so nothing of it is shown.
    EXPECT_NEAR(p.depth, 10.009f + (128.0f + 32.0f) / 64.0f / 100.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p.srcW, 0.0f);
  }
  SetClassicLook(false);
}

TEST_F(RideTest, StandingPictureComesFromItsBuiltSheet) {
  StartRoot();
  hgtools::ScratchGameFolder folder;
  hgtools::ContainerWriter pack;
  for (const char* name : {"ride01", "ride02"}) pack.Add(name, "png", hgtools::ImageWriter(384, 512, 0xFF8040C0u).Png());
  folder.Write("res/field_ride.bin", pack.Bytes());
  ASSERT_EQ(graphics_.LoadSlot("res/field_ride.bin", CRideObject::kFirstSheetSlot), CWin32Graphics::kLoaded);
  // Loading the pack only lists its two images. Building "ride02" returns its index, 1, which is
  // also the sub-texture number expected below.
  ASSERT_EQ(graphics_.BuildCatByName(CRideObject::kFirstSheetSlot, "ride02"), 1);

  // Kind 2 is built: its sheet, the row of its direction half. Kind 1 is listed only: nothing of it shows.
  CRideObject& ride = Board(RideRow(1, 6, false), false);
  ride.SetDirection(3);
  ride.DrawStanding(0, 0xFFFFFFFFu, 0);
  const DrawPacket& p = ride.sprite->packet;
  EXPECT_EQ(p.textureId, MakeSubTextureId(CRideObject::kFirstSheetSlot, 1));
  EXPECT_FLOAT_EQ(p.srcV, 128.0f);
  EXPECT_FLOAT_EQ(p.srcW, 128.0f);
  EXPECT_FLOAT_EQ(p.width, 128.0f);
  EXPECT_FLOAT_EQ(p.offsetX, 0.0f);

  CRideObject& other = Board(RideRow(2, 5, false), false);
  other.DrawStanding(0, 0xFFFFFFFFu, 0);
  EXPECT_FLOAT_EQ(other.sprite->packet.srcW, 0.0f);
  graphics_.ReleaseSlotTextures(CRideObject::kFirstSheetSlot);
}

TEST_F(RideTest, KindOneStandsWhenItsRiderStopsInTheField) {
  for (const int scene : {int(kSceneEmpty), kDoriBattleSceneId}) {
    SCOPED_TRACE(scene);
    StartRoot(scene);
    CRideObject& ride = Board(RideRow(1, 1, false));
    ride.frame = 1.0f;
    ride.frameTimer = -100.0f;  // keep the walk frame still
    // The hero is not moving. In the field this shows the standing column, in battle the walk
    // column stays: 1 x 128 + 384 + 128 = 640. The frame itself remains 1 in both, as only the
    // displayed cell differs.
    ride.UpdateCarrying(hero_->GetNode(), 0);
    const float walkColumn = 1.0f * 128.0f + 384.0f + 128.0f;
    const float standingColumn = 384.0f;
    EXPECT_FLOAT_EQ(ride.sprite->packet.srcU, scene == kSceneEmpty ? standingColumn : walkColumn);
    EXPECT_FLOAT_EQ(ride.frame, 1.0f);

    // Once the hero moves, both scenes show the walk column.
    hero_->GetNode()->MoveToVec({500.0f, 128.0f}, 10);
    ride.UpdateCarrying(hero_->GetNode(), 0);
    EXPECT_FLOAT_EQ(ride.sprite->packet.srcU, walkColumn);
    hero_->GetNode()->Stop();
    // StartRoot makes a new manager on each pass and overwrites the pointer, so the old one is
    // deleted here.
    delete global_->seqManager;
    global_->seqManager = nullptr;
  }
}

TEST_F(RideTest, DismountPutsTheViewBack) {
  StartRoot();
  CRideObject& ride = Board(RideRow(1, 3, true));
  // Eight updates stop halfway up, with the zoom at 1 - 0.56 x 8 / 15 = 0.701. Dismount resets
  // lift and zoom at once, without the fifteen updates of a landing.
  for (int i = 0; i < 8; ++i) ride.UpdateRiding(hero_->GetNode(), 0);
  EXPECT_LT(ViewZoom(), 1.0f);
  ride.frame = 1.0f;
  ride.Dismount();
  EXPECT_FLOAT_EQ(ViewZoom(), 1.0f);
  EXPECT_EQ(ride.mounted, 0);
  EXPECT_FLOAT_EQ(ride.lift, 0.0f);
  EXPECT_FLOAT_EQ(ride.zoomAmount, 1.0f);
  EXPECT_FLOAT_EQ(ride.frame, 0.0f);
  EXPECT_FLOAT_EQ(ride.sprite->packet.srcU, 384.0f);  // sprite 3: right column, standing
}

}  // namespace
