// CSoundBuffer: the interface of everything the game plays like a sound (effects, the music stream and the movie); volumes are levels 0 to 5.
#pragma once

#include <string_view>

class CSoundBuffer {
 public:
  virtual ~CSoundBuffer() = default;

  virtual bool Open(std::string_view path) = 0;
  virtual bool Close() = 0;
  virtual bool Play() = 0;
  virtual bool Stop() = 0;
  // Only effects keep the loop and overlap flags; the others take and ignore them.
  virtual bool SetLoop(bool /*loop*/) { return true; }
  virtual bool SetOverlap(bool /*overlap*/) { return true; }
  virtual bool SetLoopAndOverlap(bool /*loop*/, bool /*overlap*/) { return true; }
  virtual void SetVolume(int level) = 0;
  virtual int GetVolume() = 0;
};

// Level 0-5 to the voice volume and back: level / 5, and (int)((volume + 0.1) x 5).
inline float VolumeFromLevel(int level) {
  const int clamped = level < 0 ? 0 : (level > 5 ? 5 : level);
  return static_cast<float>(clamped) / 5.0f;
}
inline int LevelFromVolume(float volume) { return static_cast<int>((volume + 0.1f) * 5.0f); }
