// The "rvw" container: trailer, biased chunk sizes, the format and loop chunks, and every refusal.
#include "platform/sound/RvwParser.h"

#include <gtest/gtest.h>

#include "tools/writers/LogCapture.h"
#include "tools/writers/RvwWriter.h"

namespace {

using hgtools::RvwFormat;
using hgtools::RvwWriter;

// Runs ParseRvw over bytes held in memory. The default walk reads on past the data, so tests that
// place loops after it need no argument; the effect walk has to be asked for.
bool Parse(const std::vector<uint8_t>& bytes, RvwInfo* info, const RvwWalk& walk = kMusicWalk) {
  const RvwMemorySource source(bytes.data(), bytes.size());
  return ParseRvw(source, walk, "test.rvw", info);
}

TEST(RvwParser, ReadsFormatDataAndLoop) {
  RvwWriter writer;
  writer.AddFormat(RvwFormat::Pcm(2, 44100, 16)).AddData(std::vector<uint8_t>(400, 7)).AddLoop(10, 90);
  RvwInfo info;
  ASSERT_TRUE(Parse(writer.Bytes(), &info));
  EXPECT_EQ(info.format.formatTag, 1);
  EXPECT_EQ(info.format.channels, 2);
  EXPECT_EQ(info.format.samplesPerSec, 44100u);
  EXPECT_EQ(info.format.blockAlign, 4);
  EXPECT_EQ(info.format.bitsPerSample, 16);
  EXPECT_EQ(info.formatChunkSize, 16u);
  // Chunks start at byte 0 with nothing before them: 8 bytes of format chunk header, 16 of format
  // and 8 of data chunk header put the samples at byte 32.
  EXPECT_EQ(info.dataOffset, 8u + 16u + 8u);
  EXPECT_EQ(info.dataLength, 400u);  // the size field less 1024
  EXPECT_EQ(info.loopStart, 10u);
  // The loop's end is exclusive, so AddLoop(10, 90) reads back as a length of 90 - 10 = 80.
  EXPECT_EQ(info.loopLength, 80u);
}

TEST(RvwParser, SizeFieldOf1030HoldsSixBytes) {
  RvwWriter writer;
  // An unknown chunk ahead of the format has to be stepped over by its size field less 1024.
  // Stepping by the raw 1030 would run past the end of this small file.
  writer.AddChunkWithSizeField("junk", {1, 2, 3, 4, 5, 6}, 1030).AddFormat(RvwFormat::Pcm(1, 8000, 8)).AddData({9, 9});
  RvwInfo info;
  ASSERT_TRUE(Parse(writer.Bytes(), &info));
  EXPECT_EQ(info.dataOffset, 14u + 24u + 8u);  // the format chunk starts 14 bytes after the first
  EXPECT_EQ(info.dataLength, 2u);
}

TEST(RvwParser, AdpcmFormatAndTheLastLoopWins) {
  RvwWriter writer;
  const std::pair<uint32_t, uint32_t> loops[] = {{1, 2}, {300, 700}};
  writer.AddFormat(RvwFormat::Adpcm(2, 22050, 512)).AddLoops(loops).AddData(std::vector<uint8_t>(1024));
  RvwInfo info;
  ASSERT_TRUE(Parse(writer.Bytes(), &info));
  EXPECT_EQ(info.format.formatTag, 2);
  // A stereo block of 512 bytes spends 7 header bytes per channel. The other 498 bytes hold two
  // 4-bit codes each, 498 per channel, and the header carries 2 more samples: 500.
  EXPECT_EQ(info.format.samplesPerBlock, 500);
  EXPECT_EQ(info.format.coefficientCount, 7);
  EXPECT_EQ(info.loopStart, 300u);
  EXPECT_EQ(info.loopLength, 400u);
}

TEST(RvwParser, EffectWalkStopsAtTheDataAndSkipsLoops) {
  RvwWriter writer;
  // The loop and the undersized chunk both follow the data, so the result shows whether a walk
  // read beyond it.
  writer.AddFormat(RvwFormat::Pcm(1, 8000, 16)).AddData({1, 2}).AddLoop(5, 6).AddChunkWithSizeField("bad ", {}, 3);
  RvwInfo info;
  ASSERT_TRUE(Parse(writer.Bytes(), &info, kEffectWalk));
  EXPECT_EQ(info.loopLength, 0u);
  // Created after the effect walk, so the count covers the music walk alone.
  hgtools::LogCapture log;
  EXPECT_FALSE(Parse(writer.Bytes(), &info, kMusicWalk));  // music reads on and meets the bad chunk
  EXPECT_EQ(log.Count(), 1u);
}

TEST(RvwParser, RefusesDamagedFiles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // This format parses in the tests above at the same depth, so the cases built on it fail through
  // the damage they add.
  const RvwFormat pcm = RvwFormat::Pcm(1, 8000, 16);
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"trailer tags", RvwWriter().AddFormat(pcm).AddData({1, 2}).SetTrailerTags("RIFX", "WAVE").Bytes()});
  cases.push_back({"wave tag", RvwWriter().AddFormat(pcm).AddData({1, 2}).SetTrailerTags("RIFF", "AVI ").Bytes()});
  // 1000 - 1024 is negative; taken as an unsigned length it would wrap to a huge one.
  cases.push_back({"size below 1024", RvwWriter().AddChunkWithSizeField("fmt ", {}, 1000).Bytes()});
  // The size field claims 50 bytes where the chunk holds 2.
  cases.push_back({"data past the end", RvwWriter().AddFormat(pcm).AddChunkWithSizeField("data", {1, 2}, 1024 + 50).Bytes()});
  cases.push_back({"no data", RvwWriter().AddFormat(pcm).Bytes()});
  cases.push_back({"no format", RvwWriter().AddData({1, 2}).Bytes()});
  RvwFormat xma = pcm;
  xma.formatTag = 0x166;
  cases.push_back({"tag 0x166", RvwWriter().AddFormat(xma).AddData({1, 2}).Bytes()});
  RvwFormat bigExtra = pcm;
  bigExtra.hasExtra = true;
  bigExtra.extra = {1, 2};
  std::vector<uint8_t> withBigExtra = RvwWriter().AddFormat(bigExtra).AddData({1, 2}).Bytes();
  // Byte 24 is the low byte of the extra size, after 8 bytes of chunk header and 16 of format.
  // Only 2 extra bytes follow it.
  withBigExtra[8 + 16] = 200;  // the extra-size field claims 200 bytes
  cases.push_back({"extra past the format", withBigExtra});
  cases.push_back({"short format", RvwWriter().AddChunk("fmt ", {1, 0, 1, 0}).AddData({1, 2}).Bytes()});
  RvwFormat adpcm = RvwFormat::Adpcm(1, 8000, 256);
  // Two bytes leave room for the samples per block but not for the coefficient count after it.
  adpcm.extra.resize(2);
  cases.push_back({"adpcm without block fields", RvwWriter().AddFormat(adpcm).AddData({1, 2}).Bytes()});
  adpcm = RvwFormat::Adpcm(1, 8000, 256);
  // Byte 2 is the low byte of the count. 50 pairs of 4 bytes need 200 bytes, and the table has 28.
  adpcm.extra[2] = 50;  // 50 coefficient pairs in a table of 7
  cases.push_back({"adpcm coefficients past the format", RvwWriter().AddFormat(adpcm).AddData({1, 2}).Bytes()});
  cases.push_back({"short loop chunk", RvwWriter().AddFormat(pcm).AddData({1, 2}).AddChunk("smpl", {0, 0}).Bytes()});
  std::vector<uint8_t> manyLoops = RvwWriter().AddFormat(pcm).AddData({1, 2}).AddLoop(1, 2).Bytes();
  // The format chunk takes 24 bytes, the data chunk 10 and the loop chunk's header 8, so its
  // content starts at byte 42 and the loop count lies 28 further, at byte 70.
  manyLoops[8 + 16 + 8 + 2 + 8 + 28] = 9;  // nine loop records in a chunk of one
  cases.push_back({"loops past the chunk", manyLoops});

  // A new capture for each case keeps the counts apart: a refusal logs exactly one line, neither
  // silent nor repeated.
  for (const Case& c : cases) {
    hgtools::LogCapture log;
    RvwInfo info;
    EXPECT_FALSE(Parse(c.bytes, &info)) << c.what;
    EXPECT_EQ(log.Count(), 1u) << c.what;
  }
}

TEST(RvwParser, ExtensionIsReplacedAfterTheLastDot) {
  EXPECT_EQ(ReplaceExtension("res\\se\\hit.wav", "rvw"), "res\\se\\hit.rvw");
  EXPECT_EQ(ReplaceExtension("a.b.wav", "rvw"), "a.b.rvw");
  EXPECT_EQ(ReplaceExtension("res/BGM/title", "rvw"), "res/BGM/title");
  // A dot in a folder name is no extension; cutting there would give "res/v1.rvw".
  EXPECT_EQ(ReplaceExtension("res/v1.2/title", "rvw"), "res/v1.2/title");
  EXPECT_EQ(ReplaceExtension("x.", "rvw"), "x.rvw");
}

}  // namespace
