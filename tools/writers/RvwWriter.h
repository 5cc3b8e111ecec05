// Writer of the game's "rvw" wave container: RIFF chunks whose size fields carry 1024 extra, with the RIFF header moved to the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hgtools {

// The "fmt " chunk's fields. extra is written after an extra-size field when
// hasExtra is set (ADPCM formats always have it).
struct RvwFormat {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t samplesPerSec = 22050;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 2;
  uint16_t bitsPerSample = 16;
  bool hasExtra = false;
  std::vector<uint8_t> extra;

  static RvwFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits);
  // MS-ADPCM with its samples per block and the seven standard coefficient pairs.
  static RvwFormat Adpcm(uint16_t channels, uint32_t rate, uint16_t blockAlign);
};

class RvwWriter {
 public:
  // The chunk size field written is the data's length + 1024 unless sizeField is given.
  RvwWriter& AddChunk(std::string_view id, std::vector<uint8_t> data);
  RvwWriter& AddChunkWithSizeField(std::string_view id, std::vector<uint8_t> data, uint32_t sizeField);
  RvwWriter& AddFormat(const RvwFormat& format);
  RvwWriter& AddData(std::vector<uint8_t> samples);
  // A "smpl" chunk with these loops (start and end in sample frames, end not played).
  RvwWriter& AddLoops(std::span<const std::pair<uint32_t, uint32_t>> loops);
  RvwWriter& AddLoop(uint32_t start, uint32_t end);
  // Replaces the trailer's two tags (tests of refused files).
  RvwWriter& SetTrailerTags(std::string_view riff, std::string_view wave);

  std::vector<uint8_t> Bytes() const;
  bool WriteFile(const std::string& path) const;

 private:
  std::vector<uint8_t> body_;
  std::string riffTag_ = "RIFF";
  std::string waveTag_ = "WAVE";
};

// Little-endian sample bytes of 16-bit samples.
std::vector<uint8_t> PcmBytes(std::span<const int16_t> samples);

}  // namespace hgtools
