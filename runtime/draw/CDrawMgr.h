// CDrawMgr: the frame's sorted draw packets, handed to the quad list once a frame, and the pool of persistent drawables.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"

class CDrawTex;
class CWin32Graphics;
struct SpriteRecord;

// One instance, owned by the game state for the whole run (about 860 kB: keep it
// on the heap). Packets are copied in during the draw passes and drawn at the
// next Flush in key order: layer first, then depth; equal keys in the order they
// were entered. Nothing is allocated per packet or per frame.
class CDrawMgr {
 public:
  static constexpr int kMaxPackets = 3840;
  static constexpr int kBuffers = 2;
  static constexpr int kGroups = 5;
  static constexpr int kGroupSlots = 768;
  static constexpr int kPoolSlots = kGroups * kGroupSlots;
  static constexpr int kStatTextSize = 128;
  // The text written to the debug print when a frame holds all the packets it can.
  static constexpr const char* kFullMessage = "描画パケットがいっぱいです";

  // Packets go to the given texture manager's quad list, or to the program's
  // one texture manager when none is given; with neither they are sorted and
  // dropped at Flush.
  explicit CDrawMgr(CWin32Graphics* graphics = nullptr);
  // Adds the translucent black copies behind an outlined packet (kinds 4 and 5)
  // while the look flag or the classic-graphics path is on.
  virtual void EntryGlow(const DrawPacket* packet);
  // Deletes every pooled drawable still alive.
  virtual ~CDrawMgr();
  CDrawMgr(const CDrawMgr&) = delete;
  CDrawMgr& operator=(const CDrawMgr&) = delete;

  // Copies the packet into this frame's list, stamping its sort key and classic
  // bit into the caller's packet too. False for a missing or disabled packet and
  // once the frame holds kMaxPackets (the first such refusal of a frame writes
  // one debug line).
  bool EntryPacket(DrawPacket* packet);
  // Hands this frame's packets to the quad list in key order, rewrites the
  // statistics texts and starts the next frame's list in the other buffer.
  void Flush();
  // Hands one packet to the quad list at once; the quad's index or negative.
  int FlushPacket(const DrawPacket* packet);

  // A drawable from the lowest free slot of group 0-4 with its default template
  // on that layer; null when the group is full or out of range.
  CDrawTex* CreateDrawTex(int group, uint32_t ownerId);
  // The same with the packet as its template (the packet's layer is kept).
  CDrawTex* CreateDrawTexFrom(int group, uint32_t ownerId, const DrawPacket* packet);
  CDrawTex* CreateDrawTexEx(int group, uint32_t ownerId, int32_t textureId);
  // Deletes every pooled drawable of that owner.
  void ReleaseDrawTex(uint32_t ownerId);

  void SetGraphics(CWin32Graphics* graphics) { graphics_ = graphics; }
  // The texture manager in use: the one given, else the program's.
  CWin32Graphics* Graphics() const;

  // Packets entered since the last Flush.
  int PacketCount() const { return count_; }
  // The i-th packet of this frame in draw order (an empty, disabled packet when
  // there is none).
  const DrawPacket& OrderedPacket(int i);
  int LiveDrawTexCount() const { return liveDrawTex_; }
  CDrawTex* DrawTexInSlot(int slot) const;
  // The drawable is one of this manager's live ones; the pointer is only
  // compared, never read, so a drawable already given back is safe to ask about.
  bool Holds(const CDrawTex* drawTex) const;
  // "DrawRect : n / " and the drawable statistics line, as of the last Flush.
  const char* DrawRectText() const { return drawRectText_; }
  const char* DrawTexText() const { return drawTexText_; }

  // The quad list's view of a packet. A beam keeps only its end points, width,
  // colours and blend: it has no pivot, rotation or scale.
  static void ToSpriteRecord(const DrawPacket& packet, SpriteRecord* record);

  // Layer in the top four bits, depth to 1/10000 of a unit below it, depth 0 in
  // the middle of the layer's range; a depth past about +-13421.77 spills into a
  // neighbouring layer, and one that is no finite number sorts as depth 0.
  static uint32_t SortKey(int layer, float depth);

 private:
  friend class CDrawTex;

  CDrawTex* TakeSlot(int group, uint32_t ownerId);
  void FreeSlot(int slot);
  bool ClassicGraphics() const;
  void SortOrder();
  int SubmitToQuads(CWin32Graphics& graphics, const DrawPacket& packet);
  void Flip();

  // Per buffer: (key << 32 | index into the buffer), sorted on demand.
  uint64_t order_[kBuffers][kMaxPackets] = {};
  uint64_t sortScratch_[kMaxPackets] = {};
  uint8_t slotInUse_[kPoolSlots] = {};
  CDrawTex* slotDrawTex_[kPoolSlots] = {};
  DrawPacket packets_[kBuffers][kMaxPackets] = {};
  int nextBuffer_ = 1;
  int currentBuffer_ = 0;
  int count_ = 0;
  bool sorted_ = true;
  bool refusedThisFrame_ = false;
  int liveDrawTex_ = 0;
  CWin32Graphics* graphics_ = nullptr;
  char drawRectText_[kStatTextSize] = {};
  char drawTexText_[kStatTextSize] = {};
};
