// The stage select's nodes: built from the rows, linked to their neighbours, hopping, and the cursor's moves between them.
#include "modes/princess/select/PrincessStageNodes.h"

#include <cfloat>
#include <cmath>

#include "modes/princess/root/PrincessRecords.h"

namespace princessselect {
namespace {

// Narrow pictures get a taller box, so a small node is as easy to land on.
constexpr float kNarrowBox[4] = {2.2f, 2.1f, 2.2f, 2.8f};
// Factors for left, top, right and bottom, applied to the drawn picture's edges as measured from
// the node's position.
constexpr float kWideBox[4] = {1.2f, 1.7f, 1.2f, 1.3f};
constexpr float kNarrowWidth = 32.0f;
// How far off its axis a neighbour may lie, and how much the horizontal
// distance counts against the vertical.
constexpr float kAxisCone = 0.55f;
// Going 100 sideways scores about 24.5 and going 100 down scores 100, so stages in one row are
// reached before nearer ones off it.
constexpr float kHorizontalWeight = 0.06f;

// Keeps a damaged or unknown variant from indexing past the flags or shifting the picture off its
// rows.
int ClampVariant(int variant) { return variant >= 0 && variant < kVariants ? variant : 0; }

TexRect StageRectOf(const int32_t (&r)[4]) {
  return {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]), static_cast<float>(r[3])};
}

// Variant 0 has a negative flag number and is open even without a flag test; the others need one.
// The index must already be in range.
bool VariantOpen(int variant, FlagTest flags) {
  const int flag = kVariantFlags[variant];
  return flag < 0 || (flags != nullptr && flags(flag));
}

}  // namespace

// A row without requirements passes even with no flag test, while one real requirement without a
// test fails. The highest flag asked for is 50 + 205 = 255.
bool RequirementsMet(const PRINCESS_MAPSETTING& row, FlagTest flags) {
  for (const int32_t r : row.requiredStages) {
    if (r < 0) continue;
    if (r >= kRequiredLimit || flags == nullptr || !flags(kClearedFlagBase + r)) return false;
  }
  return true;
}

StageNode BuildNode(const PRINCESS_MAPSETTING& row, int index, int variant, FlagTest flags) {
  StageNode node;
  node.smallPicture = StageRectOf(row.smallPicture);
  node.bigPicture = StageRectOf(row.bigPicture);
  if (index == kVariantStage) {
    // Variant 2 moves both pictures down by 48 in their texture.
    const float shift = static_cast<float>(ClampVariant(variant)) * kVariantStep;
    node.smallPicture.y += shift;
    node.bigPicture.y += shift;
  }
  const float s = row.pictureScale;
  node.drawnSize = {node.smallPicture.width * s, node.smallPicture.height * s};
  // The position is the picture's foot point: centred across, with three quarters of the height
  // above it and one quarter below.
  node.drawnOffset = {-node.drawnSize.x * 0.5f, -node.drawnSize.y * 0.75f};
  const bool narrow = node.drawnSize.x < kNarrowWidth;
  const float(&k)[4] = narrow ? kNarrowBox : kWideBox;
  // A 32 by 32 picture at scale 1 has its offset at -16, -24 and counts as wide, giving a box from
  // -19.2, -40.8 to 19.2, 10.4.
  node.cursorBox = {node.drawnOffset.x * k[0], node.drawnOffset.y * k[1], (node.drawnSize.x + node.drawnOffset.x) * k[2],
                    (node.drawnSize.y + node.drawnOffset.y) * k[3]};
  node.position = {static_cast<float>(row.nodeX), static_cast<float>(row.nodeY)};
  const RectF& box = node.cursorBox;
  // A quarter down the box for wide pictures, three quarters for narrow ones. The 32 by 32 example
  // puts the cursor 28 above the position.
  node.cursorPoint = {(box.right - box.left) * 0.5f + box.left + node.position.x,
                      (box.bottom - box.top) * (narrow ? 0.75f : 0.25f) + box.top + node.position.y};
  node.selectable = RequirementsMet(row, flags);
  node.cleared = flags != nullptr && flags(kClearedFlagBase + index);
  return node;
}

