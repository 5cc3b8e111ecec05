// The game state's shared services: screen shake, countdown, capped counter, camera clamp, player colours, layout switch, stats session, overlay key owner and the arrow.
#include "runtime/services/GlobalServices.h"

#include <gtest/gtest.h>

#include <vector>

#include "compat/win32/Random.h"
#include "platform/config/CWin32Config.h"
#include "runtime/save/SaveJobPort.h"
#include "runtime/ui/system/CSystemUI.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

using servicestest::GlobalFixture;

// Sets up the fixture's global game state, calls a service and reads the result back, often
// writing through a method and reading through a free function so that both must reach the same
// state. Random results are made predictable by seeding the generator, drawing the expected
// numbers, and seeding it again before the service runs. Some services depend on an order of
// calls: a shake is started before it is stepped frame by frame, and a stats session needs an
// installed factory before it can start. Things installed for one test, such as that factory or a
// save port, are taken out at its end.
class GlobalServicesTest : public GlobalFixture {};

// The offsets after each frame of a shake until it ends.
std::vector<Vec2> RunShake(Global& global) {
  std::vector<Vec2> frames;
  // The limit of 1000 frames turns a shake that never ends into a wrong frame count instead of a
  // hang. The offset is read after each update, so the frame that ends the shake is included.
  while (global.shake.active != 0 && frames.size() < 1000) {
    global.UpdateShake();
    Vec2 offset;
    GetShakeOffset(&offset);
    frames.push_back(offset);
  }
  return frames;
}

TEST_F(GlobalServicesTest, ShakeMovesEveryPeriodAndEndsAfterTheScaledDuration) {
  for (int fps : {60, 50}) {
    SCOPED_TRACE(fps);
    CurrentGameContext().frameRate = fps;
    compat::srand(77);
    std::vector<Vec2> expected;  // what rand gives for each move: x first, then y
    // Ten moves are enough for the longer run: at 60 frames a second the shake moves on frames 3,
    // 6 and so on up to 30.
    for (int i = 0; i < 10; ++i) {
      // An amplitude of 8 gives whole offsets from -8 to 7.
      const float x = static_cast<float>(compat::rand() % 16 - 8);
      const float y = static_cast<float>(compat::rand() % 16 - 8);
      expected.push_back({x, y});
    }
    compat::srand(77);
    StartScreenShake(30, 8, 2);  // duration, amplitude, period
    const std::vector<Vec2> frames = RunShake(*global_);
    // The last frame is the one that ends the shake, so 30 frames come before it at 60 frames a
    // second and 24 at 50.
    ASSERT_EQ(frames.size(), fps == 60 ? 31u : 25u);
    Vec2 held;
    size_t moves = 0;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
      const int frame = static_cast<int>(i) + 1;
      // A period of 2 moves on every third frame, and the last offset stands in between. Frames 3,
      // 4 and 5 therefore share expected[0], and frame 6 takes expected[1].
      if (frame % 3 == 0) held = expected[moves++];
      EXPECT_EQ(frames[i].x, held.x) << "frame " << frame;
      EXPECT_EQ(frames[i].y, held.y) << "frame " << frame;
    }
    EXPECT_EQ(frames.back().x, 0.0f) << "the last frame ends the shake";
    EXPECT_EQ(frames.back().y, 0.0f);
  }
}

