// The draw manager.
#include "runtime/draw/CDrawMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/SpriteRecord.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"

namespace {

// Collects a frame's draw packets, sorts them and hands them to the quad list, and keeps the pool
// of persistent drawables. EntryPacket copies a packet into the current buffer and joins its sort
// key and index in one 64-bit word, so sorting moves these words and leaves the packets in place.
// Flush sorts, submits in that order and flips to the other buffer with a count of 0. The pool
// gives each group an equal run of slots, and a drawable's destructor hands its slot back.
constexpr uint32_t kGlowColour = 0xA0000000u;  // translucent black
constexpr float kGlowDepthStep = 6.0f;
constexpr float kGlowShiftLimit = 4.0f;
constexpr float kClassicShiftLimit = 2.0f;  // pixels, on the 480 x 270 path
constexpr uint64_t kIndexMask = 0xFFFFFFFFu;

void DebugPrint(const char* text) { DispPrintf(text); }

}  // namespace

CDrawMgr::CDrawMgr(CWin32Graphics* graphics) : graphics_(graphics) {
  constexpr int kPacketBytes = static_cast<int>(sizeof packets_);
  constexpr int kOrderBytes = static_cast<int>(sizeof order_);
  constexpr int kAllBytes = kPacketBytes + kOrderBytes;
  static constexpr const char* kRule = "//=============================================//";
  char line[kStatTextSize];
  DebugPrint(kRule);
  std::snprintf(line, sizeof line, "DRAW_SET : %d byte   ", static_cast<int>(sizeof(DrawPacket)));
  DebugPrint(line);
  std::snprintf(line, sizeof line, "All : %d kByte  [ %d ]   ", kAllBytes / 1024, kAllBytes);
  DebugPrint(line);
  std::snprintf(line, sizeof line, "DrawPacket size : %d Kbyte [ %d ]", kPacketBytes / 1024, kPacketBytes);
  DebugPrint(line);
  std::snprintf(line, sizeof line, "OrderingTable size : %d Kbyte [ %d byte ]", kOrderBytes / 1024, kOrderBytes);
  DebugPrint(line);
  DebugPrint(kRule);
  currentBuffer_ = 0;
  nextBuffer_ = 1;
}

CDrawMgr::~CDrawMgr() {
  for (CDrawTex*& drawTex : slotDrawTex_) {
    delete drawTex;  // clears its own slot
  }
}

uint32_t CDrawMgr::SortKey(int layer, float depth) {
  // The depth is scaled in double and truncated to 64 bits, of which the low 32
  // count; NaN and values beyond 64 bits add nothing, as the hardware
  // conversion's "indefinite" answer would.
  double scaled = static_cast<double>(depth) * 10000.0;
  int64_t fine = 0;
  // NaN fails both comparisons and keeps 0; the bounds keep the cast inside int64_t, beyond which
  // it would be undefined.
  if (scaled > -9.2e18 && scaled < 9.2e18) fine = static_cast<int64_t>(scaled);
  // A negative depth wraps in unsigned arithmetic and so subtracts. Layer 2 at depth 1.5 gives
  // 0x20000000 + 0x7FFFFFF + 15000 = 0x28003A97.
  return (static_cast<uint32_t>(layer & 15) << 28) + 0x7FFFFFFu + static_cast<uint32_t>(fine);
}

CWin32Graphics* CDrawMgr::Graphics() const { return graphics_ != nullptr ? graphics_ : CWin32Graphics::Instance(); }

bool CDrawMgr::ClassicGraphics() const {
  CWin32Graphics* graphics = Graphics();
  return graphics != nullptr && graphics->ClassicGraphics();
}

