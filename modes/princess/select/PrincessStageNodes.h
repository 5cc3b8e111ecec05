// PrincessStageNodes: the stage select's map nodes built from the stage rows - pictures, cursor boxes, which stages may be chosen, the neighbour in each direction, the hops, the picture variants and the cursor's key repeat.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"

struct PRINCESS_MAPSETTING;
struct PrincessSaveRecord;

namespace princessselect {

// One node per stage row, at most one per per-stage record of the save: a
// stage past them could never be recorded, so it gets no node.
inline constexpr int kMaxNodes = 40;
inline constexpr int8_t kNoNode = -1;
// Required stage r is cleared when flag kClearedFlagBase + r is set; a
// required index from kRequiredLimit on names no flag and never clears.
inline constexpr int kClearedFlagBase = 50;
inline constexpr int kRequiredLimit = 206;
// The stage whose pictures follow the princess's picture variant.
inline constexpr int kVariantStage = 29;
inline constexpr int kVariants = 3;
inline constexpr float kVariantStep = 24.0f;
inline constexpr int kVariantFlags[kVariants] = {-1, 10, 11};  // variant 0 needs none
// Hops: a stage still to play hops on its own; the variant stage jumps higher.
inline constexpr float kHopStart = 0.1f;
inline constexpr float kHopSpeed = 4.0f;
inline constexpr float kVariantHopSpeed = 8.0f;
inline constexpr float kHopGravity = 0.5f;
// The cursor's key repeat: the first press, then 30 frames, then every 5.
inline constexpr int32_t kRepeatFirst = 30;
inline constexpr int32_t kRepeatNext = 5;
inline constexpr float kCursorEase = 0.3f;

enum Direction : int { kLeft = 0, kRight = 1, kUp = 2, kDown = 3, kDirections = 4 };
// The control set's direction bits, in the order the moves are looked at.
inline constexpr uint32_t kDirectionBits[kDirections] = {0x4, 0x8, 0x1, 0x2};

struct StageNode {
  TexRect smallPicture;  // texture 20
  Vec2 drawnOffset;
  Vec2 drawnSize;
  RectF cursorBox;       // relative to the position
  TexRect bigPicture;
  Vec2 position;
  Vec2 cursorPoint;
  float hopHeight = 0.0f;
  float hopSpeed = 0.0f;
  std::array<int8_t, kDirections> neighbour{kNoNode, kNoNode, kNoNode, kNoNode};
  bool selectable = false;
  bool cleared = false;

  bool Airborne() const { return hopHeight > 0.0f; }
  bool Falling() const { return hopHeight > 0.0f && hopSpeed < 0.0f; }
  bool Shown() const { return drawnSize.x >= 32.0f || selectable; }
};

// Whether flag n is set; the save's flag test by default.
using FlagTest = bool (*)(int flag);

// A node from its stage row: the pictures (the variant stage's moved down by
// variant x 24; a variant outside 0-2 counts as 0), the boxes, whether every
// required stage is cleared, and whether the stage itself is.
StageNode BuildNode(const PRINCESS_MAPSETTING& row, int index, int variant, FlagTest flags);
// Whether every required index is negative (none) or a cleared stage below 206.
bool RequirementsMet(const PRINCESS_MAPSETTING& row, FlagTest flags);
// Each selectable node's nearest selectable neighbour in each direction, on a
// score that weighs the horizontal distance less; ties keep the earlier node.
void LinkNeighbours(StageNode* nodes, int count);

// One frame of a node's hop: a selectable stage not yet cleared starts a new
// hop once it is down; a hop rises, slows and lands at 0.
void StepHop(StageNode& node);
// Starts a hop of that speed unless the node is in the air.
void StartHop(StageNode& node, float speed);

// The variant after `variant` (0 -> 1 -> 2 -> 0) skipping the locked ones;
// the same variant when none other is open. Outside 0-2 counts as 0.
int NextVariant(int variant, FlagTest flags);
// Moves the variant stage's pictures to the row's own plus variant x 24.
void ApplyVariant(StageNode& node, const PRINCESS_MAPSETTING& row, int variant);

// The cursor's moves of one frame: newly pressed directions move at once and
// restart the repeat at 30 frames; a held one moves again when the repeat has
// run out and restarts it at 5; otherwise the repeat counts down. Returns the
// node reached (the same one when nothing moved).
int StepMove(const StageNode* nodes, int count, int current, uint32_t pressed, uint32_t held, int32_t& repeat);

// The node count for a stage table of that many rows.
inline int NodeCountFor(uint32_t rows) { return rows < static_cast<uint32_t>(kMaxNodes) ? static_cast<int>(rows) : kMaxNodes; }

}  // namespace princessselect