TEST_F(GlobalServicesTest, ShakeEdgesTakeNoRandomAndNeverDivideByZero) {
  compat::srand(5);
  // The first number after this seed. If the shake draws nothing, the next call to rand after it
  // must return the same number.
  const int first = compat::rand();
  compat::srand(5);
  global_->StartShake(0, 10, 0);  // no amplitude
  for (const Vec2& offset : RunShake(*global_)) EXPECT_EQ(offset.x, 0.0f);
  EXPECT_EQ(compat::rand(), first) << "an amplitude of 0 draws no random number";

  compat::srand(9);
  const float expectedX = static_cast<float>(compat::rand() % 6 - 3);
  // An offset of 0 would look the same as a shake that did not move, so the seed has to give
  // something else.
  ASSERT_NE(expectedX, 0.0f) << "a seed whose first move shows";
  compat::srand(9);
  // A period of 2 means every third frame, so -1 would mean every zeroth frame if it were taken
  // literally.
  global_->StartShake(3, 4, -1);  // a period of -1 moves every frame as 0 does
  global_->UpdateShake();
  EXPECT_EQ(global_->shake.offsetX, expectedX);

  global_->StartShake(3, 100, 0);
  global_->UpdateShake();
  StopScreenShake();
  EXPECT_EQ(global_->shake.active, 0);
  EXPECT_EQ(global_->shake.offsetX, 0.0f);
  // The restart reuses the values of the last StartShake, here the amplitude 3, so stopping must
  // not erase them.
  global_->RestartShake();
  EXPECT_EQ(global_->shake.active, 1);
  EXPECT_EQ(global_->shake.frame, 0);
  EXPECT_EQ(global_->shake.amplitude, 3);
}

// The range is 0 to 180. The sum 170 + INT32_MAX does not fit an int, so a plain int addition
// before the limit check would overflow.
TEST_F(GlobalServicesTest, CountdownStaysWithinItsRange) {
  struct Case {
    int start;
    int delta;
    int expected;
  };
  for (const Case& c : {Case{0, 500, 180}, Case{3, -5, 0}, Case{100, 50, 150}, Case{180, 1, 180},
                        Case{10, INT32_MIN, 0}, Case{170, INT32_MAX, 180}}) {
    global_->countdown = c.start;
    AddCountdown(c.delta);
    EXPECT_EQ(GetCountdown(), c.expected) << c.start << " + " << c.delta;
  }
}

TEST_F(GlobalServicesTest, CountdownTicksDownThenReloads) {
  SetCountdownReload(12);
  global_->countdown = 1;
  EXPECT_TRUE(TickCountdown());
  EXPECT_EQ(GetCountdown(), 0);
  // The tick that finds 0 reloads the countdown and returns false. Starting from 1, the first tick
  // gives 0 and true, the second 12 and false.
  EXPECT_FALSE(TickCountdown());
  EXPECT_EQ(GetCountdown(), 12);
  ClearCountdown();
  EXPECT_EQ(GetCountdown(), 0);
}

TEST_F(GlobalServicesTest, CappedCounterNeverPassesItsCap) {
  struct Case {
    uint64_t start;
    uint32_t added;
    uint64_t expected;
  };
  for (const Case& c : {Case{0, 5, 5}, Case{99999999, 1, 99999999}, Case{99999990, 100, 99999999},
                        Case{0, UINT32_MAX, 99999999}, Case{UINT64_MAX - 1, 10, 99999999}}) {
    global_->Progress().cappedTotal = c.start;
    global_->AddCappedCounter(c.added);
    EXPECT_EQ(global_->GetCappedCounter(), c.expected) << c.start << " + " << c.added;
  }
}

// The large view is 1280 x 720 and the small one 480 x 270. In the large view the map is 280
// narrower than the screen, so x may run from -140 to 140, half the spare width to each side,
// while y runs from 0 to 2000 - 720 = 1280. The small view fits the map both ways: 1000 - 480 =
// 520 and 2000 - 270 = 1730.
TEST_F(GlobalServicesTest, CameraStaysInsideTheMap) {
  const TileMapExtent narrow{.tilesWide = 25, .tilesHigh = 50, .tileWidth = 40, .tileHeight = 40};  // 1000 x 2000
  struct Case {
    bool smallView;
    float x, y;
    float expectedX, expectedY;
    // True when at least one axis needed no clamping; only a point outside on both axes gives
    // false.
    bool inside;
  };
  const Case cases[] = {
      {false, -500, 100, -140, 100, true},   // x clamped low, y inside
      {false, 500, 100, 140, 100, true},     // x clamped high
      {false, 20, -10, 20, 0, true},         // x inside, y below 0
      {false, 500, 5000, 140, 1280, false},  // neither inside
      {true, 600, 1900, 520, 1730, false},   // small view: 0..520, 0..1730
      {true, 100, 50, 100, 50, true},
  };
  for (const Case& c : cases) {
    // The camera's corner is the point less the origin (the view's half size here).
    const float originX = c.smallView ? 240.0f : 640.0f;
    const float originY = c.smallView ? 135.0f : 360.0f;
    // The origin is added here because the function subtracts it again, so the table can list
    // plain camera corners.
    EXPECT_EQ(SetCameraInMap(narrow, c.smallView, c.x + originX, c.y + originY, originX, originY), c.inside)
        << c.x << ", " << c.y;
    float x = 0;
    float y = 0;
    graphics_.GetCameraOffset(x, y);
    EXPECT_EQ(x, c.expectedX) << c.x;
    EXPECT_EQ(y, c.expectedY) << c.y;
  }
  // The camera's x is limited to 140 here, but the remembered target keeps the 1000 that was asked
  // for.
  SetCameraInMap(narrow, false, 1000.0f, 500.0f, 0.0f, 0.0f);
  float targetX = 0;
  float targetY = 0;
  GetLastCameraTarget(&targetX, &targetY);
  EXPECT_EQ(targetX, 1000.0f) << "the large view remembers the wanted camera";
}

