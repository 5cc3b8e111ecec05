// The texture side of the manager: texture ids, images, packs, sub-textures and atlases.
#include "platform/graphics/CWin32Graphics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "compat/Log.h"
#include "compat/d3d9/D3DX.h"
#include "compat/image/ImageCodec.h"
#include "compat/win32/File.h"
#include "platform/file/DataPackSlots.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/GraphicsEnvironment.h"
#include "platform/graphics/LookFlag.h"

using compat::d3d9::Failed;
using compat::d3d9::kBlendInvSrcAlpha;
using compat::d3d9::kBlendSrcAlpha;
using compat::d3d9::kClearTarget;
using compat::d3d9::kClearZBuffer;
using compat::d3d9::kFvfScreenVertex;
using compat::d3d9::LockedRect;
using compat::d3d9::RenderState;
using compat::d3d9::ScreenVertex;
using compat::d3d9::Surface;
using compat::d3d9::SurfaceDesc;
using compat::d3d9::Texture;

namespace {

// The first manager constructed registers itself here, and only its own destructor clears it;
// later ones stay unregistered while it lives.
CWin32Graphics* g_graphicsInstance = nullptr;

constexpr const char* kNoName = "(null)";
constexpr uint32_t kOpaqueBlackKey = 0xFF000000u;
constexpr size_t kPathLength = 256;

// Cuts to N - 1 bytes and always terminates. Code that compares a stored name with a new one has
// to allow for this cut, as SetSlotPackName does.
template <size_t N>
void CopyText(char (&out)[N], std::string_view text) {
  const size_t length = std::min(text.size(), N - 1);
  // An empty view may hold no buffer at all, which memcpy must not be given.
  if (length != 0) std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

size_t LastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

std::string_view FileNameOf(std::string_view path) {
  const size_t cut = LastSeparator(path);
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view WithoutExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Only text is lowered, so end must be given in lower case already.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) {
    return false;
  }
  for (size_t i = 0; i < end.size(); ++i) {
    const char a = text[text.size() - end.size() + i];
    if ((a >= 'A' && a <= 'Z' ? char(a + 32) : a) != end[i]) {
      return false;
    }
  }
  return true;
}

// A picture's header the decoder would take: a PNG or BMP of a size it accepts.
bool HasImageHeader(std::span<const uint8_t> bytes) {
  uint32_t width = 0;
  uint32_t height = 0;
  return compat::image::PeekSize(bytes, width, height) && width <= compat::image::kMaxSide &&
         height <= compat::image::kMaxSide;
}

// The same for a file, from its first bytes (enough for either header).
bool FileHasImageHeader(const std::string& path) {
  const compat::File file = compat::OpenForReading(path);
  uint8_t head[512];
  // A file that cannot be opened counts as -1 bytes read, so it fails the same test as an empty
  // one.
  const int64_t got = file ? file.ReadAt(0, head, sizeof head) : -1;
  return got > 0 && HasImageHeader({head, size_t(got)});
}

// The entry's 4-byte type starts with text.
bool TypeStartsWith(const CatEntry& entry, const char* text) {
  return std::strncmp(entry.type, text, std::strlen(text)) == 0;
}

}  // namespace

// --- Path mapping ---

const char* ResolveTexturePath(const char* path) {
  // The result lives in one static buffer that the next call overwrites, so callers copy it into a
  // std::string before calling again. LocalizeFileName works the same way with a buffer of its
  // own.
  static char buffer[kPathLength];
  CopyText(buffer, path != nullptr ? std::string_view(path) : std::string_view());
  const bool classic = IsClassicLook();
  const char* from = classic ? "texture" : "classic";
  const char* to = classic ? "classic" : "texture";
  // Only the first occurrence is swapped, in place. In the classic look "data/texture/a.bmp"
  // becomes "data/classic/a.bmp"; a path without the other look's word stays as it is.
  if (char* found = std::strstr(buffer, from)) {
    std::memcpy(found, to, 7);  // both words are seven letters
  }
  return buffer;
}

