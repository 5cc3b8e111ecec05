// Shared-file snapshots: their stable handles and their payload.
#include "compat/steam/SharedFile.h"

#include <cinttypes>
#include <cstdio>

#include "compat/steam/PayloadBytes.h"

namespace compat::steam {

UGCHandle_t SharedFile::HandleFor(uint32_t ownerAccount, std::string_view fileName, uint32_t probe) {
  std::string lower(fileName);
  for (char& c : lower) {
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const auto bytes = std::span(reinterpret_cast<const unsigned char*>(lower.data()), lower.size());
  for (;; ++probe) {
    const uint32_t low = SealedFile::Crc32(bytes) + probe;
    const UGCHandle_t handle = static_cast<uint64_t>(ownerAccount) << 32 | low;
    if (handle != 0 && handle != k_UGCHandleInvalid) {
      return handle;
    }
  }
}

std::filesystem::path SharedFile::PathIn(const std::filesystem::path& root, UGCHandle_t handle) {
  char name[17];
  std::snprintf(name, sizeof name, "%016" PRIx64, handle);
  return root / kFolder / name;
}

std::vector<unsigned char> SharedFile::Encode() const {
  SharedFileHeader header{};
  header.handle = handle;
  header.ownerAccount = ownerAccount;
  header.size = static_cast<uint32_t>(content.size());
  PutText(fileName, header.fileName);
  PayloadWriter out;
  out.Put(header);
  out.PutBytes(content);
  return out.Take();
}

std::vector<unsigned char> SharedFile::FileBytes() const { return SealedFile::Seal(kMagic, kVersion, Encode()); }

bool SharedFile::Decode(std::span<const unsigned char> payload, SharedFile& out, std::string& problem) {
  out = SharedFile();
  PayloadReader in(payload);
  SharedFileHeader header{};
  if (!in.Take(header)) {
    problem = "is shorter than its header";
    return false;
  }
  SharedFile file;
  if (header.handle == 0 || header.handle == k_UGCHandleInvalid || header.ownerAccount == 0) {
    problem = "has no handle or owner";
    return false;
  }
  if (!GetText(header.fileName, file.fileName) || file.fileName.empty()) {
    problem = "has no file name";
    return false;
  }
  std::span<const unsigned char> content;
  if (header.size > kMaxSize || !in.TakeBytes(header.size, content) || in.Left() != 0) {
    problem = "claims " + std::to_string(header.size) + " bytes of content but holds " +
              std::to_string(payload.size() - sizeof header);
    return false;
  }
  file.handle = header.handle;
  file.ownerAccount = header.ownerAccount;
  file.content.assign(content.begin(), content.end());
  out = std::move(file);
  return true;
}

}  // namespace compat::steam
