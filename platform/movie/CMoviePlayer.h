// CMoviePlayer: the logo movie played like a sound, shown letterboxed in the game window; every live player is listed so a device reset can move them all.
#pragma once

#include <memory>
#include <vector>

#include "compat/movie/MoviePlayback.h"
#include "compat/win32/Window.h"
#include "platform/sound/CSoundBuffer.h"

// What the shell gives the movie players before application init: its window
// variable (read when a movie opens or the window changes) and the device
// that draws the frames (null: frames are decoded and not shown).
struct MovieContext {
  compat::win32::Window* const* window = nullptr;
  compat::movie::FrameSink* device = nullptr;
};

// Installs the context (copied); ClearMovieContext removes it.
void SetMovieContext(const MovieContext& context);
void ClearMovieContext();

class CMoviePlayer final : public CSoundBuffer {
 public:
  // Joins the live players.
  CMoviePlayer();
  // Closes, then leaves the live players.
  ~CMoviePlayer() override;
  CMoviePlayer(const CMoviePlayer&) = delete;
  CMoviePlayer& operator=(const CMoviePlayer&) = delete;

  // Opens the movie and places it in the window; false (closed) on any failure.
  bool Open(std::string_view path) override;
  bool Close() override;
  bool Play() override;
  bool Stop() override;
  void SetVolume(int) override {}
  int GetVolume() override { return 0; }

  // Takes one pending movie event without waiting (what the movie scene does once a frame).
  bool GetEvent(long* code);
  // Done when stopped, finished or aborted. Only looks: the frame loop never waits on the movie.
  bool IsDone();

  // Shows the whole movie in the window's client area, letterboxed.
  void FitToWindow();
  bool IsOpen() const { return playback_ != nullptr; }
  const compat::movie::Rect& SourceRect() const { return source_; }
  compat::movie::MoviePlayback* Playback() const { return playback_.get(); }

  static const std::vector<CMoviePlayer*>& LivePlayers();

 private:
  std::unique_ptr<compat::movie::MoviePlayback> playback_;
  compat::movie::Rect source_;
};

// After a device reset: every live player's video follows the window.
void UpdateMovieWindows();