const char* LocalizeFileName(const char* path) {
  static char buffer[kPathLength];
  static const char* const kSuffixes[] = {"_eng", "", "_fch", "_gmn", "_itl", "_spn"};
  const std::string_view text = path != nullptr ? std::string_view(path) : std::string_view();
  const size_t dot = text.rfind('.');
  const size_t cut = LastSeparator(text);
  // A dot in a folder name is not an extension: in "a.b/file" the last dot comes before the
  // separator, so the whole text is the stem.
  const bool hasExtension = dot != std::string_view::npos && (cut == std::string_view::npos || dot > cut);
  const std::string_view stem = hasExtension ? text.substr(0, dot) : text;
  if (stem.find("adhocselect") == std::string_view::npos) {
    CopyText(buffer, text.substr(0, 127));
    return buffer;
  }
  int language = CurrentGraphicsEnvironment().LanguageIndex();
  // An index outside the suffix table falls back to entry 0, "_eng".
  if (language < 0 || language > 5) {
    language = 0;
  }
  const std::string_view folder = cut == std::string_view::npos ? std::string_view() : text.substr(0, cut + 1);
  std::string result(folder);
  // The whole file name is rebuilt from the word and the suffix, so an old suffix is replaced, not
  // added to. With language 2, "dir/adhocselect_eng.bmp" becomes "dir/adhocselect_fch.bmp".
  result += "adhocselect";
  result += kSuffixes[language];
  if (hasExtension) {
    result += text.substr(dot);
  }
  CopyText(buffer, std::string_view(result).substr(0, 127));
  return buffer;
}

// --- Life ---

CWin32Graphics::CWin32Graphics() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    CopyText(imageFolders_[slot], kNoName);
    CopyText(imageNames_[slot], kNoName);
  }
  asyncBuffer_.reserve(0);
  if (g_graphicsInstance == nullptr) {
    g_graphicsInstance = this;
  }
}

CWin32Graphics::~CWin32Graphics() {
  // A read still running writes into asyncBuffer_, a member of this object, so it has to be
  // dropped before the members are destroyed.
  DropSlotRead();
  ReleaseDeviceObjects();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    ReleaseTexture(images_[slot]);
    ReleaseSlotTextures(slot);
  }
  if (g_graphicsInstance == this) {
    g_graphicsInstance = nullptr;
  }
}

CWin32Graphics* CWin32Graphics::Instance() { return g_graphicsInstance; }

// A released texture may still be named by quads queued this frame: they are
// dropped rather than drawn from freed memory.
void CWin32Graphics::ReleaseTexture(Texture*& texture) {
  if (texture == nullptr) {
    return;
  }
  for (int i = 0; i < quadCount_; ++i) {
    if (quads_[size_t(i)].texture == texture) {
      quads_[size_t(i)].texture = nullptr;
      quads_[size_t(i)].dropped = 1;
    }
  }
  ReleaseWhole(texture);
}

// --- Texture ids ---

// Player-part lists 0-5 are the battle part slots (list 6 shares list 1's),
// list 7 the special parts.
int CWin32Graphics::PlayerPartSlot(int list) {
  switch (list) {
    case 0: return 48;
    case 1:
    case 6: return 50;
    case 2: return 52;
    case 3: return 54;
    case 4: return 56;
    case 5: return 58;
    case 7: return 100;
    default: return -1;
  }
}

// The id's range decides where to look: plain slots, pack entries, render targets, then
// player-part lists. Null is a normal answer, for instance for a pack entry that has not been
// built yet, so callers have to check.
Texture* CWin32Graphics::GetTexture(int32_t id) const {
  if (id >= 0 && id < kSlotCount) {
    return ImageAt(id);
  }
  if ((id & kSubTextureBit) != 0 && id >= kSlotCount) {
    // The slot is in the low 14 bits and the entry index starts at bit 16: entry 3 of slot 5 is 3
    // * 65536 + 5 plus the marker bit. Both parts are checked, since an id may outlive the pack it
    // was made for.
    const int slot = id & 0x3FFF;
    const int index = id >> 16;
    if (slot >= kSlotCount || size_t(index) >= slots_[slot].entries.size()) {
      return nullptr;
    }
    return slots_[slot].entries[size_t(index)].texture;
  }
  if (id <= SmallTargetId(0) && id >= LargeTargetId(kTargetCount - 1)) {
    // Target ids run downwards with small and large ones alternating. An even distance n is a
    // small target and an odd one a large target, both numbered n / 2, so n = 5 is large target 2.
    const int n = SmallTargetId(0) - id;
    return (n % 2 == 0) ? smallTargets_[n / 2] : largeTargets_[n / 2];
  }
  if (id >= kPlayerPartIdBase && (id & kSubTextureBit) == 0) {
    const int slot = PlayerPartSlot(id - kPlayerPartIdBase);
    // An unknown list shows the image of slot 0, while a known list whose pack is empty gives
    // null.
    if (slot < 0) {
      return ImageAt(0);
    }
    return slots_[slot].entries.empty() ? nullptr : slots_[slot].entries.front().texture;
  }
  return nullptr;
}

// --- Images ---

