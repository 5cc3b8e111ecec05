// The movie stand-in: opening, frames shown on the movie's own clock, the end event, waits that end, letterboxing.
#include "compat/movie/MoviePlayback.h"

#include <gtest/gtest.h>

#include "compat/Clock.h"
#include "compat/movie/MovieEncoder.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace movie_playback_test {
namespace {

using namespace compat::movie;

// The tests play a ten-frame movie against a virtual clock, so time moves only when a test
// advances it or a wait sleeps on it. Calls on the movie let it catch up with that clock and hand
// due frames to the sink. The sink keeps the middle pixel's value and the time of each frame,
// enough to check order and progress, and counts a frame without pixels as the movie closing. It
// must outlive the movie, which still calls it when destroyed.
class RecordingSink : public FrameSink {
 public:
  void ShowMovieFrame(const VideoFrame& frame) override {
    if (frame.rgba == nullptr) {
      ++closes;
      return;
    }
    ASSERT_EQ(frame.pitch, frame.width * 4);
    // Four bytes a pixel: for a 32 by 32 frame the middle pixel is at 16 x 128 + 16 x 4 = 2112.
    const uint8_t* centre = frame.rgba + (frame.height / 2) * frame.pitch + (frame.width / 2) * 4;
    greys.push_back(centre[0]);
    times.push_back(frame.timeMs);
    destination = frame.destination;
  }
  std::vector<int> greys;
  std::vector<uint32_t> times;
  Rect destination;
  int closes = 0;  // frames without pixels: the movie went away
};

class Movie : public testing::Test {
 protected:
  Movie() {
    compat::UseClock(&clock);
    // The result is kept for the tests to assert, as a fatal assertion cannot be used in a
    // constructor. Ten frames at ten a second last 1000 ms.
    ok = WriteTestMovie(folder.Root() / "logo.avi", 32, 32, 10, 10);  // 100 ms a frame
  }
  // The clock is a member and is destroyed after this body, so the shared pointer to it must be
  // dropped here.
  ~Movie() override { compat::UseClock(nullptr); }

