// MS-ADPCM encoder for sound fixtures: 16-bit samples in, whole blocks out, decodable by the engine's own decoder.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace hgtools {

struct AdpcmEncoded {
  std::vector<uint8_t> bytes;    // whole blocks; the last is padded with silence
  uint16_t blockAlign = 0;
  uint16_t samplesPerBlock = 0;
  uint32_t frames = 0;           // frames encoded, padding excluded
};

// Encodes interleaved samples of one or two channels into blocks of
// blockAlign bytes (at least 7 x channels + 1). Each block and channel picks
// the standard predictor and start step that track the samples closest.
AdpcmEncoded EncodeAdpcm(std::span<const int16_t> samples, int channels, int blockAlign);

}  // namespace hgtools
