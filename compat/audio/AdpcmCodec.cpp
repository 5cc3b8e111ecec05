// MS-ADPCM block decoding.
#include "compat/audio/AdpcmCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace compat::audio::adpcm {
namespace {

int16_t ReadI16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

int SamplesPerBlock(int blockAlign, int channels) {
  if (channels <= 0 || blockAlign < kHeaderBytesPerChannel * channels) {
    return 0;
  }
  return (blockAlign - kHeaderBytesPerChannel * channels) * 2 / channels + 2;
}

int16_t ChannelState::Apply(int nibble) {
  const int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
  const int sample = std::clamp(Predict() + signedNibble * delta, -32768, 32767);
  sample2 = sample1;
  sample1 = sample;
  // Long runs of extreme codes would grow the step without bound; stop it
  // where the next multiplication still fits.
  delta = std::clamp((kAdaptation[static_cast<size_t>(nibble)] * delta) >> 8, 16,
                     std::numeric_limits<int>::max() / 1024);
  return static_cast<int16_t>(sample);
}

size_t DecodeBlock(const uint8_t* bytes, size_t size, int channels, int16_t* out, size_t maxFrames) {
  if (channels < 1 || channels > 2 || size < static_cast<size_t>(kHeaderBytesPerChannel * channels)) {
    return 0;
  }
  ChannelState state[2];
  bool valid = true;
  for (int c = 0; c < channels; ++c) {
    const int predictor = bytes[c];
    if (predictor >= kCoefficientCount) {
      valid = false;
      break;
    }
    state[c].coef1 = kCoefficients[static_cast<size_t>(predictor)][0];
    state[c].coef2 = kCoefficients[static_cast<size_t>(predictor)][1];
    state[c].delta = ReadI16(bytes + channels + 2 * c);
    state[c].sample1 = ReadI16(bytes + 3 * channels + 2 * c);
    state[c].sample2 = ReadI16(bytes + 5 * channels + 2 * c);
  }
  const size_t header = static_cast<size_t>(kHeaderBytesPerChannel * channels);
  const size_t frames = std::min(maxFrames, 2 + (size - header) * 2 / static_cast<size_t>(channels));
  if (!valid) {
    std::memset(out, 0, frames * static_cast<size_t>(channels) * sizeof(int16_t));
    return frames;
  }

  // The block opens with the two start samples, older first.
  size_t written = 0;
  for (int pass = 0; pass < 2 && written < frames; ++pass, ++written) {
    for (int c = 0; c < channels; ++c) {
      out[written * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<int16_t>(pass == 0 ? state[c].sample2 : state[c].sample1);
    }
  }
  // Then one nibble per sample, high nibble first; stereo alternates channels.
  size_t nibbleIndex = 0;
  const size_t totalSamples = frames * static_cast<size_t>(channels);
  for (size_t sampleIndex = 2 * static_cast<size_t>(channels); sampleIndex < totalSamples; ++sampleIndex) {
    const uint8_t byte = bytes[header + nibbleIndex / 2];
    const int nibble = (nibbleIndex % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
    ++nibbleIndex;
    const int c = static_cast<int>(sampleIndex % static_cast<size_t>(channels));
    out[sampleIndex] = state[c].Apply(nibble);
  }
  return frames;
}

}  // namespace compat::audio::adpcm
