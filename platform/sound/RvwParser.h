// The "rvw" wave container: the RIFF trailer at the end, chunks from offset 0 with sizes 1024 too large, and what the sound classes take from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compat/audio/AudioTypes.h"

// What a walk over the chunks found.
struct RvwInfo {
  bool hasFormat = false;
  compat::audio::WaveFormat format;
  uint32_t formatChunkSize = 0;
  bool hasData = false;
  uint64_t dataOffset = 0;  // of the data's first byte in the file
  uint32_t dataLength = 0;
  // The "smpl" chunk's last loop, in sample frames (length 0: no loop).
  uint32_t loopStart = 0;
  uint32_t loopLength = 0;
};

// Where the container's bytes come from: memory for effects, a file for music.
class RvwSource {
 public:
  virtual ~RvwSource() = default;
  virtual uint64_t Size() const = 0;
  // Exactly length bytes at offset, or false.
  virtual bool ReadAt(uint64_t offset, void* out, uint32_t length) const = 0;
};

class RvwMemorySource final : public RvwSource {
 public:
  RvwMemorySource(const uint8_t* bytes, uint64_t size) : bytes_(bytes), size_(size) {}
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, void* out, uint32_t length) const override;

 private:
  const uint8_t* bytes_;
  uint64_t size_;
};

struct RvwWalk {
  uint32_t maxChunks;  // chunks looked at, at most
  bool stopAtData;     // effects end the walk at their data; music reads on for its loop
};
inline constexpr RvwWalk kEffectWalk{65535, true};
inline constexpr RvwWalk kMusicWalk{100, false};

// The format tag no voice takes.
inline constexpr uint16_t kRefusedFormatTag = 0x166;

// Walks the container. A file without the trailer, with a chunk whose size
// field is below 1024 or whose bytes run past the chunks, with a "fmt "
// or "smpl" chunk too short for what it declares, with the refused format
// tag, or without both a format and data, is refused with one log line
// naming `name`.
bool ParseRvw(const RvwSource& source, const RvwWalk& walk, std::string_view name, RvwInfo* info);

// The path with everything after its last '.' replaced by the extension; a
// path whose file name has no '.' is kept as it is.
std::string ReplaceExtension(std::string_view path, std::string_view extension);
