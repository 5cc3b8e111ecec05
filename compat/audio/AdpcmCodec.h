// MS-ADPCM: the standard coefficient pairs, the per-nibble predictor step and the block decoder; the fixture encoder shares the step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace compat::audio::adpcm {

inline constexpr int kCoefficientCount = 7;
inline constexpr std::array<std::array<int, 2>, kCoefficientCount> kCoefficients{{
    {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};
inline constexpr std::array<int, 16> kAdaptation{230, 230, 230, 230, 307, 409, 512, 614,
                                                 768, 614, 512, 409, 307, 230, 230, 230};

// Bytes of a block's header per channel: predictor, delta, two start samples.
inline constexpr int kHeaderBytesPerChannel = 7;

// Samples (frames) a block of blockAlign bytes holds; 0 when the block cannot
// even hold its headers.
int SamplesPerBlock(int blockAlign, int channels);

// One channel's predictor as it runs through a block.
struct ChannelState {
  int coef1 = 256;
  int coef2 = 0;
  int delta = 16;
  int sample1 = 0;
  int sample2 = 0;

  int Predict() const { return (sample1 * coef1 + sample2 * coef2) >> 8; }
  // Applies a 4-bit code (0-15, two's complement) and returns the new sample.
  int16_t Apply(int nibble);
};

// Decodes one block (bytes may be fewer than the block align for a cut-off
// last block) into interleaved samples; returns the frames written, at most
// maxFrames. A block naming a predictor outside the standard seven decodes
// as silence.
size_t DecodeBlock(const uint8_t* bytes, size_t size, int channels, int16_t* out, size_t maxFrames);

}  // namespace compat::audio::adpcm
