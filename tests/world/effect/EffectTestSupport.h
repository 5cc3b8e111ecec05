// The effect tests' fixture: the game state with a draw manager, the pool's drawables made, a seeded generator and the large layout.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "compat/win32/Random.h"
#include "runtime/Global.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "world/effect/EffectPool.h"

namespace effecttest {

class EffectFixture : public servicestest::GlobalFixture {
 protected:
  EffectFixture() {
    AddDrawing();
    compat::srand(1);
    EffectSetSmallLayout(false);
    EffectSetDrawGroup(0);
    EffectRecreateSprites();
  }
  ~EffectFixture() override {
    EffectReleaseSprites();
    EffectSetSmallLayout(false);
    EffectSetDrawGroup(0);
    SetLookFlag(false);
  }

  static EffectSlot& Slot(int index) { return EffectSlotAt(index); }
  // Spawns on the world layer 3 of group 0 with the given parameters.
  static int Spawn(int type, float x = 100.0f, float y = 100.0f, float p1 = 0.0f, float p2 = 0.0f) {
    return EffectEntry(1, 3, x, y, 0.0f, type, 0, p1, p2);
  }
  static std::vector<int> ActiveOfType(int type) {
    std::vector<int> found;
    for (int i = 0; i < kEffectSlotCount; ++i) {
      if (Slot(i).active != 0 && Slot(i).type == type) found.push_back(i);
    }
    return found;
  }
  static int ActiveCount() {
    int count = 0;
    for (int i = 0; i < kEffectSlotCount; ++i) count += Slot(i).active;
    return count;
  }
  // The packets the pool submits this frame (the manager's list emptied first).
  int DrawnPackets() {
    global_->drawMgr->Flush();
    EffectDrawAll();
    return global_->drawMgr->PacketCount();
  }
};

}  // namespace effecttest
