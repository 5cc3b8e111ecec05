// The effect pool's slots, spawning, per-frame update and drawing.
#include "world/effect/EffectPool.h"

#include "compat/Log.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/EffectLayoutFlag.h"
#include "world/effect/EffectScripts.h"

namespace {

// Keeps a fixed array of effect slots and drives them by index: EffectEntry claims a free slot,
// EffectUpdate runs its script and EffectDraw submits its sprite. The drawables belong to the
// game's draw manager, so these calls drop sprites whose manager is gone before they touch a slot.
// Slots without sprites still spawn and run on packets of their own, but draw nothing until
// EffectRecreateSprites has attached drawables.
EffectSlot g_slots[kEffectSlotCount];
int g_drawGroup = 0;
// The manager the slots' drawables came from, and the pool slot of slot 0's.
CDrawMgr* g_manager = nullptr;
int g_firstPoolSlot = -1;

bool ValidIndex(int index) { return index >= 0 && index < kEffectSlotCount; }

CDrawMgr* CurrentManager() {
  Global* global = Global::Existing();
  return global != nullptr ? global->drawMgr : nullptr;
}

// The game state deletes its draw manager, and every drawable with it, when it
// shuts down; the slots then forget their sprites instead of touching freed
// ones. A manager made again at the same address is told apart by its pool:
// slot 0's drawable is not in it.
void ForgetStaleSprites() {
  if (g_manager == nullptr) return;
  // The pointer comparison comes first, so g_manager is dereferenced only while it is the live
  // manager.
  if (CurrentManager() == g_manager && g_manager->DrawTexInSlot(g_firstPoolSlot) == g_slots[0].sprite) return;
  for (EffectSlot& s : g_slots) s.sprite = nullptr;
  g_manager = nullptr;
  g_firstPoolSlot = -1;
}

}  // namespace

EffectSlot& EffectSlotAt(int index) { return g_slots[index]; }

int EffectEntry(int world, int layer, float x, float y, float z, int type, int group, float p1, float p2) {
  if (type < kEffectTypeFirst || type > kEffectTypeLast) {
    compat::LogLine("effect: type %d is not an effect type; nothing spawned", type);
    return -1;
  }
  ForgetStaleSprites();
  for (int i = 0; i < kEffectSlotCount; ++i) {
    EffectSlot& s = g_slots[i];
    if (s.active != 0) continue;
    s.Reset();
    s.scaleX = s.scaleY = 1.0f;
    s.x = x;
    s.y = y;
    s.z = z;
    s.type = type;
    s.group = group;
    s.p1 = p1;
    s.p2 = p2;
    s.vx = s.vy = s.extra = 0.0f;
    s.active = 1;
    s.started = 0;
    s.tiled = 0;
    s.world = world != 0 ? 1 : 0;
    DrawPacket& p = s.Packet();
    p.classic = EffectSmallLayout() ? 1 : 0;
    p.kind = s.world != 0 ? DrawPacket::kDrawTexSprite : DrawPacket::kScreenSpriteCopy;
    // Only the low four bits are kept, so a layer of 18 becomes 2.
    p.layer = static_cast<uint8_t>(layer & 0xF);
    return i;
  }
  return -1;
}

void EffectUpdate(int index) {
  if (!ValidIndex(index)) return;
  ForgetStaleSprites();
  EffectSlot& s = g_slots[index];
  if (s.active == 0 || s.type < kEffectTypeFirst || s.type > kEffectTypeLast) return;
  RunEffectScript(index);
}

void EffectUpdateAll() {
  // Slots run in index order, so a child spawned into a higher slot runs in this same pass, while
  // one spawned into a lower slot waits for the next.
  for (int i = 0; i < kEffectSlotCount; ++i) EffectUpdate(i);
}

// Group 0 on either side matches: with draw group 2, slots of groups 2 and 0 are drawn and those
// of group 3 are not.
bool EffectGroupDrawn(int group) { return group == g_drawGroup || g_drawGroup == 0 || group == 0; }

void EffectDraw(int index) {
  if (!ValidIndex(index)) return;
  ForgetStaleSprites();
  EffectSlot& s = g_slots[index];
  if (s.active == 0 || s.sprite == nullptr || !EffectGroupDrawn(s.group)) return;
  if (s.tiled != 0) {
    s.sprite->DrawTile();
  } else {
    s.sprite->Draw();
  }
}

void EffectDrawAll() {
  for (int i = 0; i < kEffectSlotCount; ++i) EffectDraw(i);
}

void EffectClearAll() {
  ForgetStaleSprites();
  for (EffectSlot& s : g_slots) s.Reset();
}

void EffectReleaseSprites() {
  // This must come first: drawables of a manager that is gone were deleted with it, and the loop
  // would delete them twice.
  ForgetStaleSprites();
  for (EffectSlot& s : g_slots) {
    delete s.sprite;
    s.sprite = nullptr;
    s.active = 0;
    s.type = 0;
  }
  g_manager = nullptr;
  g_firstPoolSlot = -1;
}

void EffectRecreateSprites() {
  EffectReleaseSprites();
  CDrawMgr* manager = Global::GetInstance()->drawMgr;
  if (manager != nullptr) {
    for (EffectSlot& s : g_slots) {
      s.sprite = manager->CreateDrawTexEx(kEffectDrawGroup, kEffectOwnerId, kEffectDefaultTexture);
    }
    if (g_slots[0].sprite != nullptr) {
      g_manager = manager;
      g_firstPoolSlot = g_slots[0].sprite->Slot();
    } else {
      // Slot 0's drawable is what ForgetStaleSprites checks, so without it the others could not be
      // tracked and are given up too.
      for (EffectSlot& s : g_slots) delete s.sprite, s.sprite = nullptr;
    }
  }
  // Clearing after the sprites are attached makes Reset write to the new drawables' packets.
  EffectClearAll();
}

bool EffectIsHighDefinition() { return !LookFlag() && !EffectSmallLayout(); }
void EffectSetSmallLayout(bool small) { SetEffectLayoutSmall(small); }
void EffectSetDrawGroup(int group) { g_drawGroup = group; }
int EffectDrawGroup() { return g_drawGroup; }
