// The movie player, the live-player list and the movie context.
#include "platform/movie/CMoviePlayer.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Plays a movie file through one MoviePlayback per player. Open works only after SetMovieContext;
// it loads the file, keeps the movie's native size as the source rectangle and fits the picture to
// the window. Play, Stop, GetEvent and IsDone then act on that playback until Close drops it.
// Players enter a shared list when built and leave it when destroyed, and UpdateMovieWindows walks
// that list to refit each one.
constexpr size_t kMaxMoviePathChars = 256;

std::optional<MovieContext> g_context;

// A function-local static, so the list is built before the first player joins it, even during
// static initialisation.
std::vector<CMoviePlayer*>& Players() {
  static std::vector<CMoviePlayer*> players;
  return players;
}

compat::win32::Window* ContextWindow() {
  return g_context && g_context->window != nullptr ? *g_context->window : nullptr;
}

}  // namespace

void SetMovieContext(const MovieContext& context) { g_context = context; }

void ClearMovieContext() { g_context.reset(); }

CMoviePlayer::CMoviePlayer() { Players().push_back(this); }

CMoviePlayer::~CMoviePlayer() {
  Close();
  // Leaving the list here keeps UpdateMovieWindows from following a pointer to a destroyed player.
  std::erase(Players(), this);
}

const std::vector<CMoviePlayer*>& CMoviePlayer::LivePlayers() { return Players(); }

bool CMoviePlayer::Open(std::string_view path) {
  if (!g_context) {
    return false;
  }
  const std::string name(path.substr(0, kMaxMoviePathChars));
  if (compat::movie::MoviePlayback::Open(name, &playback_) != compat::movie::kOk) {
    Close();
    return false;
  }
  int width = 0;
  int height = 0;
  playback_->NativeVideoSize(&width, &height);
  source_ = compat::movie::Rect{0, 0, width, height};
  playback_->SetFrameSink(g_context->device);
  FitToWindow();
  return true;
}

void CMoviePlayer::FitToWindow() {
  if (!playback_) {
    return;
  }
  // Without a window the movie's own size serves as the client area, so a 640 x 480 movie is
  // placed at 640 x 480.
  compat::movie::Rect client{0, 0, source_.right, source_.bottom};
  if (const compat::win32::Window* window = ContextWindow()) {
    const compat::win32::Rect rect = window->ClientRect();
    client = compat::movie::Rect{0, 0, rect.width, rect.height};
  }
  playback_->SetVideoPosition(source_, client);
}

bool CMoviePlayer::Close() {
  if (playback_) {
    playback_->Stop();
    playback_.reset();
  }
  return true;
}

bool CMoviePlayer::Play() { return playback_ != nullptr && playback_->Run() == compat::movie::kOk; }

bool CMoviePlayer::Stop() { return playback_ != nullptr && playback_->Stop() == compat::movie::kOk; }

bool CMoviePlayer::GetEvent(long* code) { return playback_ != nullptr && playback_->GetEvent(code); }

bool CMoviePlayer::IsDone() {
  if (!playback_ || playback_->GetState() == compat::movie::State::Stopped) {
    return true;
  }
  long code = 0;
  // The zero timeout makes this a poll. A wrong-state answer counts as done, so a scene that waits
  // for IsDone cannot hang on a playback that is not running.
  const compat::movie::Result result = playback_->WaitForCompletion(0, &code);
  if (result == compat::movie::kErrWrongState) {
    return true;
  }
  return result == compat::movie::kOk &&
         (code == compat::movie::kEventComplete || code == compat::movie::kEventUserAbort ||
          code == compat::movie::kEventErrorAbort);
}

void UpdateMovieWindows() {
  for (CMoviePlayer* player : CMoviePlayer::LivePlayers()) {
    player->FitToWindow();
  }
}