bool CDrawMgr::EntryPacket(DrawPacket* packet) {
  if (packet == nullptr || packet->enabled == 0) return false;
  if (count_ >= kMaxPackets) {
    // One line a frame is enough to say what was lost; a flooded ring says nothing more.
    if (!refusedThisFrame_) {
      refusedThisFrame_ = true;
      DebugPrint(kFullMessage);
    }
    return false;
  }
  packet->classic = ClassicGraphics() ? 1 : 0;
  // Stamped before the copy below, so the stored packet carries the key and the classic bit as
  // well.
  packet->sortKey = SortKey(packet->layer, packet->depth);
  int index = count_;
  DrawPacket::Copy(&packets_[currentBuffer_][index], packet);
  // The index in the low half makes equal keys sort in the order they came.
  uint64_t entry = static_cast<uint64_t>(packet->sortKey) << 32 | static_cast<uint64_t>(index);
  uint64_t* order = order_[currentBuffer_];
  // Packets that arrive in rising order leave the flag set, and SortOrder then has nothing to do.
  if (index > 0 && entry < order[index - 1]) sorted_ = false;
  order[index] = entry;
  ++count_;
  // The packet is already stored, so if the buffer fills up here only its copies are refused and
  // the result is still true.
  if (packet->kind == DrawPacket::kScreenOutlined || packet->kind == DrawPacket::kWorldOutlined) EntryGlow(packet);
  return true;
}

// Enters four or eight tinted copies shifted around the packet. Their lower depth gives them
// smaller keys, so the packet is drawn over them.
void CDrawMgr::EntryGlow(const DrawPacket* packet) {
  bool classic = ClassicGraphics();
  bool look = LookFlag();
  if (packet == nullptr || (!look && !classic)) return;
  // The straight directions come first, so a count of 4 leaves out the diagonals.
  static constexpr float kDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  // An outline of 0 counts as 1, since a zero width would put the copies exactly behind the
  // packet.
  float w = packet->outline != 0 ? static_cast<float>(packet->outline) : 1.0f;
  int count = 4;
  float factorX;
  float factorY;
  bool clampShift = false;
  if (!classic) {
    // A source of no size stretches without limit, so it takes the cap.
    float a = packet->srcW != 0.0f ? 2.0f * packet->width * packet->scaleX / packet->srcW : kGlowShiftLimit;
    float b = packet->srcH != 0.0f ? 2.0f * packet->height * packet->scaleY / packet->srcH : kGlowShiftLimit;
    // An enlarged sprite at least 256 wide gets the diagonals too, and the full cap on both axes.
    if (packet->srcW < packet->width && packet->width >= 256.0f) {
      count = 8;
      a = b = kGlowShiftLimit;
    }
    // A 64-texel source drawn 64 wide at scale 1 gives a = 2 and a factor of 4, so an outline of 2
    // shifts the copies by 8.
    factorX = 2.0f * std::min(a, kGlowShiftLimit);
    factorY = 2.0f * std::min(b, kGlowShiftLimit);
  } else {
    if (packet->scaleX > 4.0f) count = 8;
    factorX = packet->scaleX;
    factorY = packet->scaleY;
    clampShift = true;
  }
  for (int k = 0; k < count; ++k) {
    float shiftX = kDirections[k][0] * w * factorX;
    float shiftY = kDirections[k][1] * w * factorY;
    if (clampShift) {
      // With an outline of 1, a scale of 3 would shift by 3 pixels and is held at 2.
      shiftX = std::clamp(shiftX, -kClassicShiftLimit, kClassicShiftLimit);
      shiftY = std::clamp(shiftY, -kClassicShiftLimit, kClassicShiftLimit);
    }
    DrawPacket copy;
    DrawPacket::Copy(&copy, packet);
    copy.SetColour(kGlowColour);
    copy.x += shiftX;
    copy.y += shiftY;
    copy.depth -= kGlowDepthStep;
    // A copy that kept an outlined kind would glow in turn and recurse until the buffer is full,
    // so it takes a plain kind on the same side, screen or world.
    copy.kind = packet->kind == DrawPacket::kScreenOutlined ? DrawPacket::kScreenSpriteCopy : DrawPacket::kWorldSprite;
    EntryPacket(&copy);
  }
}