Texture* CWin32Graphics::TextureFromBytes(const uint8_t* data, uint32_t size, uint32_t colorKey) {
  compat::d3dx::TextureLoad load;
  load.colorKey = colorKey;
  Texture* texture = nullptr;
  compat::d3dx::CreateTextureFromFileInMemoryEx(device_, data, size, load, &texture);
  return texture;
}

// Decodes on first use, even though it is const: the waiting entry is turned into images_[slot]
// here, so the first call for a slot can be slow and later ones just return the pointer.
Texture* CWin32Graphics::ImageAt(int slot) const {
  WaitingImage& image = waiting_[slot];
  if (!image.waiting) {
    return images_[slot];
  }
  // Cleared before the decode, so a picture that fails is tried once and not again on each call.
  image.waiting = false;
  compat::d3dx::TextureLoad load;
  load.colorKey = image.colorKey;
  Texture* texture = nullptr;
  // An empty path means that the picture came from a data pack and its bytes are in packed.
  if (image.path.empty()) {
    compat::d3dx::CreateTextureFromFileInMemoryEx(device_, image.packed.data(), uint32_t(image.packed.size()), load,
                                                  &texture);
  } else {
    compat::d3dx::CreateTextureFromFileEx(device_, image.path.c_str(), load, &texture);
  }
  if (texture == nullptr) {
    // Its header was sound when it was loaded; the slot stays empty and is
    // not tried again.
    compat::LogLine("graphics: image \"%s\" of slot %d does not decode", imageNames_[slot], slot);
  }
  // Assigning new objects gives the memory back; clear() would keep the capacity for as long as
  // the slot exists.
  image.path = std::string();
  image.packed = std::vector<uint8_t>();
  images_[slot] = texture;
  return texture;
}

// Both halves have to go: a waiting picture left behind would be decoded into the slot at the next
// ImageAt.
void CWin32Graphics::DropImage(int slot) {
  ReleaseTexture(images_[slot]);
  waiting_[slot] = WaitingImage{};
}

int CWin32Graphics::CreateTex(int slot, const char* path) {
  if (!ValidSlot(slot) || path == nullptr) {
    return kFailed;
  }
  const std::string_view shortName = FileNameOf(path);
  // Folder and extension are ignored, so "a/x.bmp" and "b/x.png" count as the same image.
  // ReloadSlotTexture blanks the stored name to get past this test.
  if (WithoutExtension(shortName) == WithoutExtension(imageNames_[slot])) {
    return kAlreadyLoaded;
  }
  DropImage(slot);

  std::string mapped = ResolveTexturePath(LocalizeFileName(path));
  const char* first = preferPng_ ? "png" : "bmp";
  const char* second = preferPng_ ? "bmp" : "png";
  // A data-pack entry wins over a file. Both types are tried, the preferred one first, so
  // preferPng_ sets only the order.
  const BlobEntry* packed = FindPackEntry(mapped, first);
  if (packed == nullptr) {
    packed = FindPackEntry(mapped, second);
  }
  // Applies to loose files: a .png beside the requested .bmp is taken instead when it can be
  // opened. If there is none, the .bmp path stays.
  if (preferPng_ && EndsWithNoCase(mapped, ".bmp")) {
    std::string twin = mapped.substr(0, mapped.size() - 4) + ".png";
    if (compat::CanOpenForReading(twin)) {
      mapped = std::move(twin);
    }
  }
  // A key of 0 turns colour keying off, so pictures whose file name starts with these 11
  // characters keep their black. For the others, opaque black becomes transparent.
  const uint32_t colorKey = FileNameOf(mapped).substr(0, 11) == "Kvologo_FIX" ? 0 : kOpaqueBlackKey;
  // The picture is only checked here; ImageAt decodes it when it is first asked for.
  WaitingImage image;
  image.colorKey = colorKey;
  if (packed != nullptr) {
    if (device_ == nullptr || !HasImageHeader({packed->data, packed->size})) {
      return kFailed;
    }
    // The bytes are copied because the decode happens later, in ImageAt, and must not depend on
    // the pack still being there.
    image.packed.assign(packed->data, packed->data + packed->size);
  } else {
    if (device_ == nullptr || !FileHasImageHeader(mapped)) {
      char message[kPathLength + 64];
      std::snprintf(message, sizeof message, "[ %s ] テクスチャ作成に失敗しました。", mapped.c_str());
      DispPrintf("CreateTex", message);
      CurrentGraphicsEnvironment().ShowMessage(message);
      return kFailed;
    }
    image.path = std::move(mapped);
  }
  image.waiting = true;
  waiting_[slot] = std::move(image);
  // The new name is stored only after the header check has passed; otherwise a second attempt at a
  // failed picture would be answered with kAlreadyLoaded.
  CopyText(imageNames_[slot], shortName);
  const std::string_view whole(path);
  const size_t cut = LastSeparator(whole);
  // The folder is taken from the path as given, not the mapped one, so a reload maps it again for
  // the look and language in force at that time.
  CopyText(imageFolders_[slot], cut == std::string_view::npos ? std::string_view() : whole.substr(0, cut));
  return kLoaded;
}

