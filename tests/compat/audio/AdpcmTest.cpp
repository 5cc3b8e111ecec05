// MS-ADPCM: the encoder's blocks decode close to the input, and damaged blocks decode safely.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "compat/audio/AdpcmCodec.h"
#include "tools/writers/AdpcmEncoder.h"

namespace {

namespace adpcm = compat::audio::adpcm;

// Round-trips synthetic tones through the ADPCM encoder and the engine's decoder, then feeds the
// decoder blocks that are cut short, name an unknown predictor or push the step up. Tone builds
// interleaved input, and DecodeAll turns the encoder's bytes back into samples one block at a
// time. The expected counts rest on a 7-byte header per channel that holds two samples, so a mono
// block of n bytes gives 2 + (n - 7) * 2 frames.
std::vector<int16_t> Tone(size_t frames, int channels) {
  std::vector<int16_t> out(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const double phase = static_cast<double>(i) * (c == 0 ? 0.031 : 0.047);
      out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<int16_t>(12000 * std::sin(phase) + 3000 * std::sin(phase * 7.3));
    }
  }
  return out;
}

std::vector<int16_t> DecodeAll(const hgtools::AdpcmEncoded& encoded, int channels) {
  std::vector<int16_t> out;
  std::vector<int16_t> block(static_cast<size_t>(encoded.samplesPerBlock) * static_cast<size_t>(channels));
  for (size_t offset = 0; offset < encoded.bytes.size(); offset += encoded.blockAlign) {
    const size_t frames =
        adpcm::DecodeBlock(encoded.bytes.data() + offset, encoded.blockAlign, channels, block.data(), encoded.samplesPerBlock);
    // Only the frames the decoder reports are copied, because the reused buffer may still hold
    // samples of the block before.
    out.insert(out.end(), block.begin(), block.begin() + static_cast<ptrdiff_t>(frames) * channels);
  }
  return out;
}

struct RoundTripCase {
  int channels;
  int blockAlign;
  int expectedSamplesPerBlock;
};

class AdpcmRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(AdpcmRoundTrip, DecodesCloseToTheInput) {
  const RoundTripCase c = GetParam();
  const std::vector<int16_t> input = Tone(5000, c.channels);
  const hgtools::AdpcmEncoded encoded = hgtools::EncodeAdpcm(input, c.channels, c.blockAlign);
  ASSERT_EQ(encoded.samplesPerBlock, c.expectedSamplesPerBlock);
  ASSERT_EQ(encoded.bytes.size() % static_cast<size_t>(c.blockAlign), 0u);
  const std::vector<int16_t> output = DecodeAll(encoded, c.channels);
  // Whole blocks can give more than went in: 5000 frames at 4084 per block come back as 8168.
  ASSERT_GE(output.size(), input.size());

  double signal = 0;
  double noise = 0;
  for (size_t i = 0; i < input.size(); ++i) {
    signal += static_cast<double>(input[i]) * input[i];
    noise += std::pow(static_cast<double>(input[i]) - output[i], 2);
  }
  // 20 dB means the noise power is under a hundredth of the signal's; the floor of 1 avoids
  // dividing by zero.
  EXPECT_GT(10 * std::log10(signal / std::max(noise, 1.0)), 20.0);
  // The block's first two samples are stored exactly.
  for (int c2 = 0; c2 < 2 * c.channels; ++c2) {
    EXPECT_EQ(output[static_cast<size_t>(c2)], input[static_cast<size_t>(c2)]);
  }
}

// The smallest stereo case works out as 36 - 14 = 22 code bytes, 11 per channel, so 22 + 2 = 24
// samples.
INSTANTIATE_TEST_SUITE_P(Layouts, AdpcmRoundTrip,
                         testing::Values(RoundTripCase{1, 256, 500}, RoundTripCase{2, 512, 500},
                                         RoundTripCase{1, 2048, 4084}, RoundTripCase{2, 36, 24}));

TEST(AdpcmBlock, SamplesPerBlockNeedsTheHeaders) {
  EXPECT_EQ(adpcm::SamplesPerBlock(6, 1), 0);
  EXPECT_EQ(adpcm::SamplesPerBlock(7, 1), 2);
  // Stereo headers take 14 bytes, so 13 hold no sample at all.
  EXPECT_EQ(adpcm::SamplesPerBlock(13, 2), 0);
  EXPECT_EQ(adpcm::SamplesPerBlock(1024, 2), 1012);
  EXPECT_EQ(adpcm::SamplesPerBlock(100, 0), 0);
}

TEST(AdpcmBlock, UnknownPredictorDecodesAsSilence) {
  std::vector<uint8_t> block(32, 0x77);
  block[0] = 7;
  // The 1234 fill proves that the decoder writes the zeros itself.
  std::vector<int16_t> out(64, 1234);
  const size_t frames = adpcm::DecodeBlock(block.data(), block.size(), 1, out.data(), 64);
  EXPECT_EQ(frames, 2u + (32u - 7u) * 2u);
  for (size_t i = 0; i < frames; ++i) {
    EXPECT_EQ(out[i], 0);
  }
}

TEST(AdpcmBlock, CutOffBlockDecodesWhatItHolds) {
  const std::vector<int16_t> input = Tone(500, 1);
  const hgtools::AdpcmEncoded encoded = hgtools::EncodeAdpcm(input, 1, 256);
  std::vector<int16_t> out(500);
  // Ten bytes are the header and three code bytes: 2 + 6 = 8 frames. Six bytes miss the header,
  // and the last call is limited by room for 100 frames.
  EXPECT_EQ(adpcm::DecodeBlock(encoded.bytes.data(), 10, 1, out.data(), 500), 8u);
  EXPECT_EQ(adpcm::DecodeBlock(encoded.bytes.data(), 6, 1, out.data(), 500), 0u);
  EXPECT_EQ(adpcm::DecodeBlock(encoded.bytes.data(), 256, 1, out.data(), 100), 100u);
}

TEST(AdpcmBlock, ExtremeCodesKeepTheStepBounded) {
  // Every code the largest step up: without a bound the step would overflow.
  std::vector<uint8_t> block(4096, 0x88);
  block[0] = 1;
  // The step starts at 0x7FFF, the top of the signed 16-bit range.
  block[1] = 0xFF;
  block[2] = 0x7F;
  std::vector<int16_t> out(8192);
  const size_t frames = adpcm::DecodeBlock(block.data(), block.size(), 1, out.data(), out.size());
  EXPECT_EQ(frames, 2u + (4096u - 7u) * 2u);
}

}  // namespace
