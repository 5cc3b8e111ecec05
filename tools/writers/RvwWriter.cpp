// Writing "rvw" containers for tests and the sample data.
#include "tools/writers/RvwWriter.h"

#include <algorithm>
#include <cstdio>

#include "compat/audio/AdpcmCodec.h"

namespace hgtools {
namespace {

// Builds a wave container in memory. Each Add call appends a finished chunk to the body at once,
// so chunks appear in call order, and the ordinary ones all pass through AddChunk, which adds this
// bias to the size field. Bytes copies the body and puts the RIFF header behind it as a trailer,
// so it can be called repeatedly and more chunks can follow.
constexpr uint32_t kSizeBias = 1024;

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
  // Low byte first, whatever the host's byte order: 0x0401 is written as 01 04.
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
  for (size_t i = 0; i < 4; ++i) {
    // A tag takes exactly four bytes: shorter ones are padded with spaces and longer ones cut,
    // which keeps the size field in place.
    out.push_back(i < tag.size() ? static_cast<uint8_t>(tag[i]) : ' ');
  }
}

}  // namespace

RvwFormat RvwFormat::Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  RvwFormat format;
  format.formatTag = 1;
  format.channels = channels;
  format.samplesPerSec = rate;
  // Bytes per sample frame: 2 channels of 16 bits give 4, which at 44100 Hz makes 176400 bytes per
  // second.
  format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  format.avgBytesPerSec = rate * format.blockAlign;
  format.bitsPerSample = bits;
  return format;
}

RvwFormat RvwFormat::Adpcm(uint16_t channels, uint32_t rate, uint16_t blockAlign) {
  namespace adpcm = compat::audio::adpcm;
  RvwFormat format;
  format.formatTag = 2;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.blockAlign = blockAlign;
  format.bitsPerSample = 4;
  const int perBlock = adpcm::SamplesPerBlock(blockAlign, channels);
  // The product is taken in 64 bits so that it cannot overflow before the division. At 22050 Hz,
  // 256-byte mono blocks of 500 samples give 11289, rounded down. A block size that yields no
  // samples gives 0 and avoids dividing by zero.
  format.avgBytesPerSec = perBlock > 0 ? static_cast<uint32_t>(uint64_t{rate} * blockAlign / static_cast<uint32_t>(perBlock)) : 0;
  format.hasExtra = true;
  // The extra bytes follow a fixed order: samples per block, number of coefficient pairs, then the
  // pairs. Negative coefficients keep their two's complement bits through the cast.
  PutU16(format.extra, static_cast<uint32_t>(perBlock));
  PutU16(format.extra, adpcm::kCoefficientCount);
  for (const auto& pair : adpcm::kCoefficients) {
    PutU16(format.extra, static_cast<uint16_t>(pair[0]));
    PutU16(format.extra, static_cast<uint16_t>(pair[1]));
  }
  return format;
}

// Writes the size field exactly as given, even when it disagrees with the data, so a test can make
// a damaged chunk. The body is inserted without a pad byte.
RvwWriter& RvwWriter::AddChunkWithSizeField(std::string_view id, std::vector<uint8_t> data, uint32_t sizeField) {
  PutTag(body_, id);
  PutU32(body_, sizeField);
  body_.insert(body_.end(), data.begin(), data.end());
  return *this;
}

RvwWriter& RvwWriter::AddChunk(std::string_view id, std::vector<uint8_t> data) {
  // The size is taken before the data is moved away: 100 bytes are written as 1124.
  const auto size = static_cast<uint32_t>(data.size()) + kSizeBias;
  return AddChunkWithSizeField(id, std::move(data), size);
}

RvwWriter& RvwWriter::AddFormat(const RvwFormat& format) {
  std::vector<uint8_t> fmt;
  PutU16(fmt, format.formatTag);
  PutU16(fmt, format.channels);
  PutU32(fmt, format.samplesPerSec);
  PutU32(fmt, format.avgBytesPerSec);
  PutU16(fmt, format.blockAlign);
  PutU16(fmt, format.bitsPerSample);
  if (format.hasExtra) {
    PutU16(fmt, static_cast<uint32_t>(format.extra.size()));
    fmt.insert(fmt.end(), format.extra.begin(), format.extra.end());
  }
  return AddChunk("fmt ", std::move(fmt));
}

RvwWriter& RvwWriter::AddData(std::vector<uint8_t> samples) { return AddChunk("data", std::move(samples)); }

RvwWriter& RvwWriter::AddLoops(std::span<const std::pair<uint32_t, uint32_t>> loops) {
  std::vector<uint8_t> smpl;
  // These seven fields and the two after them make a 36-byte head, and each loop adds 24 bytes, so
  // one loop gives a 60-byte chunk.
  for (int i = 0; i < 7; ++i) {
    PutU32(smpl, 0);  // maker, product, sample period, unity note, pitch fraction, SMPTE format and offset
  }
  PutU32(smpl, static_cast<uint32_t>(loops.size()));
  PutU32(smpl, 0);  // sampler data
  uint32_t id = 0;
  for (const auto& [start, end] : loops) {
    PutU32(smpl, id++);
    PutU32(smpl, 0);  // forward loop
    PutU32(smpl, start);
    PutU32(smpl, end);
    PutU32(smpl, 0);  // fraction
    PutU32(smpl, 0);  // play forever
  }
  return AddChunk("smpl", std::move(smpl));
}

RvwWriter& RvwWriter::AddLoop(uint32_t start, uint32_t end) {
  const std::pair<uint32_t, uint32_t> loop{start, end};
  return AddLoops(std::span(&loop, 1));
}

RvwWriter& RvwWriter::SetTrailerTags(std::string_view riff, std::string_view wave) {
  riffTag_ = riff;
  waveTag_ = wave;
  return *this;
}

std::vector<uint8_t> RvwWriter::Bytes() const {
  std::vector<uint8_t> out = body_;
  PutTag(out, riffTag_);
  // This size carries no 1024 bias: a body of 124 bytes gives 128. The trailer itself adds 12
  // bytes.
  PutU32(out, static_cast<uint32_t>(body_.size() + 4));  // what a RIFF header would say: "WAVE" and the chunks
  PutTag(out, waveTag_);
  return out;
}

bool RvwWriter::WriteFile(const std::string& path) const {
  const std::vector<uint8_t> bytes = Bytes();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write, and a failed close also counts as failure because
  // buffered bytes may only reach the disk then.
  return std::fclose(file) == 0 && written;
}

std::vector<uint8_t> PcmBytes(std::span<const int16_t> samples) {
  std::vector<uint8_t> out;
  out.reserve(samples.size() * 2);
  for (const int16_t sample : samples) {
    // The cast keeps the sign bits, so -2 becomes FE FF.
    PutU16(out, static_cast<uint16_t>(sample));
  }
  return out;
}

}  // namespace hgtools
