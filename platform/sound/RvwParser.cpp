// Parsing the "rvw" container with every size checked against the bytes that hold it.
#include "platform/sound/RvwParser.h"

#include <algorithm>
#include <cstring>

#include "compat/Log.h"

namespace {

constexpr uint32_t kTrailerSize = 12;
// Taken off each chunk's stored size: a field of 1040 means 16 payload bytes.
constexpr uint32_t kSizeBias = 1024;
constexpr uint32_t kBaseFormatSize = 16;
constexpr uint32_t kSmplHeaderSize = 36;
constexpr uint32_t kSmplLoopSize = 24;

// Built byte by byte, low byte first, so p needs no alignment: the bytes 66 01 give 0x166.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return U16(p) | (static_cast<uint32_t>(U16(p + 2)) << 16); }

// The result is false on every call, so a caller can log and fail in one return statement. The
// name is printed by its length because a string_view need not end in a null.
bool Refuse(std::string_view name, const char* why) {
  compat::LogLine("sound: \"%.*s\" refused: %s", static_cast<int>(name.size()), name.data(), why);
  return false;
}

bool ReadFormat(const RvwSource& source, uint64_t offset, uint32_t length, std::string_view name, RvwInfo* info) {
  if (length < kBaseFormatSize) {
    return Refuse(name, "the format chunk is too short");
  }
  // Only the leading fields are used; the coefficient table is checked by its size alone.
  uint8_t fmt[24] = {};
  // At most 24 bytes are read; for a shorter chunk the rest of the buffer stays zero.
  if (!source.ReadAt(offset, fmt, std::min<uint32_t>(length, sizeof fmt))) {
    return Refuse(name, "the format chunk cannot be read");
  }
  compat::audio::WaveFormat& format = info->format;
  format = {};
  format.formatTag = U16(fmt);
  format.channels = U16(fmt + 2);
  format.samplesPerSec = U32(fmt + 4);
  format.avgBytesPerSec = U32(fmt + 8);
  format.blockAlign = U16(fmt + 12);
  format.bitsPerSample = U16(fmt + 14);
  if (format.formatTag == kRefusedFormatTag) {
    return Refuse(name, "format tag 0x166 is not played");
  }
  uint32_t extraSize = 0;
  if (length > kBaseFormatSize) {
    if (length < kBaseFormatSize + 2) {
      return Refuse(name, "the format chunk cuts its extra size");
    }
    extraSize = U16(fmt + 16);
    // The check above guarantees length is at least 18, so this subtraction cannot wrap. A 50-byte
    // chunk leaves room for 32 extra bytes.
    if (extraSize > length - kBaseFormatSize - 2) {
      return Refuse(name, "the format's extra bytes run past its chunk");
    }
  }
  if (format.formatTag == compat::audio::kFormatAdpcm) {
    // Four extra bytes put the chunk at 22 or more, so both fields read below really came from the
    // file.
    if (extraSize < 4) {
      return Refuse(name, "the ADPCM format lacks its block fields");
    }
    format.samplesPerBlock = U16(fmt + 18);
    format.coefficientCount = U16(fmt + 20);
    // With 32 extra bytes, 28 remain after the two fields, enough for 7 coefficient pairs of 4
    // bytes.
    if (uint32_t{format.coefficientCount} * 4 > extraSize - 4) {
      return Refuse(name, "the ADPCM coefficients run past the format");
    }
  }
  info->hasFormat = true;
  info->formatChunkSize = length;
  return true;
}

bool ReadLoops(const RvwSource& source, uint64_t offset, uint32_t length, std::string_view name, RvwInfo* info) {
  uint8_t header[kSmplHeaderSize];
  if (length < kSmplHeaderSize || !source.ReadAt(offset, header, kSmplHeaderSize)) {
    return Refuse(name, "the loop chunk is too short");
  }
  const uint32_t count = U32(header + 28);
  // Dividing the room instead of multiplying the count keeps a huge count from overflowing. A
  // 60-byte chunk has room for one record.
  if (count > (length - kSmplHeaderSize) / kSmplLoopSize) {
    return Refuse(name, "the loop records run past their chunk");
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t loop[kSmplLoopSize];
    if (!source.ReadAt(offset + kSmplHeaderSize + uint64_t{i} * kSmplLoopSize, loop, kSmplLoopSize)) {
      return Refuse(name, "the loop chunk cannot be read");
    }
    const uint32_t start = U32(loop + 8);
    const uint32_t end = U32(loop + 12);
    info->loopStart = start;
    info->loopLength = end - start;
  }
  return true;
}

}  // namespace

