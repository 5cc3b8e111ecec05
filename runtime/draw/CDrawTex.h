// CDrawTex: a persistent drawable from the draw manager's pool, a packet template submitted again every frame.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"

class CDrawMgr;

class CDrawTex {
 public:
  // Called before each submission; it may change the template.
  using Callback = void (*)(CDrawTex* drawable, uintptr_t userData);

  static constexpr int kDefaultTileCount = 2;

  // Frees its pool slot; deleting a drawable directly is allowed.
  virtual ~CDrawTex();
  CDrawTex(const CDrawTex&) = delete;
  CDrawTex& operator=(const CDrawTex&) = delete;

  // Every submission ends with the manager's EntryPacket of the template and
  // returns its result; the callback runs even when that will fail.
  bool DrawEx(const TexRect& src, const TexRect& dest, float x, float y, float z, float scaleX, float scaleY,
              float rotation);
  bool Draw();
  bool DrawAt(float x, float y, float z);
  bool DrawAtVec(const Vec3& point);
  bool DrawAtXY(float x, float y);
  // The template as a grid of tileCount x tileCount packets covering its
  // rectangle and source; nothing below one tile. The template is unchanged.
  bool DrawTile();
  bool DrawTileAt(const Vec3& point);
  // Position and depth from a 3-D point.
  void SetPosVec(const Vec3& point);
  void SetDestRect(float x, float y, float width, float height) { packet.SetDest({x, y, width, height}); }
  void SetSrcRect(float u, float v, float width, float height) { packet.SetSrc({u, v, width, height}); }

  // Back to the template a new drawable starts with, for a pool slot reused by a new owner object.
  void ResetTemplate();
  void SetCallback(Callback callback, uintptr_t userData) { callback_ = callback, userData_ = userData; }
  uint32_t OwnerId() const { return ownerId_; }
  int Slot() const { return slot_; }
  CDrawMgr* Manager() const { return manager_; }

  // Defaults: enabled, kind 1, texture -1, scale 1, white corners, everything else 0.
  DrawPacket packet{};
  int tileCount = kDefaultTileCount;

 private:
  friend class CDrawMgr;
  CDrawTex(CDrawMgr* manager, int slot, uint32_t ownerId);

  bool Submit();
  void RunCallback();

  int slot_;
  CDrawMgr* manager_;
  Callback callback_ = nullptr;
  uintptr_t userData_ = 0;
  uint32_t ownerId_;
};