  compat::VirtualClock clock{100};
  hgtools::ScratchGameFolder folder;
  bool ok = false;
};

TEST_F(Movie, FramesFollowTheMoviesClockAndTheEndIsAnEvent) {
  ASSERT_TRUE(ok);
  RecordingSink sink;  // outlives the movie, which tells it when it closes
  std::unique_ptr<MoviePlayback> movie;
  ASSERT_EQ(MoviePlayback::Open("LOGO.avi", &movie), kOk);
  int width = 0, height = 0;
  movie->NativeVideoSize(&width, &height);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  movie->SetFrameSink(&sink);
  long code = 0;
  // Before the first Run a wait is refused at once instead of timing out.
  EXPECT_EQ(movie->WaitForCompletion(0, &code), kErrWrongState);
  EXPECT_EQ(movie->GetState(), State::Stopped);

  movie->Run();
  movie->Pump();
  EXPECT_EQ(movie->FramesShown(), 1u);
  clock.Advance(250);
  EXPECT_FALSE(movie->GetEvent(&code));
  // At 250 ms the frames for 0, 100 and 200 ms are due, which makes three.
  EXPECT_EQ(movie->FramesDecoded(), 3u);
  EXPECT_EQ(movie->WaitForCompletion(0, &code), kErrTimeout);

  // Stopped, the movie's time stands still.
  movie->Stop();
  // Five times the movie's length; if stopped time counted, the movie would be over.
  clock.Advance(5000);
  EXPECT_EQ(movie->FramesDecoded(), 3u);
  movie->Run();

  // Adds 1000 ms to the 250 already played, which passes the end at 1000.
  for (int i = 0; i < 10; ++i) {
    clock.Advance(100);
    movie->Pump();
  }
  EXPECT_TRUE(movie->GetEvent(&code));
  EXPECT_EQ(code, kEventComplete);
  EXPECT_FALSE(movie->GetEvent(&code));
  // The event is handed out once, but waiting still succeeds after it was taken.
  EXPECT_EQ(movie->WaitForCompletion(0, &code), kOk);
  EXPECT_EQ(code, kEventComplete);
  EXPECT_EQ(movie->FramesDecoded(), 10u);
  EXPECT_EQ(movie->DurationMs(), 1000u);
  // Fewer frames may be shown than decoded, because a late movie can pass over some, so only a
  // lower bound is checked.
  ASSERT_GE(sink.greys.size(), 5u);
  for (size_t i = 1; i < sink.greys.size(); ++i) {
    EXPECT_GT(sink.greys[i], sink.greys[i - 1]);  // each frame brighter than the one before
    EXPECT_GT(sink.times[i], sink.times[i - 1]);
  }
  EXPECT_EQ(sink.closes, 0);
  movie.reset();
  EXPECT_EQ(sink.closes, 1);  // the last frame is taken away with the movie
}

TEST_F(Movie, AWaitWithoutALimitEndsWithTheMovie) {
  ASSERT_TRUE(ok);
  std::unique_ptr<MoviePlayback> movie;
  ASSERT_EQ(MoviePlayback::Open("logo.avi", &movie), kOk);
  movie->Run();
  long code = 0;
  EXPECT_EQ(movie->WaitForCompletion(0xFFFFFFFFu, &code), kOk);  // the wait sleeps the virtual clock
  EXPECT_EQ(code, kEventComplete);
  // The clock began at 100 and the movie lasts 1000 ms.
  EXPECT_GE(clock.Now(), 100u + 1000u);
  EXPECT_EQ(movie->WaitForCompletion(50, &code), kOk);
}

TEST_F(Movie, MissingAndDamagedFilesAreRefused) {
  folder.Write("broken.avi", std::string(4000, 'x'));
  struct Case {
    const char* path;
    // A path leaving the game folder gives the same result as a missing file.
    Result result;
  } cases[] = {{"missing.avi", kErrFileNotFound}, {"broken.avi", kErrCannotRender}, {"../outside.avi", kErrFileNotFound}};
  for (const Case& c : cases) {
    hgtools::LogCapture log;
    std::unique_ptr<MoviePlayback> movie;
    EXPECT_EQ(MoviePlayback::Open(c.path, &movie), c.result) << c.path;
    EXPECT_EQ(movie, nullptr);
    EXPECT_GE(log.Count(), 1u) << c.path;
  }
}

TEST_F(Movie, FramesGoToTheLetterboxedDestination) {
  ASSERT_TRUE(ok);
  RecordingSink sink;
  std::unique_ptr<MoviePlayback> movie;
  ASSERT_EQ(MoviePlayback::Open("logo.avi", &movie), kOk);
  movie->SetFrameSink(&sink);
  movie->SetVideoPosition(Rect{0, 0, 32, 32}, Rect{0, 0, 1280, 720});
  movie->Run();
  movie->Pump();
  // A square picture 720 high is 720 wide, leaving (1280 - 720) / 2 = 280 on each side.
  EXPECT_EQ(sink.destination, (Rect{280, 0, 1000, 720}));
}

TEST(Letterbox, KeepsTheShapeAndCentres) {
  // When the destination is too tall, the bars go above and below: (1024 - 720) / 2 = 152, so the
  // picture ends at 872. A picture of width 0 has no shape to keep and gets the whole destination.
  struct Case {
    int w, h;
    Rect destination, expected;
  } cases[] = {
      {32, 32, {0, 0, 1280, 720}, {280, 0, 1000, 720}},
      {1280, 720, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
      {1280, 720, {0, 0, 1280, 1024}, {0, 152, 1280, 872}},
      {640, 480, {10, 20, 650, 500}, {10, 20, 650, 500}},
      {0, 480, {0, 0, 100, 100}, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LetterboxRect(c.w, c.h, c.destination), c.expected);
  }
}

}  // namespace
}  // namespace movie_playback_test
