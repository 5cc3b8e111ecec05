// The music list's rows.
#include "platform/sound/MusicList.h"

#include <deque>
#include <memory>

namespace {

constexpr size_t kMaxMusicPathChars = 511;

std::vector<SoundEntry> g_builtIn;
std::unique_ptr<std::deque<SoundEntry>> g_added;

}  // namespace

void SetBuiltInMusicRows(std::vector<SoundEntry> rows) { g_builtIn = std::move(rows); }

void CreateMusicList() {
  if (!g_added) {
    g_added = std::make_unique<std::deque<SoundEntry>>();
  }
}

void FreeMusicList() { g_added.reset(); }

bool MusicListExists() { return g_added != nullptr; }

SoundEntry* FindSoundEntry(std::string_view path) {
  for (SoundEntry& row : g_builtIn) {
    if (row.path == path) {
      return &row;
    }
  }
  if (!g_added) {
    return nullptr;
  }
  // Added rows keep the path cut to its limit, so a long path finds its row again.
  const std::string_view stored = path.substr(0, kMaxMusicPathChars);
  for (SoundEntry& row : *g_added) {
    if (row.path == stored) {
      return &row;
    }
  }
  SoundEntry& row = g_added->emplace_back();
  row.path.assign(stored);
  return &row;
}
