// The effect pool: 512 slots of short-lived effects, spawned by type number and run by their type's script.
#pragma once

#include <cstdint>

#include "world/effect/EffectSlot.h"

inline constexpr int kEffectSlotCount = 512;
// Effect types that data may name; anything else is refused at spawn.
inline constexpr int kEffectTypeFirst = 1;
inline constexpr int kEffectTypeLast = 141;
// Owner id of the pool's drawables and the draw-manager group they come from.
inline constexpr uint32_t kEffectOwnerId = 0xD0000000u;
inline constexpr int kEffectDrawGroup = 3;
inline constexpr int32_t kEffectDefaultTexture = 70;

// The slot at index (0-511); the caller keeps the index in range.
EffectSlot& EffectSlotAt(int index);

// Takes the lowest free slot: its index, or -1 when the pool is full or the
// type is not one of 1-141 (logged once per refusal).
int EffectEntry(int world, int layer, float x, float y, float z, int type, int group, float p1, float p2);
// Runs the slot's script once when it is active and its type has one.
void EffectUpdate(int index);
void EffectUpdateAll();
// Submits the slot's sprite when it is active and its group is drawn.
void EffectDraw(int index);
void EffectDrawAll();
void EffectClearAll();
// New drawables for every slot from the game's draw manager, then a clear.
void EffectRecreateSprites();
// Deletes the pool's drawables (the slots keep running without them).
void EffectReleaseSprites();

// The look flag and the small-layout flag are both clear.
bool EffectIsHighDefinition();
void EffectSetSmallLayout(bool small);
void EffectSetDrawGroup(int group);
int EffectDrawGroup();
// Whether a slot of that group is drawn under the current draw group.
bool EffectGroupDrawn(int group);