TEST_F(GlobalServicesTest, PlayerColoursFollowTheLook) {
  const uint32_t classic[] = {0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFF000000};
  const uint32_t fresh[] = {0xB2E73737, 0xB25D379D, 0xB2027FA3, 0xB25BAB4D, 0xFF000000, 0xFF000000};
  // Players 0 to 3 have colours of their own. The indices 4 and -1 lie outside and give 0xFF000000
  // in both looks.
  const int indices[] = {0, 1, 2, 3, 4, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(GetPlayerColor(indices[i]), fresh[i]) << indices[i];
  EXPECT_TRUE(IsTasteOff());
  SetClassicLook(true);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(GetPlayerColor(indices[i]), classic[i]) << indices[i];
  EXPECT_FALSE(IsTasteOff());
}

TEST_F(GlobalServicesTest, ModeTasteNeedsTheLookAndAModeOtherThanTheHero) {
  for (bool look : {false, true}) {
    SetClassicLook(look);
    for (int mode = 0; mode <= 4; ++mode) {
      global_->SetGameMode(mode);
      // With the look on, modes 1 to 3 count and modes 0 and 4 do not; with it off, none does.
      EXPECT_EQ(global_->IsModeTaste(), look && mode >= 1 && mode <= 3) << look << " " << mode;
    }
  }
}

TEST_F(GlobalServicesTest, LayoutSwitchesTheSystemUITextAndQuadsTogether) {
  global_->systemUI = new CSystemUI();
  global_->fontDevice = new CFontDevice(FontDeviceLinks{});
  global_->SetSmallLayout();
  EXPECT_TRUE(global_->systemUI->IsSmall());
  EXPECT_TRUE(global_->fontDevice->SmallMode());
  EXPECT_TRUE(graphics_.ClassicGraphics());
  EXPECT_FALSE(graphics_.PreferPng());
  EXPECT_EQ(global_->smallLayout, 1);

  global_->SuspendSmallLayout();  // large for a while, remembering the small one
  EXPECT_FALSE(global_->systemUI->IsSmall());
  EXPECT_FALSE(global_->fontDevice->SmallMode());
  EXPECT_FALSE(graphics_.ClassicGraphics());
  EXPECT_TRUE(graphics_.PreferPng());
  // The flag stays 1 while the large layout shows, and ReapplyLayout reads it to bring the small
  // one back.
  EXPECT_EQ(global_->smallLayout, 1);
  global_->ReapplyLayout();
  EXPECT_TRUE(global_->systemUI->IsSmall());
  EXPECT_TRUE(graphics_.ClassicGraphics());

  global_->SetLargeLayout();
  global_->SuspendSmallLayout();  // nothing to suspend
  global_->ReapplyLayout();
  EXPECT_FALSE(global_->systemUI->IsSmall());
  EXPECT_EQ(global_->smallLayout, 0);
  delete global_->systemUI;
  // Keeps the global state from pointing at the deleted object.
  global_->systemUI = nullptr;
}

// A stats session that answers as told and counts its deletions.
struct FakeSession : Global::StatsSession {
  static inline int made = 0;
  static inline int deleted = 0;
  static inline bool startAnswer = true;
  static inline bool done = false;
  FakeSession() { ++made; }
  ~FakeSession() override { ++deleted; }
  bool Start() override { return startAnswer; }
  bool IsDone() override { return done; }
  static Global::StatsSession* Make() { return new FakeSession(); }
};

TEST_F(GlobalServicesTest, StatsSessionStartsPollsAndGoes) {
  // Static values survive from one run of the test to the next, so they are reset first.
  FakeSession::made = FakeSession::deleted = 0;
  FakeSession::done = false;
  global_->StartStatsSession();
  EXPECT_EQ(global_->statsSession, nullptr) << "no session class installed";

  Global::SetStatsSessionFactory(&FakeSession::Make);
  FakeSession::startAnswer = false;
  global_->StartStatsSession();
  EXPECT_EQ(global_->statsSession, nullptr);
  EXPECT_EQ(FakeSession::deleted, 1) << "a session that cannot start is deleted";

  FakeSession::startAnswer = true;
  global_->StartStatsSession();
  ASSERT_NE(global_->statsSession, nullptr);
  global_->StartStatsSession();
  // The two are the session that could not start and the one now running; the third call made
  // none.
  EXPECT_EQ(FakeSession::made, 2) << "one session at a time";
  global_->PollStatsSession();
  EXPECT_NE(global_->statsSession, nullptr);
  FakeSession::done = true;
  // Polling deletes the session once it reports that it is done; the poll before, with done still
  // false, kept it.
  global_->PollStatsSession();
  EXPECT_EQ(global_->statsSession, nullptr);
  EXPECT_EQ(FakeSession::deleted, 2);
  // The factory is a static setting and would otherwise stay installed for later tests.
  Global::SetStatsSessionFactory(nullptr);
}

TEST_F(GlobalServicesTest, TheMusicPlayerOverlayTakesTheKeys) {
  CWin32Input& input = CWin32Input::Instance();
  global_->SetMusicPlayerDraw(true);
  EXPECT_TRUE(GetMusicPlayerDraw());
  // The overlay claims the input by setting an owner bit, and switching it off must return the
  // mask to 0.
  EXPECT_EQ(input.OwnerMask(), 0x10000000u);
  EXPECT_EQ(input.GetKeyState(0), kKeyUp);
  global_->SetMusicPlayerDraw(false);
  EXPECT_FALSE(global_->GetMusicPlayerDraw());
  EXPECT_EQ(input.OwnerMask(), 0u);
}

// Accepts every job and never finishes one.
class PendingSavePort final : public SaveJobPort {
 public:
  SaveJobSpec& PreparedJob() override { return prepared_; }
  bool SubmitPreparedJob() override { return true; }
  bool IsJobDone() const override { return false; }
  void ClearJobDone() override {}
  void ConvertText(const char*, char* destination, size_t size) override {
    // With a size of 0 there is no room even for the terminator, so the destination is left
    // untouched.
    if (size > 0) destination[0] = '\0';
  }

 private:
  SaveJobSpec prepared_;
};

TEST_F(GlobalServicesTest, FrameStateReset) {
  PendingSavePort port;
  global_->SetSaveSystem(&port);
  ASSERT_TRUE(global_->save.StartSaveLoad());
  // The port never finishes a job, so the busy state can end only through the reset below.
  ASSERT_TRUE(global_->IsSaveJobBusy());
  // A value other than the 400 expected after the reset, so that the reset shows.
  CWin32Input::Instance().SetDeadZone(1.0f);
  global_->countdown = 9;
  global_->countdownReload = 9;
  global_->ResetFrameState();
  EXPECT_EQ(CWin32Input::Instance().DeadZone(), 400.0f);
  EXPECT_EQ(global_->countdown, 0);
  EXPECT_EQ(global_->countdownReload, 0);
  EXPECT_FALSE(global_->IsSaveJobBusy()) << "the scenes update again";
  // The port is a local object, so the global state must let go of it before it is destroyed.
  global_->SetSaveSystem(nullptr);
}

TEST_F(GlobalServicesTest, SettingsQueriesWithAndWithoutARecord) {
  // Without a settings record the frame rate is 0 and not one of the two real rates, so a caller
  // that divides by it has to check first.
  EXPECT_EQ(GetFrameRate(), 0);
  EXPECT_EQ(IsTextureReloadPending(), 0);
  CreateConfig();
  GetConfig()->frameRateMode = 1;
  EXPECT_EQ(GetFrameRate(), 50);
  GetConfig()->frameRateMode = 0;
  EXPECT_EQ(GetFrameRate(), 60);
  ConfigSetTextureReload();
  EXPECT_EQ(IsTextureReloadPending(), 1);
  DeleteConfig();
}

TEST_F(GlobalServicesTest, BounceWallValues) {
  global_->SetBounceWall(1.5f, -2.0f, 0.25f);
  EXPECT_EQ(GetBounceWallLimit(), 1.5f);
  EXPECT_EQ(GetBounceWallOffset(), -2.0f);
  EXPECT_EQ(GetBounceWallFactor(), 0.25f);
  global_->ClearBounceWall();
  // The sum before clearing is 1.5 - 2 + 0.25 = -0.25, so values left untouched would fail here.
  EXPECT_EQ(GetBounceWallLimit() + GetBounceWallOffset() + GetBounceWallFactor(), 0.0f);
}

TEST_F(GlobalServicesTest, NormalisingKeepsAZeroVector) {
  Vec2 out;
  // A length is never negative, so -1 shows whether the call wrote a result.
  float length = -1;
  NormalizeVec2XY(&out, &length, 3, 4);
  EXPECT_FLOAT_EQ(out.x, 0.6f);
  EXPECT_FLOAT_EQ(out.y, 0.8f);
  EXPECT_FLOAT_EQ(length, 5.0f);
  // This variant takes the length before the output vector, the reverse of NormalizeVec2XY. A zero
  // vector has no direction, so it stays zero instead of being divided by its length.
  NormalizeVec2(&length, &out, Vec2{0, 0});
  EXPECT_EQ(out.x, 0.0f);
  EXPECT_EQ(out.y, 0.0f);
  EXPECT_EQ(length, 0.0f);
  NormalizeVec2XY(&out, nullptr, -2, 0);  // no length wanted
  EXPECT_EQ(out.x, -1.0f);
}

// Only the direction to the target counts, not its distance: a target 10 away gives a reach of 128
// the same way, so {10, 0} becomes {128, 0}. The y axis points down, so {0, -10} is upwards.
TEST_F(GlobalServicesTest, TheArrowTurnsTowardsItsTarget) {
  struct Case {
    Vec2 to;
    Vec2 reach;
  };
  for (const Case& c : {Case{{0, -10}, {0, -128}}, Case{{10, 0}, {128, 0}}, Case{{0, 10}, {0, 128}}}) {
    Vec2 out;
    ASSERT_EQ(DrawDirectionArrow(Vec2{0, 0}, &out, 0x80FF0000u, 100, 200, c.to), &out);
    EXPECT_NEAR(out.x, c.reach.x, 1e-3) << c.to.x << ", " << c.to.y;
    EXPECT_NEAR(out.y, c.reach.y, 1e-3) << c.to.x << ", " << c.to.y;
    // The arrow's far edge lies 96 pixels from (x, y) in the arrow's direction.
    const TexQuad& quad = LastQuad();
    // The midpoint of corners 0 and 2 is the middle of the far edge; taking off the draw position
    // (100, 200) leaves the arrow's own offset, 128 * 0.75 = 96 along its direction.
    const float farX = (quad.vertices[0].x + quad.vertices[2].x) / 2 - 100;
    const float farY = (quad.vertices[0].y + quad.vertices[2].y) / 2 - 200;
    EXPECT_NEAR(farX, c.reach.x * 0.75f, 1e-3);
    EXPECT_NEAR(farY, c.reach.y * 0.75f, 1e-3);
    EXPECT_EQ(quad.vertices[3].color, 0x80FF0000u);
  }
}

}  // namespace