void CWin32Graphics::ReleaseSlot(int slot, bool resetNames) {
  if (!ValidSlot(slot)) {
    return;
  }
  DropImage(slot);
  // With the names kept, ReloadSlotTexture can still find the picture again after its texture has
  // been released.
  if (resetNames) {
    CopyText(imageFolders_[slot], kNoName);
    CopyText(imageNames_[slot], kNoName);
  }
}

int CWin32Graphics::ReloadSlotTexture(int slot) {
  if (!ValidSlot(slot)) {
    return kFailed;
  }
  // The path has to be put together before the name is blanked, because the name is part of it.
  const std::string path = std::string(imageFolders_[slot]) + "/" + imageNames_[slot];
  imageNames_[slot][0] = '\0';
  return CreateTex(slot, path.c_str());
}

const char* CWin32Graphics::ImageFolder(int slot) const { return ValidSlot(slot) ? imageFolders_[slot] : kNoName; }

const char* CWin32Graphics::ImageName(int slot) const { return ValidSlot(slot) ? imageNames_[slot] : kNoName; }

// --- Packs ---

const TextureSlot& CWin32Graphics::Slot(int slot) const {
  static const TextureSlot kEmpty;
  return ValidSlot(slot) ? slots_[slot] : kEmpty;
}

bool CWin32Graphics::SetSlotPackName(int slot, const std::string& path) {
  const std::string_view whole(path);
  const std::string_view name = FileNameOf(whole);
  TextureSlot& target = slots_[slot];
  // The stored name may have been cut to its buffer, so the new one is cut to the same length
  // before comparing. Without that a long name would never match and its pack would be loaded
  // again on each call.
  if (name.substr(0, sizeof target.name - 1) == std::string_view(target.name)) {
    return false;
  }
  // A newer pack for the slot: an overlapped read still bringing the old
  // request's bytes must not land over it.
  if (asyncPending_ && asyncSlot_ == slot) {
    DropSlotRead();
  }
  // Has to come before the new name is written, because releasing a slot that holds data also
  // blanks its name and folder.
  ReleaseSlotTextures(slot);
  CopyText(target.name, name);
  const size_t cut = LastSeparator(whole);
  if (cut != std::string_view::npos) {
    CopyText(target.folder, whole.substr(0, cut));
  }
  return true;
}

// A pack that could not be read leaves no name behind, so that loading it
// again tries the file again rather than answering "already loaded".
void CWin32Graphics::ClearSlotPackName(int slot) {
  slots_[slot].name[0] = '\0';
  slots_[slot].folder[0] = '\0';
}

// The name field may fill its whole size without a terminating zero, hence strnlen. Only the
// pointer to the data is taken, so the bytes behind it have to outlive the entry.
void CWin32Graphics::ParseEntry(const BlobEntry& blob, CatEntry& entry) {
  CopyText(entry.name, std::string_view(blob.name, strnlen(blob.name, BlobEntry::kNameSize)));
  CopyText(entry.type, blob.TypeText());
  entry.size = blob.size;
  entry.data = blob.data;
}

void CWin32Graphics::ParsePack(int slot) {
  TextureSlot& target = slots_[slot];
  target.entries.clear();
  BlobList list;
  // The smaller of the two sizes is used, so a recorded size larger than the buffer cannot lead
  // the parser past its end.
  BlobList::ParsePack(std::min<size_t>(target.dataSize, target.data.size()), target.data.data(), list);
  target.entries.resize(list.Count());
  for (size_t i = 0; i < list.Count(); ++i) {
    const BlobEntry& blob = list.Entries()[i];
    CatEntry& entry = target.entries[i];
    ParseEntry(blob, entry);
    // Children are taken over one level deep, and only for atlases; an atlas inside an atlas would
    // lose its own children.
    if (entry.IsAtlas()) {
      entry.children.resize(blob.children.size());
      for (size_t c = 0; c < blob.children.size(); ++c) {
        ParseEntry(blob.children[c], entry.children[c]);
      }
    }
  }
}

