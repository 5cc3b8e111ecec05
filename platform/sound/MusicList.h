// The music list: loop points per music file, from built-in rows or learned from the file's loop while it first plays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One row. Blocks are 1-based numbers of the streamer's blocks; offsets and
// lengths count sample frames.
struct SoundEntry {
  std::string path;  // at most 511 characters
  int32_t loopStartBlock = 0;
  int32_t loopStartOffset = 0;
  int32_t loopStartLength = 0;
  int32_t loopEndBlock = 0;
  int32_t loopEndLength = 0;
  uint8_t complete = 0;  // the five values are known
};

// The built-in rows, searched first. The game ships none of its own here;
// the list answers only requests under the very same path.
void SetBuiltInMusicRows(std::vector<SoundEntry> rows);

// The list of rows added at run time, made by the game's initialisation and
// freed with the game state. Without it no row is found or added.
void CreateMusicList();
void FreeMusicList();
bool MusicListExists();

// The first built-in row with exactly this path, else the first added one,
// else a new added row with zero values (null when the list does not exist).
// Rows keep their address until the list is freed.
SoundEntry* FindSoundEntry(std::string_view path);
