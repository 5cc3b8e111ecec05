// MS-ADPCM encoding by trying every standard predictor and a few start steps per block.
#include "tools/writers/AdpcmEncoder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "compat/audio/AdpcmCodec.h"

namespace hgtools {
namespace {

namespace adpcm = compat::audio::adpcm;

// ChooseChannel tries each of these start steps with every predictor. Neighbours differ by a
// factor of about three; within a block the step then adapts from sample to sample.
constexpr int kStartDeltas[] = {16, 48, 128, 384, 1024, 3072};

// Chooses the code for one sample and advances the predictor as the decoder will.
int EncodeSample(adpcm::ChannelState& state, int sample) {
  // The error is measured in steps, rounded and clamped to a signed 4-bit code. With delta 16, an
  // error of 40 is 2.5 steps and gives code 3; an error of -40 gives -3, stored as nibble 13.
  const int error = sample - state.Predict();
  const double steps = static_cast<double>(error) / state.delta;
  const int code = std::clamp(static_cast<int>(std::lround(steps)), -8, 7);
  const int nibble = code & 0x0F;
  state.Apply(nibble);
  return nibble;
}

struct ChannelChoice {
  int predictor = 0;
  int delta = 16;
};

// The predictor and start step that give the least squared error over the block.
ChannelChoice ChooseChannel(const int16_t* block, int frames, int channels, int channel) {
  ChannelChoice best;
  double bestError = std::numeric_limits<double>::max();
  for (int predictor = 0; predictor < adpcm::kCoefficientCount; ++predictor) {
    for (const int delta : kStartDeltas) {
      // Each trial starts from the block's own first two frames, as EncodeAdpcm does for the real
      // pass, so the error found here is the one the written block will have.
      adpcm::ChannelState state;
      state.coef1 = adpcm::kCoefficients[static_cast<size_t>(predictor)][0];
      state.coef2 = adpcm::kCoefficients[static_cast<size_t>(predictor)][1];
      state.delta = delta;
      state.sample2 = block[channel];
      state.sample1 = block[channels + channel];
      double error = 0;
      for (int i = 2; i < frames; ++i) {
        const int sample = block[i * channels + channel];
        EncodeSample(state, sample);
        // EncodeSample has just moved sample1 on to the decoded value, so this is the error a
        // listener would get.
        const double diff = sample - state.sample1;
        error += diff * diff;
      }
      // On a tie the earlier predictor and step stay.
      if (error < bestError) {
        bestError = error;
        best = ChannelChoice{predictor, delta};
      }
    }
  }
  return best;
}

void PutI16(uint8_t* p, int value) {
  p[0] = static_cast<uint8_t>(value & 0xFF);
  p[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

AdpcmEncoded EncodeAdpcm(std::span<const int16_t> samples, int channels, int blockAlign) {
  AdpcmEncoded out;
  const int perBlock = adpcm::SamplesPerBlock(blockAlign, channels);
  // Two frames per channel go into the header, so a block needs room for a third. Otherwise the
  // result stays empty, with blockAlign 0.
  if (channels < 1 || channels > 2 || perBlock < 3) {
    return out;
  }
  out.blockAlign = static_cast<uint16_t>(blockAlign);
  out.samplesPerBlock = static_cast<uint16_t>(perBlock);
  out.frames = static_cast<uint32_t>(samples.size() / static_cast<size_t>(channels));
  // Rounds up: 1001 frames at 500 a block make 3 blocks.
  const size_t blocks = (out.frames + static_cast<size_t>(perBlock) - 1) / static_cast<size_t>(perBlock);
  out.bytes.assign(blocks * static_cast<size_t>(blockAlign), 0);

  std::vector<int16_t> block(static_cast<size_t>(perBlock) * static_cast<size_t>(channels));
  for (size_t b = 0; b < blocks; ++b) {
    // Clearing the buffer keeps the previous block's samples out of a short last block.
    std::fill(block.begin(), block.end(), int16_t{0});
    const size_t first = b * static_cast<size_t>(perBlock) * static_cast<size_t>(channels);
    const size_t count = std::min(block.size(), samples.size() - first);
    std::copy_n(samples.begin() + static_cast<ptrdiff_t>(first), count, block.begin());

    uint8_t* bytes = out.bytes.data() + b * static_cast<size_t>(blockAlign);
    adpcm::ChannelState state[2];
    for (int c = 0; c < channels; ++c) {
      const ChannelChoice choice = ChooseChannel(block.data(), perBlock, channels, c);
      state[c].coef1 = adpcm::kCoefficients[static_cast<size_t>(choice.predictor)][0];
      state[c].coef2 = adpcm::kCoefficients[static_cast<size_t>(choice.predictor)][1];
      state[c].delta = choice.delta;
      state[c].sample2 = block[static_cast<size_t>(c)];
      state[c].sample1 = block[static_cast<size_t>(channels + c)];
      // The header groups fields by kind, not by channel. For two channels the predictors are at
      // bytes 0-1, the steps at 2-5, sample1 at 6-9 and sample2 at 10-13.
      bytes[c] = static_cast<uint8_t>(choice.predictor);
      PutI16(bytes + channels + 2 * c, choice.delta);
      PutI16(bytes + 3 * channels + 2 * c, state[c].sample1);
      PutI16(bytes + 5 * channels + 2 * c, state[c].sample2);
    }
    const size_t header = static_cast<size_t>(adpcm::kHeaderBytesPerChannel * channels);
    size_t nibbleIndex = 0;
    // The first two frames are already in the header. The samples are interleaved, so the index
    // modulo the channel count picks the state to advance.
    for (size_t i = 2 * static_cast<size_t>(channels); i < block.size(); ++i, ++nibbleIndex) {
      const int c = static_cast<int>(i % static_cast<size_t>(channels));
      const int nibble = EncodeSample(state[c], block[i]);
      uint8_t& byte = bytes[header + nibbleIndex / 2];
      // The high nibble comes first; in stereo it holds channel 0 and the low one channel 1.
      byte = static_cast<uint8_t>(nibbleIndex % 2 == 0 ? (nibble << 4) : (byte | nibble));
    }
  }
  return out;
}

}  // namespace hgtools