// The start both slot loads share: the slot and name checks, then a data-pack
// entry that stands in for the file. kReadFile when the file itself is to be read.
int CWin32Graphics::PrepareSlotLoad(const char* path, int slot, std::string& localized) {
  if (!ValidSlot(slot) || path == nullptr) {
    return kFailed;
  }
  const std::string mapped = ResolveTexturePath(path);
  // The slot is named before anything is read. A load that fails later therefore has to call
  // ClearSlotPackName, as the callers do.
  if (!SetSlotPackName(slot, mapped)) {
    return kAlreadyLoaded;
  }
  localized = LocalizeFileName(mapped.c_str());
  const BlobEntry* packed = FindPackEntry(localized, "bin");
  if (packed == nullptr) {
    return kReadFile;
  }
  TextureSlot& target = slots_[slot];
  target.data.assign(packed->data, packed->data + packed->size);
  target.dataSize = packed->size;
  ParsePack(slot);
  return kLoaded;
}

int CWin32Graphics::LoadSlot(const char* path, int slot) {
  std::string localized;
  if (const int prepared = PrepareSlotLoad(path, slot, localized); prepared != kReadFile) {
    return prepared;
  }
  TextureSlot& target = slots_[slot];
  if (LoadFile(localized, target.data, target.dataSize) == kLoadFailed) {
    ClearSlotPackName(slot);
    // rfind from position 0 is a starts-with test. Only these paths report the failure; for others
    // the load goes on and answers kLoaded.
    if (localized.rfind("UPDATE:\\", 0) == 0) {
      return kFailed;
    }
  }
  ParsePack(slot);
  return kLoaded;
}

int CWin32Graphics::LoadSlotAsync(const char* path, int slot) {
  // There is one buffer and one request for the whole manager, so only one read can run at a time,
  // whatever the slot.
  if (asyncPending_) {
    return kAnotherLoadPending;
  }
  std::string localized;
  if (const int prepared = PrepareSlotLoad(path, slot, localized); prepared != kReadFile) {
    return prepared;
  }
  TextureSlot& target = slots_[slot];
  // The read lands in a buffer of the manager's, handed to the slot when it
  // completes, so releasing the slot meanwhile never frees its destination.
  bool completed = false;
  // Three outcomes follow. An open file means the read is under way and PollSlotLoad will finish
  // it; no file with completed set means the bytes are already here; no file without it means
  // failure.
  asyncFile_ = LoadFileAsync(localized, completed, asyncBuffer_, asyncRequest_);
  if (asyncFile_) {
    asyncPending_ = true;
    asyncSlot_ = slot;
    return kReadStarted;
  }
  if (!completed) {
    ClearSlotPackName(slot);
    return kFailed;
  }
  target.data = std::move(asyncBuffer_);
  target.dataSize = asyncRequest_.Transferred();
  asyncBuffer_.clear();
  ParsePack(slot);
  return kLoaded;
}

// True means still reading. False covers a finished read, a failed one and no read at all, so the
// caller has to look at the slot to tell them apart. With wait set, the call blocks until the read
// ends.
bool CWin32Graphics::PollSlotLoad(int /*slot: the read finishes into the slot it was started for*/, bool wait) {
  if (!asyncPending_) {
    return false;
  }
  const compat::ReadStatus status = wait ? asyncRequest_.Wait() : asyncRequest_.Poll();
  if (status == compat::ReadStatus::Pending) {
    return true;
  }
  asyncFile_.Close();
  asyncPending_ = false;
  TextureSlot& target = slots_[asyncSlot_];
  // Normally finds the slot's data empty, as SetSlotPackName left it, and returns at once, so the
  // name given when the read started is kept.
  ReleaseSlotTextures(asyncSlot_);
  if (status == compat::ReadStatus::Complete) {
    target.data = std::move(asyncBuffer_);
    // Uses the size of target.data because asyncBuffer_ has just been moved from. The limit keeps
    // the recorded size within the buffer.
    target.dataSize = std::min<uint32_t>(asyncRequest_.Transferred(), uint32_t(target.data.size()));
    ParsePack(asyncSlot_);
  } else {
    // A failed read ends the load with an empty slot instead of pending for ever.
    compat::LogLine("graphics: pack read for slot %d failed", asyncSlot_);
    ClearSlotPackName(asyncSlot_);
  }
  asyncBuffer_.clear();
  asyncRequest_.Reset();
  return false;
}

// The request is reset first, while the file and buffer it uses still exist; only then is the file
// closed and the buffer emptied.
void CWin32Graphics::DropSlotRead() {
  if (!asyncPending_) {
    return;
  }
  asyncRequest_.Reset();  // the read's bytes are never delivered
  asyncFile_.Close();
  asyncBuffer_.clear();
  asyncPending_ = false;
  asyncSlot_ = -1;
}