// Sorts by 8 bits of the key at a time, lowest first, moving the words back and forth between the
// buffer's order array and the scratch array.
void CDrawMgr::SortOrder() {
  // The flag is cleared only when a second or later packet arrives, so past this point source[0]
  // holds an entry.
  if (sorted_) return;
  // A stable radix sort on the key half; the index half already runs in entry order.
  const int n = count_;
  uint64_t* source = order_[currentBuffer_];
  uint64_t* target = sortScratch_;
  uint32_t counts[4][256] = {};
  // One walk counts all four digits; the counts stay right through the passes because these only
  // reorder the words.
  for (int i = 0; i < n; ++i) {
    auto key = static_cast<uint32_t>(source[i] >> 32);
    for (int digit = 0; digit < 4; ++digit) ++counts[digit][(key >> (8 * digit)) & 0xFFu];
  }
  for (int digit = 0; digit < 4; ++digit) {
    uint32_t* bucket = counts[digit];
    // A digit that all keys share orders nothing.
    if (bucket[(source[0] >> (32 + 8 * digit)) & 0xFFu] == static_cast<uint32_t>(n)) continue;
    // Turns the counts into the first index of each bucket: counts 3, 0, 2 become starts 0, 3, 3.
    uint32_t start = 0;
    for (int v = 0; v < 256; ++v) {
      uint32_t c = bucket[v];
      bucket[v] = start;
      start += c;
    }
    // Walking in order and advancing the bucket keeps words with equal digits in their earlier
    // order, on which the later passes rely.
    for (int i = 0; i < n; ++i) {
      uint64_t entry = source[i];
      target[bucket[(entry >> (32 + 8 * digit)) & 0xFFu]++] = entry;
    }
    std::swap(source, target);
  }
  // After an odd number of passes the result lies in the scratch array, while the readers use
  // order_ alone.
  if (source != order_[currentBuffer_]) std::memcpy(order_[currentBuffer_], source, sizeof(uint64_t) * n);
  sorted_ = true;
}

// This may sort in mid-frame. The last word is then the largest, so a later packet that belongs
// before it clears the flag and the next read sorts again.
const DrawPacket& CDrawMgr::OrderedPacket(int i) {
  static const DrawPacket kNone{};
  if (i < 0 || i >= count_) return kNone;
  SortOrder();
  return packets_[currentBuffer_][order_[currentBuffer_][i] & kIndexMask];
}

void CDrawMgr::ToSpriteRecord(const DrawPacket& p, SpriteRecord* record) {
  *record = SpriteRecord{};
  record->kind = p.kind;
  record->blend = p.blend;
  record->classic = p.classic != 0;
  record->textureId = p.textureId;
  record->offsetX = p.offsetX;
  record->offsetY = p.offsetY;
  record->width = p.width;
  record->height = p.height;
  record->sourceU = p.srcU;
  record->sourceV = p.srcV;
  record->sourceWidth = p.srcW;
  record->sourceHeight = p.srcH;
  std::copy(std::begin(p.colour), std::end(p.colour), std::begin(record->colors));
  if (p.kind == DrawPacket::kBeam) return;  // the record's defaults: no turn, no scale
  record->pivotMode = p.pivotMode;
  record->x = p.x;
  record->y = p.y;
  record->pivotX = p.pivotX;
  record->pivotY = p.pivotY;
  record->scaleX = p.scaleX;
  record->scaleY = p.scaleY;
  record->rotation = p.rotation;
}

int CDrawMgr::SubmitToQuads(CWin32Graphics& graphics, const DrawPacket& packet) {
  // Unlike EntryPacket, this lets a disabled packet through as long as it names a texture.
  if (packet.enabled == 0 && packet.textureId == DrawPacket::kNoTexture) return -1;
  SpriteRecord record;
  ToSpriteRecord(packet, &record);
  int index = graphics.DrawSpriteRecord(record);
  // A negative index stands for no quad, so there is no camera setting to make.
  if (index < 0) return index;
  switch (packet.kind) {
    case DrawPacket::kDrawTexSprite:
    case DrawPacket::kBeam:
      graphics.SetQuadCamera(index, true);
      break;
    case DrawPacket::kScreenSprite:
    case DrawPacket::kScreenSpriteCopy:
    case DrawPacket::kScreenOutlined:
      graphics.SetQuadCamera(index, false);
      break;
    default:
      break;  // the quad list's default: camera on
  }
  return index;
}

int CDrawMgr::FlushPacket(const DrawPacket* packet) {
  CWin32Graphics* graphics = Graphics();
  if (packet == nullptr || graphics == nullptr) return -1;
  return SubmitToQuads(*graphics, *packet);
}

