// The movie scene: a movie played to its end, and the layers it empties when it ends, cannot play or has no name.
#include "frontend/MoviePersonal.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "compat/Clock.h"
#include "compat/movie/MovieEncoder.h"
#include "platform/movie/CMoviePlayer.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

class MovieSceneTest : public servicestest::GlobalFixture {
 protected:
  MovieSceneTest() {
    compat::UseClock(&clock_);
    SetMovieContext(MovieContext{});
  }
  ~MovieSceneTest() override {
    scene_.reset();
    ClearMovieContext();
    compat::UseClock(nullptr);
  }

  // Layers showing these ids, then the movie scene started with that name.
  void Start(std::map<int, int> shown, const char* name) {
    AddLayers(std::move(shown));
    scene_ = std::make_unique<MoviePersonal>();
    scene_->Init(0, name);
  }
  int Requested(int layer) { return global_->seqManager->Layer(layer).requestedSceneId; }

  compat::VirtualClock clock_{1000};
  hgtools::ScratchGameFolder folder_;
  std::unique_ptr<MoviePersonal> scene_;
};

TEST_F(MovieSceneTest, WithoutAMovieItEmptiesItsLayerAndThoseAboveIt) {
  struct Case {
    std::map<int, int> shown;
    const char* name;
    int requested[5];  // layers 0-4 afterwards: 1 asked to be emptied, 0 untouched
  } cases[] = {
      {{{4, 85}}, "", {0, 0, 0, 0, 1}},
      {{{3, 85}, {4, 108}}, "", {0, 0, 0, 1, 1}},
      {{{2, 85}, {3, 85}}, "missing.wmv", {0, 0, 1, 1, 1}},
      {{{1, 10}, {2, 5}, {4, 85}}, "missing.wmv", {0, 0, 0, 0, 1}},
      {{{2, 5}}, "", {0, 0, 0, 0, 0}},  // no layer holds the movie: nothing to close
  };
  for (const Case& c : cases) {
    Global::DeleteInstance();
    global_ = Global::GetInstance();
    Start(c.shown, c.name);
    EXPECT_EQ(scene_->Player(), nullptr);
    EXPECT_EQ(MoviePersonal::Current(), nullptr);
    for (int layer = 0; layer <= 4; ++layer) {
      EXPECT_EQ(Requested(layer), c.requested[layer] != 0 ? kSceneEmpty : 0) << "layer " << layer;
    }
  }
}

TEST_F(MovieSceneTest, AMoviePlaysUntilItsEndThenItsLayerIsEmptied) {
  ASSERT_TRUE(compat::movie::WriteTestMovie(folder_.Root() / "res" / "logo.avi", 32, 32, 10, 10));
  Start({{4, MoviePersonal::kSceneId}}, "logo.avi");
  ASSERT_NE(scene_->Player(), nullptr);
  EXPECT_EQ(MoviePersonal::Current(), scene_->Player());
  int frames = 0;
  while (Requested(4) == 0 && frames < 200) {
    clock_.Advance(16);
    scene_->Update();
    ++frames;
  }
  // A second of movie at 16 ms a frame.
  EXPECT_GE(frames, 55);
  EXPECT_LE(frames, 70);
  EXPECT_EQ(Requested(4), kSceneEmpty);
  EXPECT_EQ(Requested(3), 0);

  scene_->Exit();
  EXPECT_EQ(scene_->Player(), nullptr);
  EXPECT_EQ(MoviePersonal::Current(), nullptr);
}

TEST_F(MovieSceneTest, DeletingThePlayingSceneForgetsItsPlayer) {
  ASSERT_TRUE(compat::movie::WriteTestMovie(folder_.Root() / "res" / "logo.avi", 32, 32, 10, 10));
  Start({{4, MoviePersonal::kSceneId}}, "logo.avi");
  ASSERT_NE(MoviePersonal::Current(), nullptr);
  scene_.reset();
  EXPECT_EQ(MoviePersonal::Current(), nullptr);
  EXPECT_TRUE(CMoviePlayer::LivePlayers().empty());
}

}  // namespace