int CWin32Graphics::ReloadSlotAsync(int slot) {
  if (!ValidSlot(slot)) {
    return kFailed;
  }
  const std::string path = std::string(slots_[slot].folder) + "/" + slots_[slot].name;
  slots_[slot].name[0] = '\0';
  return LoadSlotAsync(path.c_str(), slot);
}

void CWin32Graphics::ReleaseSlotTextures(int slot) {
  // A slot without data is left alone, its name and folder included.
  if (!ValidSlot(slot) || slots_[slot].data.empty()) {
    return;
  }
  TextureSlot& target = slots_[slot];
  for (CatEntry& entry : target.entries) {
    if (entry.texture != nullptr) {
      ReleaseTexture(entry.texture);
      entry.referenceCount = 0;
    }
    for (CatEntry& child : entry.children) {
      // Children go whatever their counts say, since the pack they were built from is about to be
      // freed.
      ReleaseTexture(child.texture);
    }
  }
  target.entries.clear();
  target.folder[0] = '\0';
  target.name[0] = '\0';
  target.dataSize = 0;
  target.data.clear();
  // clear() alone would keep the capacity, and a pack's bytes can be large.
  target.data.shrink_to_fit();
}

// Unless classicGraphics_ is set, loaded packs are searched before single images. A pack is
// answered with the marker bit and no index, which GetTexture reads as its first entry; an image
// is answered with its plain slot number.
int CWin32Graphics::FindSlotByName(const char* file) const {
  if (file == nullptr || file[0] == '\0') {
    return -1;
  }
  const std::string_view name = FileNameOf(file);
  if (!classicGraphics_) {
    const std::string pack = std::string(WithoutExtension(name)) + ".bin";
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (!slots_[slot].data.empty() && std::strstr(slots_[slot].name, pack.c_str()) != nullptr) {
        return slot | kSubTextureBit;
      }
    }
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (WithoutExtension(imageNames_[slot]) == WithoutExtension(name)) {
      return slot;
    }
  }
  return -1;
}

// --- Sub-textures ---

CatEntry* CWin32Graphics::FindCatEntry(int slot, const char* name, int* index) {
  if (!ValidSlot(slot) || name == nullptr) {
    return nullptr;
  }
  std::vector<CatEntry>& entries = slots_[slot].entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Compares at most kNameSize bytes, and of entries with the same name the first is the one
    // found.
    if (std::strncmp(entries[i].name, name, BlobEntry::kNameSize) == 0) {
      if (index != nullptr) {
        *index = int(i);
      }
      return &entries[i];
    }
  }
  return nullptr;
}

CatEntry& CWin32Graphics::GetCatEntry(int slot, int index) {
  static CatEntry empty;
  if (!ValidSlot(slot) || index < 0 || size_t(index) >= slots_[slot].entries.size()) {
    empty = CatEntry{};  // whatever a caller wrote into it last time is gone
    return empty;
  }
  return slots_[slot].entries[size_t(index)];
}

int32_t CWin32Graphics::GetCatId(int slot, const char* name) {
  int index = 0;
  if (FindCatEntry(slot, name, &index) == nullptr) {
    // An unknown name gives the id of entry 0, not an error, so a caller that has to know should
    // ask FindCatEntry.
    index = 0;
  }
  return MakeSubTextureId(slot, index);
}

// Images of a pack keep their black when the new look asks for png; every other picture keys opaque black out.
int CWin32Graphics::BuildImageEntry(CatEntry& entry) {
  // Leaves the reference count alone; BuildCat does the counting. The children of an atlas are
  // built directly through here, so their counts stay at 0.
  if (entry.texture != nullptr) {
    return 0;
  }
  const uint32_t key = (!IsClassicLook() && TypeStartsWith(entry, "png")) ? 0 : kOpaqueBlackKey;
  entry.texture = TextureFromBytes(entry.data, entry.size, key);
  return entry.texture != nullptr ? 0 : -1;
}

// Each successful call adds one reference, whether or not the texture existed, and needs one
// ReleaseCatEntry in return. A failed build leaves the count as it was, so there is nothing to
// release.
int CWin32Graphics::BuildCat(CatEntry& entry) {
  if (entry.texture != nullptr) {
    ++entry.referenceCount;
    return 0;
  }
  const int built = entry.IsAtlas() ? ComposeAtlas(entry) : BuildImageEntry(entry);
  if (built != 0) {
    return -1;
  }
  ++entry.referenceCount;
  return 0;
}

