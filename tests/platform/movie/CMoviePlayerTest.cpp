// The movie player: the live-player list, refusals, the end test that never waits, and videos that follow the window.
#include "platform/movie/CMoviePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "compat/Clock.h"
#include "compat/movie/MovieEncoder.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

// Plays a small generated movie through CMoviePlayer on a virtual clock, with a sink that counts
// the frames shown. Players enter the live list when constructed and leave it when destroyed,
// whether or not a movie was opened. Open needs the movie context that the fixture sets, and time
// passes only when a test advances the clock.
bool Listed(const CMoviePlayer* player) {
  const auto& players = CMoviePlayer::LivePlayers();
  return std::find(players.begin(), players.end(), player) != players.end();
}

// Keeps the number of frames and the rectangle of the last one, enough to check the playback
// without looking at pixels.
class CountingSink : public compat::movie::FrameSink {
 public:
  void ShowMovieFrame(const compat::movie::VideoFrame& frame) override {
    ++frames;
    destination = frame.destination;
  }
  int frames = 0;
  compat::movie::Rect destination;
};

class MoviePlayer : public testing::Test {
 protected:
  MoviePlayer() {
    compat::UseClock(&clock);
    window = compat::win32::Window::Create("Hourglass Quest", 1280, 720);
    handle = window.get();
    // The context holds the addresses of the window variable and the sink, so both must stay alive
    // until the destructor clears it.
    SetMovieContext(MovieContext{&handle, &sink});
    // Six frames at ten per second make a movie of 600 ms. The result is kept because a
    // constructor cannot use ASSERT, so the tests check it themselves.
    written = compat::movie::WriteTestMovie(folder.Root() / "res" / "movie" / "logo.avi", 64, 32, 6, 10);
  }
  ~MoviePlayer() override {
    ClearMovieContext();
    compat::UseClock(nullptr);
  }

  compat::VirtualClock clock{10};
  hgtools::ScratchGameFolder folder;
  std::unique_ptr<compat::win32::Window> window;
  compat::win32::Window* handle = nullptr;  // the shell's window variable
  CountingSink sink;
  bool written = false;
};

TEST_F(MoviePlayer, MissingFileFailsOpenAndThePlayerLeavesTheListWhenDeleted) {
  hgtools::LogCapture log;
  auto* player = new CMoviePlayer();
  EXPECT_TRUE(Listed(player));
  EXPECT_FALSE(player->Open("res/movie/none.avi"));
  EXPECT_FALSE(player->IsOpen());
  EXPECT_TRUE(Listed(player));
  EXPECT_FALSE(player->Play());
  EXPECT_FALSE(player->Stop());
  // A player with nothing open counts as done, so a loop that waits for the end does not hang.
  EXPECT_TRUE(player->IsDone());
  EXPECT_EQ(log.Count(), 1u);
  delete player;
  EXPECT_FALSE(Listed(player));
}

TEST_F(MoviePlayer, NoContextNoMovie) {
  ASSERT_TRUE(written);
  ClearMovieContext();
  CMoviePlayer player;
  EXPECT_FALSE(player.Open("res/movie/logo.avi"));
}

TEST_F(MoviePlayer, PlaysToItsEndWithoutHoldingTheFrame) {
  ASSERT_TRUE(written);
  CMoviePlayer player;
  // Backslashes and different letter case still find the file.
  ASSERT_TRUE(player.Open("res\\MOVIE\\logo.avi"));
  EXPECT_EQ(player.SourceRect(), (compat::movie::Rect{0, 0, 64, 32}));
  EXPECT_TRUE(player.IsDone());  // opened and stopped
  ASSERT_TRUE(player.Play());
  int frames = 0;
  long code = 0;
  bool event = false;
  while (!player.IsDone()) {
    const uint32_t before = clock.Now();
    // The event may arrive during the loop or only after it, so an earlier arrival is remembered.
    event = event || player.GetEvent(&code);
    ASSERT_EQ(clock.Now(), before);  // asking never waits
    clock.Advance(16);
    // Stops a movie that does not end after 200 steps of 16 ms, well past its 600 ms.
    ASSERT_LT(++frames, 200);
  }
  EXPECT_GE(frames * 16, 600);  // six frames of 100 ms
  EXPECT_TRUE(player.GetEvent(&code) || event);
  EXPECT_EQ(code, compat::movie::kEventComplete);
  EXPECT_EQ(sink.frames, 6);
  // The picture grows 20 times to fill the width, 64 to 1280 and 32 to 640. The remaining 80 rows
  // are split, so it runs from 40 to 680.
  EXPECT_EQ(sink.destination, (compat::movie::Rect{0, 40, 1280, 680}));
  EXPECT_EQ(player.GetVolume(), 0);
  EXPECT_TRUE(player.SetLoopAndOverlap(true, true));
}

TEST_F(MoviePlayer, StoppedMovieIsDone) {
  ASSERT_TRUE(written);
  CMoviePlayer player;
  ASSERT_TRUE(player.Open("res/movie/logo.avi"));
  player.Play();
  clock.Advance(100);
  EXPECT_FALSE(player.IsDone());
  EXPECT_TRUE(player.Stop());
  EXPECT_TRUE(player.IsDone());
  EXPECT_TRUE(player.Close());
  EXPECT_FALSE(player.IsOpen());
}

TEST_F(MoviePlayer, EveryLivePlayerFollowsTheWindow) {
  ASSERT_TRUE(written);
  CMoviePlayer first;
  CMoviePlayer second;
  // This player is in the live list without a playback, so the update has to pass over it.
  CMoviePlayer closed;
  ASSERT_TRUE(first.Open("res/movie/logo.avi"));
  ASSERT_TRUE(second.Open("res/movie/logo.avi"));
  window->SetClientSize(1920, 1200);
  UpdateMovieWindows();
  for (CMoviePlayer* player : {&first, &second}) {
    // Here the scale is 1920 / 64 = 30 and the height 960, which leaves 120 rows above and below.
    EXPECT_EQ(player->Playback()->Destination(), (compat::movie::Rect{0, 120, 1920, 1080}));
  }
  EXPECT_FALSE(closed.IsOpen());
}

}  // namespace