void LinkNeighbours(StageNode* nodes, int count) {
  if (nodes == nullptr) return;
  float best[kMaxNodes][kDirections];
  // The links are cleared for locked nodes too, so a node that is skipped below keeps no
  // neighbour.
  for (int a = 0; a < count && a < kMaxNodes; ++a) {
    nodes[a].neighbour.fill(kNoNode);
    for (float& score : best[a]) score = FLT_MAX;
  }
  for (int a = 0; a < count && a < kMaxNodes; ++a) {
    StageNode& from = nodes[a];
    if (!from.selectable) continue;
    for (int b = 0; b < count && b < kMaxNodes; ++b) {
      if (b == a || !nodes[b].selectable) continue;
      const float dx = nodes[b].cursorPoint.x - from.cursorPoint.x;
      const float dy = nodes[b].cursorPoint.y - from.cursorPoint.y;
      const float length = std::sqrt(dx * dx + dy * dy);
      // Two nodes on one point lie in no direction from each other.
      if (!(length > 0.0f)) continue;
      const float nx = dx / length;
      const float ny = dy / length;
      // At 100 right and 100 down the base is about 103. Dividing by 0.707 offers about 146 to the
      // right, and dividing again offers about 206 downwards.
      float score = std::sqrt(kHorizontalWeight * dx * dx + dy * dy);
      const auto offer = [&](int direction) {
        if (score < best[a][direction]) {
          best[a][direction] = score;
          from.neighbour[direction] = static_cast<int8_t>(b);
        }
      };
      // Along an axis the score grows as the way turns off it; a node
      // ahead on both axes takes both divisions for the second.
      const auto along = [&](float n, int negative, int positive) {
        if (n < -kAxisCone) {
          score /= -n;
          offer(negative);
        } else if (n > kAxisCone) {
          score /= n;
          offer(positive);
        }
      };
      // The larger part of a unit direction is at least 0.707, above the cone's 0.55, so a pair
      // off the same point is offered to at least one direction.
      along(nx, kLeft, kRight);
      along(ny, kUp, kDown);
    }
  }
}

void StepHop(StageNode& node) {
  if (!(node.hopHeight > 0.0f)) {
    if (node.selectable && !node.cleared) {
      // The small start height makes the node airborne, and the motion begins on the next call. At
      // speed 4 the hop peaks at 18.1 and lands on the 18th step.
      node.hopHeight = kHopStart;
      node.hopSpeed = kHopSpeed;
    }
    return;
  }
  node.hopHeight += node.hopSpeed;
  // The height takes the old speed before gravity lowers it; swapping the two lines would flatten
  // each hop.
  node.hopSpeed -= kHopGravity;
  if (node.hopHeight <= 0.0f) node.hopHeight = 0.0f;
}

void StartHop(StageNode& node, float speed) {
  if (node.Airborne()) return;
  node.hopHeight = kHopStart;
  node.hopSpeed = speed;
}

// From 1 with variant 2 locked the search goes on to 0, which needs no flag. From 0 with both
// others locked it ends and returns 0.
int NextVariant(int variant, FlagTest flags) {
  const int from = ClampVariant(variant);
  for (int step = 1; step < kVariants; ++step) {
    const int next = (from + step) % kVariants;
    if (VariantOpen(next, flags)) return next;
  }
  return from;
}

// Starts from the row's values instead of the node's, so repeated changes do not add up.
void ApplyVariant(StageNode& node, const PRINCESS_MAPSETTING& row, int variant) {
  const float shift = static_cast<float>(ClampVariant(variant)) * kVariantStep;
  node.smallPicture.y = static_cast<float>(row.smallPicture[1]) + shift;
  node.bigPicture.y = static_cast<float>(row.bigPicture[1]) + shift;
}

int StepMove(const StageNode* nodes, int count, int current, uint32_t pressed, uint32_t held, int32_t& repeat) {
  if (nodes == nullptr || current < 0 || current >= count) return current;
  const auto follow = [&](uint32_t bits, int32_t restart) {
    for (int d = 0; d < kDirections; ++d) {
      if ((bits & kDirectionBits[d]) == 0) continue;
      const int next = nodes[current].neighbour[d];
      if (next < 0 || next >= count) continue;
      // The next direction is followed from the node just reached: left and up together go left
      // first, then up from there, two steps in one frame.
      current = next;
      repeat = restart;
    }
  };
  constexpr uint32_t kAny = 0xF;
  if ((pressed & kAny) != 0) {
    // A press with no neighbour that way leaves the repeat timer as it was.
    follow(pressed, kRepeatFirst);
  } else if (repeat <= 0) {
    repeat = 0;
    follow(held, kRepeatNext);
  } else {
    // The timer runs down whether or not a key is held. After a press it takes 30 frames to reach
    // 0, and a key still held moves on the frame after.
    --repeat;
  }
  return current;
}

}  // namespace princessselect