// Ten cells a row of the first child's size; a pack with fewer than ten
// children still gets its one row.
int CWin32Graphics::ComposeAtlas(CatEntry& entry) {
  if (entry.children.empty() || device_ == nullptr) {
    return -1;
  }
  // All children are built before the render target is touched, so a picture that fails needs no
  // device state put back. Those already built stay and are reused at the next attempt.
  for (CatEntry& child : entry.children) {
    if (BuildImageEntry(child) != 0) {
      return -1;
    }
  }
  const int count = int(entry.children.size());
  // Seven children give 7 / 10 = 0, raised to one row; twenty give two.
  const int rows = std::max(1, count / 10);
  SurfaceDesc first;
  entry.children.front().texture->GetLevelDesc(0, &first);
  const uint32_t cellWidth = first.width;
  const uint32_t cellHeight = first.height;
  const uint32_t width = std::min<uint32_t>(10 * cellWidth, kScreenWidth);
  const uint32_t height = std::min<uint32_t>(uint32_t(rows) * cellHeight, kScreenHeight);
  Texture* atlas = MakeTarget(width, height);
  if (atlas == nullptr) {
    return -1;
  }
  // GetRenderTarget adds a reference to the surface it returns, which is why saved is released
  // after it has been set again.
  Surface* saved = nullptr;
  device_->GetRenderTarget(0, &saved);
  atlas->GetSurfaceLevel(0, &entry.surface);
  device_->SetRenderTarget(0, entry.surface);
  // Clears to transparent black, so parts of the atlas no child covers stay see-through.
  device_->Clear(kClearTarget | kClearZBuffer, 0, 1.0f, 0);
  device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
  SetBlendStates(kBlendSrcAlpha, kBlendInvSrcAlpha, false);
  device_->SetFVF(kFvfScreenVertex);
  for (int r = 0; r < rows; ++r) {
    // Child 13 goes to row 1, column 3; with cells of 64 by 64 its corner is at x = 192, y = 64.
    for (int c = 0; c < 10 && r * 10 + c < count; ++c) {
      Texture* child = entry.children[size_t(r * 10 + c)].texture;
      SurfaceDesc own;
      child->GetLevelDesc(0, &own);
      const float x = float(c * int(cellWidth));
      const float y = float(r * int(cellHeight));
      const float w = float(cellWidth);
      const float h = float(cellHeight);
      // The start is moved in by a hundredth of a texel. The end is the cell's size over the
      // child's own, so pictures are not stretched: a child twice as wide as the cell ends at 0.5
      // and shows only its left half.
      const float u0 = 0.01f / float(own.width);
      const float v0 = 0.01f / float(own.height);
      const float u1 = w / float(own.width);
      const float v1 = h / float(own.height);
      // Strip order: top left, bottom left, top right, bottom right. The two triangles share the
      // middle pair.
      const ScreenVertex strip[4] = {{x, y, 0, 1, 0xFFFFFFFFu, u0, v0},
                                     {x, y + h, 0, 1, 0xFFFFFFFFu, u0, v1},
                                     {x + w, y, 0, 1, 0xFFFFFFFFu, u1, v0},
                                     {x + w, y + h, 0, 1, 0xFFFFFFFFu, u1, v1}};
      device_->SetTexture(0, child);
      DrawStrip(strip);
    }
  }
  device_->SetRenderTarget(0, saved);
  saved->Release();
  device_->SetTexture(0, nullptr);
  // This clears the target that was just put back, colour and depth, so whatever was drawn there
  // before an atlas is built is lost.
  device_->Clear(kClearTarget | kClearZBuffer, clearColor_, 1.0f, 0);
  entry.surface->Release();
  entry.surface = nullptr;
  // Set only at the end, so a build that stops early leaves the entry without a texture and
  // BuildCat tries again next time.
  entry.texture = atlas;
  return 0;
}

int CWin32Graphics::BuildCatAt(int slot, int index) {
  if (!ValidSlot(slot) || index < 0 || size_t(index) >= slots_[slot].entries.size()) {
    return -1;
  }
  return BuildCat(slots_[slot].entries[size_t(index)]) == 0 ? index : -1;
}

int CWin32Graphics::BuildCatByName(int slot, const char* name) {
  // The answer is the entry's index, ready for MakeSubTextureId. An unknown name and a failed
  // build both give -1.
  int index = 0;
  CatEntry* entry = FindCatEntry(slot, name, &index);
  if (entry == nullptr) {
    return -1;
  }
  return BuildCat(*entry) == 0 ? index : -1;
}

