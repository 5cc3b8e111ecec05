// MoviePersonal: the movie scene; plays the movie its request names below "res/" and empties its layer (and those above it up to 4) when the movie ends or cannot play.
#pragma once

#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CMoviePlayer;

class MoviePersonal : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 85;
  static constexpr int kTopLayer = 4;

  MoviePersonal();
  // Stops the movie and forgets it as the current one.
  ~MoviePersonal() override;

  // Opens and starts "res/<requestText>"; closes at once when the name is
  // empty or the movie cannot be opened.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  // Takes one movie event a frame and closes once the movie is done.
  int Update() override;
  int Draw() override { return 0; }

  // Empties the lowest layer 1-4 holding the movie scene and every layer above it up to 4.
  static void CloseLayer();
  // The movie playing now, or null.
  static CMoviePlayer* Current();

  const CMoviePlayer* Player() const { return player_.get(); }

 private:
  std::unique_ptr<CMoviePlayer> player_;
};