bool RvwMemorySource::ReadAt(uint64_t offset, void* out, uint32_t length) const {
  // The offset is tested first so that size_ - offset cannot wrap, and offset + length is never
  // formed. With 100 bytes, 20 at offset 90 are refused because only 10 remain.
  if (offset > size_ || length > size_ - offset) {
    return false;
  }
  std::memcpy(out, bytes_ + offset, length);
  return true;
}

bool ParseRvw(const RvwSource& source, const RvwWalk& walk, std::string_view name, RvwInfo* info) {
  *info = RvwInfo{};
  const uint64_t size = source.Size();
  uint8_t trailer[kTrailerSize];
  // The size test must come first: in a shorter source, size - kTrailerSize would wrap. The four
  // bytes between the two tags are not examined.
  if (size < kTrailerSize || !source.ReadAt(size - kTrailerSize, trailer, kTrailerSize) ||
      std::memcmp(trailer, "RIFF", 4) != 0 || std::memcmp(trailer + 8, "WAVE", 4) != 0) {
    return Refuse(name, "no RIFF trailer");
  }
  const uint64_t body = size - kTrailerSize;

  uint64_t offset = 0;
  // Fewer than 8 bytes left before the trailer cannot hold a header and end the walk without an
  // error.
  for (uint32_t chunk = 0; chunk < walk.maxChunks && offset + 8 <= body; ++chunk) {
    uint8_t header[8];
    if (!source.ReadAt(offset, header, 8)) {
      return Refuse(name, "a chunk header cannot be read");
    }
    const uint32_t sizeField = U32(header + 4);
    if (sizeField < kSizeBias) {
      return Refuse(name, "a chunk size field is below 1024");
    }
    const uint32_t length = sizeField - kSizeBias;
    const uint64_t start = offset + 8;
    // The loop condition keeps start within body, so the remaining room cannot wrap.
    if (length > body - start) {
      return Refuse(name, "a chunk runs past the end of the chunks");
    }
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (!ReadFormat(source, start, length, name, info)) {
        return false;
      }
    } else if (std::memcmp(header, "data", 4) == 0) {
      info->hasData = true;
      info->dataOffset = start;
      info->dataLength = length;
      // Stopping here means an effect's format chunk has to precede its data; otherwise the walk
      // ends in the refusal for a missing format.
      if (walk.stopAtData) {
        break;
      }
    } else if (std::memcmp(header, "smpl", 4) == 0 && !walk.stopAtData) {
      if (!ReadLoops(source, start, length, name, info)) {
        return false;
      }
    }
    // Chunks follow each other without padding, even after an odd length: 5 bytes starting at 8
    // put the next header at 13.
    offset = start + length;
  }
  if (!info->hasFormat) {
    return Refuse(name, "no format chunk");
  }
  if (!info->hasData) {
    return Refuse(name, "no data chunk");
  }
  return true;
}

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
  const size_t dot = path.rfind('.');
  const size_t separator = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder, so "bgm.v1/title" comes back unchanged.
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
    return std::string(path);
  }
  // The dot itself is kept, so the extension is passed without one.
  std::string out(path.substr(0, dot + 1));
  out += extension;
  return out;
}
