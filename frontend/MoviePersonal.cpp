// The movie scene: one movie from "res/", and the layers it empties when the movie is over.
#include "frontend/MoviePersonal.h"

#include <cstdio>

#include "platform/movie/CMoviePlayer.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"

namespace {

// The player of the movie on screen; the window's repaint and the device
// reset find it here.
CMoviePlayer* g_currentPlayer = nullptr;

}  // namespace

MoviePersonal::MoviePersonal() = default;

MoviePersonal::~MoviePersonal() {
  if (player_ != nullptr && g_currentPlayer == player_.get()) g_currentPlayer = nullptr;
  player_.reset();
}

CMoviePlayer* MoviePersonal::Current() { return g_currentPlayer; }

int MoviePersonal::Init(int, const char* name) {
  if (name != nullptr && name[0] != '\0') {
    char path[kRequestTextSize + 8];
    std::snprintf(path, sizeof path, "res/%s", name);
    player_.reset(new (std::nothrow) CMoviePlayer());
    if (player_ != nullptr && player_->Open(path)) {
      g_currentPlayer = player_.get();
      player_->Play();
      return 0;
    }
    player_.reset();
  }
  // Nothing to play: the boot goes on without the movie.
  CloseLayer();
  return 0;
}

int MoviePersonal::Exit() {
  if (g_currentPlayer == player_.get()) g_currentPlayer = nullptr;
  player_.reset();
  return 0;
}

int MoviePersonal::Update() {
  if (player_ == nullptr) return 0;
  long code = 0;
  player_->GetEvent(&code);
  if (player_->IsDone()) CloseLayer();
  return 0;
}

void MoviePersonal::CloseLayer() {
  for (int lowest = 1; lowest <= kTopLayer; ++lowest) {
    if (!scenes::LayerHolds(lowest, kSceneId)) continue;
    for (int layer = kTopLayer; layer >= lowest; --layer) scenes::EmptyLayer(layer);
    return;
  }
}