void CWin32Graphics::ReleaseCatEntry(CatEntry& entry) {
  if (entry.texture == nullptr) {
    return;
  }
  // Children of an atlas were never counted, so their count goes from 0 to -1 here, which is not
  // above 0: they are released too and the count is set back to 0.
  if (--entry.referenceCount > 0) {
    return;
  }
  entry.referenceCount = 0;
  ReleaseTexture(entry.texture);
  if (entry.IsAtlas()) {
    for (CatEntry& child : entry.children) {
      ReleaseCatEntry(child);
    }
  }
}

void CWin32Graphics::ReleaseCatAt(int slot, int index) {
  if (ValidSlot(slot) && index >= 0 && size_t(index) < slots_[slot].entries.size()) {
    ReleaseCatEntry(slots_[slot].entries[size_t(index)]);
  }
}

void CWin32Graphics::ForceReleaseCatAt(int slot, int index) {
  if (!ValidSlot(slot) || index < 0 || size_t(index) >= slots_[slot].entries.size()) {
    return;
  }
  CatEntry& entry = slots_[slot].entries[size_t(index)];
  // Lowering the count to 1 makes the single release below the last one: 5 becomes 1, then 0, and
  // the texture goes. References still held elsewhere are ignored.
  if (entry.referenceCount > 1) {
    entry.referenceCount = 1;
  }
  ReleaseCatEntry(entry);
}

// An atlas lives in a render-target texture, which a device reset needs gone
// whatever its count: it is released whole and remembers its references,
// which the rebuild gives back. Its child images survive the reset.
void CWin32Graphics::MarkAtlasesForRebuild(int slot) {
  if (!ValidSlot(slot)) {
    return;
  }
  for (CatEntry& entry : slots_[slot].entries) {
    if (entry.IsAtlas() && entry.texture != nullptr) {
      // The count has to be saved before it is zeroed, since RebuildFlaggedCats restores it from
      // here.
      entry.rebuildCount = entry.referenceCount;
      entry.referenceCount = 0;
      ReleaseTexture(entry.texture);
      entry.rebuild = true;
    }
  }
}

void CWin32Graphics::RebuildFlaggedCats(int slot) {
  if (!ValidSlot(slot)) {
    return;
  }
  for (CatEntry& entry : slots_[slot].entries) {
    if (!entry.rebuild) {
      continue;
    }
    // BuildCat starts from 0 and leaves the count at 1, so only a larger saved count needs
    // restoring: an atlas with 3 users goes 3, 0, 1, 3. The flag is cleared even after a failure,
    // so a failed atlas is not tried again by the next call.
    if (BuildCat(entry) == 0 && entry.rebuildCount > 1) {
      entry.referenceCount = entry.rebuildCount;
    }
    entry.rebuild = false;
    entry.rebuildCount = 0;
  }
}

// Belongs before a device reset, with RebuildAllFlaggedCats after it once the device can create
// render targets again.
void CWin32Graphics::MarkAllAtlasesForRebuild() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    MarkAtlasesForRebuild(slot);
  }
}

void CWin32Graphics::RebuildAllFlaggedCats() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    RebuildFlaggedCats(slot);
  }
}

// --- The minimap canvas ---

void CWin32Graphics::FillTextureCells(int row, int column, int width, int height, int color) {
  Texture* canvas = ImageAt(84);
  if (canvas == nullptr) {
    return;
  }
  const SurfaceDesc& desc = canvas->Desc();
  // The rectangle is cut to the canvas in 64-bit arithmetic, so large arguments do not overflow.
  // Column -4 with width 10 fills columns 0 to 5; a negative width or a place outside leaves
  // nothing and returns before the lock.
  const int64_t left = std::max(column, 0);
  const int64_t top = std::max(row, 0);
  const int64_t right = std::min<int64_t>(int64_t(column) + width, desc.width);
  const int64_t bottom = std::min<int64_t>(int64_t(row) + height, desc.height);
  if (left >= right || top >= bottom) {
    return;
  }
  LockedRect locked;
  if (Failed(canvas->LockRect(0, &locked, nullptr, 0))) {
    return;
  }
  // The mask keeps the index within 0 to 255, so a negative or larger colour number wraps round:
  // 256 uses entry 0.
  const uint32_t value = colorTable_[color & 0xFF];
  for (int64_t y = top; y < bottom; ++y) {
    // The pitch is in bytes and can be more than the width times 4, so each row's start is worked
    // out on bytes before it is used as 32-bit pixels.
    auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
    std::fill(line + left, line + right, value);
  }
  canvas->UnlockRect(0);
}
