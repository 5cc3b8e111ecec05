// Fuzzes the "rvw" sound container as an effect and as music, and decodes the ADPCM it finds.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "compat/audio/AdpcmCodec.h"
#include "platform/sound/RvwParser.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/AdpcmEncoder.h"
#include "tools/writers/RvwWriter.h"

namespace {

// Each input is parsed twice, once per walk, and a walk that refuses it does not stop the other.
// When a parse succeeds, the sound data it reports is checked against the file's bounds, read
// through, and, if the format is ADPCM with one or two channels, decoded block by block.
fuzzseeds::Seeds MakeSeeds() {
  using hgtools::RvwFormat;
  using hgtools::RvwWriter;
  std::vector<int16_t> tone(600);
  // A sawtooth between -2000 and 1999: sample 41 is 1977 and sample 42 drops back to -1926.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>((i * 97) % 4000 - 2000);
  const hgtools::AdpcmEncoded adpcm = hgtools::EncodeAdpcm(tone, 1, 64);
  return {
      {"pcm", RvwWriter().AddFormat(RvwFormat::Pcm(2, 22050, 16)).AddData(hgtools::PcmBytes(tone)).Bytes()},
      {"adpcm", RvwWriter().AddFormat(RvwFormat::Adpcm(1, 22050, 64)).AddData(adpcm.bytes).Bytes()},
      {"loop", RvwWriter().AddChunk("LIST", {1, 2, 3}).AddFormat(RvwFormat::Pcm(1, 8000, 8)).AddLoop(10, 200).AddData(std::vector<uint8_t>(300, 128)).Bytes()},
      {"trailer", RvwWriter().Bytes()},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const RvwMemorySource source(data, size);
  uint32_t sum = 0;
  for (const RvwWalk& walk : {kEffectWalk, kMusicWalk}) {
    RvwInfo info;
    if (!ParseRvw(source, walk, "fuzz", &info)) {
      continue;
    }
    // The offset is tested first so that size - dataOffset cannot wrap; adding offset and length
    // instead could overflow and hide a bad range.
    if (info.dataOffset > size || info.dataLength > size - info.dataOffset) {
      __builtin_trap();  // the data must lie inside the file
    }
    const uint8_t* sound = data + info.dataOffset;
    sum += fuzzseeds::Touch(sound, info.dataLength);
    const auto& format = info.format;
    // A zero blockAlign would keep the loop below from advancing.
    if (format.formatTag == 2 && format.blockAlign > 0 && format.channels >= 1 && format.channels <= 2) {
      // A byte holds two 4-bit codes, so a block of 64 bytes gets 132 slots.
      std::vector<int16_t> out(static_cast<size_t>(format.blockAlign) * 2 + 4);
      for (uint32_t offset = 0; offset < info.dataLength; offset += format.blockAlign) {
        // The last block may be short: 100 bytes with a blockAlign of 64 decode as 64 and then 36.
        const size_t bytes = std::min<size_t>(format.blockAlign, info.dataLength - offset);
        sum += static_cast<uint32_t>(compat::audio::adpcm::DecodeBlock(sound + offset, bytes, format.channels, out.data(),
                                                                       out.size() / format.channels));
      }
    }
  }
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