void CDrawMgr::Flush() {
  if (CWin32Graphics* graphics = Graphics()) {
    SortOrder();
    const DrawPacket* buffer = packets_[currentBuffer_];
    const uint64_t* order = order_[currentBuffer_];
    for (int i = 0; i < count_; ++i) SubmitToQuads(*graphics, buffer[order[i] & kIndexMask]);
  }
  constexpr int kDrawTexBytes = static_cast<int>(sizeof(CDrawTex));
  // Must come before Flip, which sets the count back to 0.
  std::snprintf(drawRectText_, sizeof drawRectText_, "DrawRect : %d / ", count_);
  std::snprintf(drawTexText_, sizeof drawTexText_, "malloc  DrawTex Num : %d / DrawTex size %d Byte [ %d kByte]",
                liveDrawTex_, liveDrawTex_ * kDrawTexBytes, liveDrawTex_ * kDrawTexBytes / 1024);
  Flip();
}

void CDrawMgr::Flip() {
  // The old packets are never read past the count, so the buffer is not cleared.
  currentBuffer_ = nextBuffer_;
  nextBuffer_ = 1 - currentBuffer_;
  count_ = 0;
  // An empty list is in order, so a frame without packets skips the sort.
  sorted_ = true;
  refusedThisFrame_ = false;
}

// Searches the group's own run of 768 slots from the bottom: group 2 owns slots 1536 to 2303.
CDrawTex* CDrawMgr::TakeSlot(int group, uint32_t ownerId) {
  if (group < 0 || group >= kGroups) return nullptr;
  for (int slot = group * kGroupSlots; slot < (group + 1) * kGroupSlots; ++slot) {
    if (slotInUse_[slot] != 0) continue;
    auto* drawTex = new CDrawTex(this, slot, ownerId);
    slotInUse_[slot] = 1;
    slotDrawTex_[slot] = drawTex;
    ++liveDrawTex_;
    // The constructor's template has layer 0, so the group is written in afterwards.
    drawTex->packet.layer = static_cast<uint8_t>(group);
    return drawTex;
  }
  return nullptr;
}

// Reached from the drawable's destructor. The in-use check keeps the live count from dropping
// twice for one slot.
void CDrawMgr::FreeSlot(int slot) {
  if (slot < 0 || slot >= kPoolSlots || slotInUse_[slot] == 0) return;
  slotInUse_[slot] = 0;
  slotDrawTex_[slot] = nullptr;
  --liveDrawTex_;
}

CDrawTex* CDrawMgr::CreateDrawTex(int group, uint32_t ownerId) { return TakeSlot(group, ownerId); }

CDrawTex* CDrawMgr::CreateDrawTexFrom(int group, uint32_t ownerId, const DrawPacket* packet) {
  CDrawTex* drawTex = TakeSlot(group, ownerId);
  // Copies the whole packet, so its layer replaces the one from TakeSlot while the slot still
  // counts towards the group.
  if (drawTex != nullptr && packet != nullptr) DrawPacket::Copy(&drawTex->packet, packet);
  return drawTex;
}

CDrawTex* CDrawMgr::CreateDrawTexEx(int group, uint32_t ownerId, int32_t textureId) {
  CDrawTex* drawTex = TakeSlot(group, ownerId);
  if (drawTex != nullptr) drawTex->packet.textureId = textureId;
  return drawTex;
}

void CDrawMgr::ReleaseDrawTex(uint32_t ownerId) {
  for (CDrawTex* drawTex : slotDrawTex_) {
    // The destructor clears the array entry through FreeSlot; the loop holds its own copy of the
    // pointer and the array never moves.
    if (drawTex != nullptr && drawTex->OwnerId() == ownerId) delete drawTex;
  }
}

bool CDrawMgr::Holds(const CDrawTex* drawTex) const {
  return drawTex != nullptr && std::find(std::begin(slotDrawTex_), std::end(slotDrawTex_), drawTex) != std::end(slotDrawTex_);
}

CDrawTex* CDrawMgr::DrawTexInSlot(int slot) const {
  return slot >= 0 && slot < kPoolSlots ? slotDrawTex_[slot] : nullptr;
}
