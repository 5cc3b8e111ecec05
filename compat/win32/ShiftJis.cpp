// Text conversions through iconv, with one cached converter per direction and thread.
#include "compat/win32/ShiftJis.h"

#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>

#include "compat/Log.h"

namespace compat::win32 {
namespace {

// Converts text between three encodings by running every public function through Convert, which
// takes a source, a target and raw bytes. Convert borrows an iconv descriptor from the calling
// thread's Converters table, feeds it the input piece by piece and puts a question mark where a
// character fails, with UnitLength deciding how much input to skip. UTF-16 results come back as
// bytes and ToWide joins them into char16_t units. UTF-16 input is handed over straight from
// memory, so the machine's byte order must match the UTF-16LE name given to iconv.
static_assert(std::endian::native == std::endian::little, "wide text is read as UTF-16LE");

// The values index both kIconvNames and the handle table, so the names must stay in this order and
// kEncodingCount must stay last.
enum Encoding { kSjis, kUtf16, kUtf8, kEncodingCount };

constexpr const char* kIconvNames[kEncodingCount] = {"CP932", "UTF-16LE", "UTF-8"};

// iconv descriptors are not safe to share between threads, so each thread
// opens its own on first use.
class Converters {
 public:
  ~Converters() {
    for (auto& row : handles_) {
      for (iconv_t handle : row) {
        // Only pairs that were really opened hold a descriptor to close; this runs when the owning
        // thread ends.
        if (handle != kNone) {
          iconv_close(handle);
        }
      }
    }
  }

  iconv_t Get(Encoding from, Encoding to) {
    iconv_t& handle = handles_[from][to];
    if (handle == kNone) {
      // iconv_open takes the target first and the source second. A failed open leaves kNone in the
      // slot, so the next call for this pair tries again and logs again.
      handle = iconv_open(kIconvNames[to], kIconvNames[from]);
      if (handle == kNone) {
        LogLine("no text converter from %s to %s", kIconvNames[from], kIconvNames[to]);
      }
    }
    return handle;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  // Each slot must start as kNone: a zeroed one would pass for an open descriptor in Get and in
  // the destructor.
  std::array<std::array<iconv_t, kEncodingCount>, kEncodingCount> handles_{{
      {kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}}};
};

thread_local Converters t_converters;

// How many input bytes make the character that could not be converted, so it
// is replaced as a whole.
size_t UnitLength(Encoding from, const unsigned char* in, size_t left) {
  switch (from) {
    case kUtf16:
      // In little-endian order the odd bytes are the high ones. The bytes 3D D8 00 DE give D8 and
      // DC after masking, a surrogate pair, so all four are skipped and one '?' stands for the
      // pair.
      if (left >= 4 && (in[1] & 0xFC) == 0xD8 && (in[3] & 0xFC) == 0xDC) {
        return 4;
      }
      return left >= 2 ? 2 : left;
    case kUtf8: {
      size_t length = 1;
      if (in[0] >= 0xF0) {
        length = 4;
      } else if (in[0] >= 0xE0) {
        length = 3;
      } else if (in[0] >= 0xC0) {
        length = 2;
      }
      // A sequence cut short by a stray byte ends at that byte.
      for (size_t i = 1; i < length; ++i) {
        // For E3 81 41 the lead byte asks for three bytes, but 41 is no continuation byte, so 2 is
        // returned and the 'A' is still converted.
        if (i >= left || (in[i] & 0xC0) != 0x80) {
          return i;
        }
      }
      return length;
    }
    case kSjis:
    default:
      return 1;
  }
}

std::string Convert(Encoding from, Encoding to, const void* data, size_t size) {
  static constexpr char16_t kWideQuestion = u'?';
  std::string out;
  iconv_t handle = t_converters.Get(from, to);
  if (handle == reinterpret_cast<iconv_t>(-1)) {
    return out;
  }
  // The descriptor is reused between calls, so it is put back to its initial state before new
  // text.
  iconv(handle, nullptr, nullptr, nullptr, nullptr);

  auto* in = const_cast<char*>(static_cast<const char*>(data));
  size_t inLeft = size;
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    // E2BIG only means the buffer is full: the bytes so far are saved and the loop goes on with an
    // empty buffer. Full success leaves inLeft at 0, which ends the loop.
    if (result != static_cast<size_t>(-1) || errno == E2BIG) {
      continue;
    }
    // EILSEQ or EINVAL: one character is bad or cannot be represented.
    const size_t skip = UnitLength(from, reinterpret_cast<const unsigned char*>(in), inLeft);
    in += skip;
    inLeft -= skip;
    if (to == kUtf16) {
      // UTF-16 output needs both bytes of the mark; a single byte would shift each unit after it.
      out.append(reinterpret_cast<const char*>(&kWideQuestion), sizeof kWideQuestion);
    } else {
      out.push_back('?');
    }
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

std::u16string ToWide(const std::string& bytes) {
  std::u16string wide(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    // The low byte comes first: 42 30 becomes 0x3042. The casts to unsigned char stop bytes from
    // 0x80 up from being sign-extended into the other half.
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return wide;
}

}  // namespace

std::u16string SjisToUtf16(std::string_view sjis) {
  return ToWide(Convert(kSjis, kUtf16, sjis.data(), sjis.size()));
}

std::string Utf16ToSjis(std::u16string_view text) {
  // Convert counts bytes, so three UTF-16 units are passed as six.
  return Convert(kUtf16, kSjis, text.data(), text.size() * sizeof(char16_t));
}

std::string SjisToUtf8(std::string_view sjis) { return Convert(kSjis, kUtf8, sjis.data(), sjis.size()); }

std::string Utf8ToSjis(std::string_view text) { return Convert(kUtf8, kSjis, text.data(), text.size()); }

std::u16string Utf8ToUtf16(std::string_view text) {
  return ToWide(Convert(kUtf8, kUtf16, text.data(), text.size()));
}

std::string Utf16ToUtf8(std::u16string_view text) {
  return Convert(kUtf16, kUtf8, text.data(), text.size() * sizeof(char16_t));
}

}  // namespace compat::win32
