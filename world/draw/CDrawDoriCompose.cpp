// CDrawDori's four compositions: the parts drawn over each other into the field and battle pictures of both looks.
#include "platform/graphics/CWin32Graphics.h"
#include "world/draw/CDrawDori.h"
#include "world/draw/PartPieceSet.h"

using dori_parts::BattleEntry;
using dori_parts::ClassicOrder;
using dori_parts::FieldEntry;
using dori_parts::Info;
using dori_parts::kBase;
using dori_parts::kBody;
using dori_parts::kFoot;
using dori_parts::kHead;
using dori_parts::kLeftHand;
using dori_parts::kRide;
using dori_parts::kRightHand;
using dori_parts::Number;

namespace {

// Part codes beyond the six parts: the ride's front piece.
constexpr int kFront = dori_parts::kPartCount;

// New-look draw orders, lowest first (Z base body, N ride front).
constexpr int kFieldOrder[3][8] = {
    {kRightHand, kLeftHand, kBase, kBody, kHead, kFoot, kFront, kRide},
    {kLeftHand, kBase, kBody, kRide, kHead, kFoot, kFront, kRightHand},
    {kBase, kBody, kHead, kFoot, kLeftHand, kRightHand, kFront, kRide},
};
// Both battle rows share this one order, so the ride covers the body but lies under the head, and
// the right hand ends up over everything.
constexpr int kBattleOrder[8] = {kLeftHand, kBase, kBody, kRide, kHead, kFoot, kFront, kRightHand};

// The rider's lift by ride number 1 to 3 (0 for none or another number).
struct Lifts {
  float ride1, ride2, ride3;
  float For(int32_t ride) const { return ride == 1 ? ride1 : ride == 2 ? ride2 : ride == 3 ? ride3 : 0.0f; }
};
// Y grows downward, so a negative lift raises the rider. The ride 2 value still matters in the new
// look's field, where the ride's front piece takes it although the rider is left out.
constexpr Lifts kFieldLift{-30.0f, -20.0f, -28.0f};
constexpr Lifts kFieldClassicLift{-40.0f, -20.0f, -40.0f};
constexpr Lifts kBattleLift{-60.0f, 0.0f, -60.0f};
constexpr Lifts kBattleClassicLift{-40.0f, 0.0f, -80.0f};

// A swinging hand piece: offset x, offset y over the lift, turn.
struct Swing {
  float dx, dy, angle;
};
// One entry of columns per frame; the pivot is shared by all three, so only the offset and the
// turn change from frame to frame.
struct HandSwing {
  Swing columns[3];
  float pivotX, pivotY;
};
// The field's right-facing row.
constexpr HandSwing kFieldRight{{{0, 0, 0}, {-12, -16, 45}, {30, -3, -56}}, 8, -16};
constexpr HandSwing kFieldLeft{{{-17, 0, 35}, {0, 0, 0}, {-12, -1, 20}}, -17, -13};
// Battle rows 0 and 1.
constexpr HandSwing kBattleRight[2] = {{{{-32, -32, 45}, {52, -6, -56}, {73, -42, -100}}, 16, -32},
                                       {{{51, -1, -52}, {1, 2, 16}, {-8, 0, 0}}, 16, -32}};
constexpr HandSwing kBattleLeft[2] = {{{{-8, 0, 0}, {-32, -2, 20}, {-34, -30, -10}}, -34, -26},
                                      {{{-37, -6, 20}, {-42, 3, 70}, {-8, 0, 0}}, -34, -26}};

// All three columns read the same source cell at x 0, and the frames differ only in offset and
// turn. With ride 1 in the field the lift is -30, so column 1 of the right hand lands at x -12, y
// -46, turned by 45.
void FillSwing(PartPieceSet& set, const HandSwing& swing, int32_t sourceY, int32_t size, float lift) {
  set.count = 3;
  set.pivotX = swing.pivotX;
  set.pivotY = swing.pivotY;
  for (int n = 0; n < 3; ++n) {
    const Swing& s = swing.columns[n];
    set.pieces[n] = {0, sourceY, size, size, s.dx, lift + s.dy, s.angle};
  }
}

// The classic hand cells: where the hand grips in each direction and frame,
// and the anchor of each of the eight right-hand cells.
struct Grip {
  int gx, gy, cell;
};
// Indexed by direction, then frame. The battle picture reuses directions 1 and 3 with frames 1 and
// 2, so a change here moves both pictures.
constexpr Grip kRightGrip[4][3] = {{{11, 11, 1}, {13, 9, 1}, {9, 9, 0}},
                                   {{8, 11, 1}, {7, 9, 2}, {8, 10, 1}},
                                   {{6, 11, 7}, {9, 9, 1}, {5, 9, 3}},
                                   {{9, 11, 7}, {10, 10, 6}, {7, 10, 7}}};
constexpr Grip kLeftGrip[4][3] = {{{5, 10, 0}, {6, 7, 0}, {4, 8, 0}},
                                  {{10, 10, 0}, {10, 9, 0}, {7, 9, 0}},
                                  {{11, 10, 2}, {12, 9, 2}, {10, 9, 2}},
                                  {{8, 11, 2}, {7, 10, 2}, {8, 10, 2}}};
// Indexed by the cell number in a grip. Changing a grip's cell also changes the anchor subtracted
// from it, so the two must be tuned together.
constexpr int kRightAnchor[8][2] = {{5, 14}, {5, 12}, {5, 8}, {5, 6}, {9, 5}, {12, 5}, {12, 9}, {12, 11}};
constexpr int kLeftAnchor = 8;

// A classic hand piece of grip g: cells of size texels, the grip grid in
// units of unit pixels, lowered by drop.
PartPiece HandPiece(const Grip& g, bool right, int32_t size, float unit, float lift, float drop) {
  // The mask keeps the index within the eight anchors; the left hand has one anchor for both axes,
  // whatever its cell.
  const int ax = right ? kRightAnchor[g.cell & 7][0] : kLeftAnchor;
  const int ay = right ? kRightAnchor[g.cell & 7][1] : kLeftAnchor;
  // The offset is grip minus anchor, scaled to pixels. Right hand, direction 0, frame 0 is {11,
  // 11, 1} with anchor {5, 12}: at unit 4 and drop 16 that gives x 24, y lift + 12, read from
  // source x 64.
  return {g.cell * size, 0, size, size, float(g.gx - ax) * unit, lift + float(g.gy - ay) * unit + drop, 0.0f};
}

}  // namespace

uint32_t CDrawDori::ComposeField(const DoriParts& parts) {
  PartComposer composer(PictureGrid::Field());
  const float lift = kFieldLift.For(parts.ride);
  // Ride 2 replaces the rider altogether: base, body, head, feet and hands are skipped, and just
  // the two ride pieces are drawn.
  const bool riderHidden = parts.ride == 2;
  for (int row = 0; row < 3; ++row) {
    for (int part : kFieldOrder[row]) {
      const int32_t number = Number(parts, part);
      const bool riderPart = part != kRide && part != kFront;
      if (riderPart && riderHidden) continue;
      // Number 0 means nothing to draw for body and feet, and any ride hides the feet. Base, head
      // and hands have no such test and are drawn with number 0 too.
      if ((part == kBody && number == 0) || (part == kFoot && (number == 0 || parts.ride != 0))) continue;
      if ((part == kRide || part == kFront) && parts.ride == 0) continue;
      PartPieceSet set;
      set.row = row;
      // Only row 1 swings its hands from a single cell; in rows 0 and 2 they use ordinary frame
      // cells through the last branch.
      if ((part == kRightHand || part == kLeftHand) && row == 1) {
        FillSwing(set, part == kRightHand ? kFieldRight : kFieldLeft, 128, 128, lift);
      } else if (part == kRide) {
        set.Fill(3, 0, row * 128, 128, 128, 0.0f, 0.0f);
      } else if (part == kFront) {
        // The front piece sits in the column after the three frames (3 * 128 = 384). The step of 0
        // repeats it under every frame, and it rises with the rider while the ride itself stays at
        // 0.
        set.Fill(3, 384, row * 128, 128, 0, 0.0f, lift);
      } else {
        set.Fill(3, 0, row * 128, 128, 128, 0.0f, lift);
      }
      // The front piece has no texture or bit of its own, so it must be looked up as the ride.
      const int texturePart = part == kFront ? kRide : part;
      composer.Draw(FieldEntry(texturePart, Number(parts, texturePart)), Info(texturePart).bit, set);
    }
  }
  return composer.Bits();
}

uint32_t CDrawDori::ComposeFieldClassic(const DoriParts& parts) {
  PartComposer composer(PictureGrid::Field());
  const float lift = kFieldClassicLift.For(parts.ride);
  const bool riderHidden = parts.ride == 2;
  for (int dir = 0; dir < 4; ++dir) {
    for (int part : ClassicOrder(dir)) {
      const int32_t number = Number(parts, part);
      // With ride 2 the mount alone is drawn in all four directions.
      if (part != kRide && riderHidden) continue;
      PartPieceSet set;
      set.row = dir;
      switch (part) {
        case kHead: set.Fill(3, 0, dir * 64, 64, 64, 0.0f, lift - 8.0f); break;
        // Unlike the new look, body and feet are drawn even with number 0, and the feet stay while
        // riding.
        case kBody:
        case kFoot: set.Fill(3, 0, dir * 64, 64, 64, 0.0f, lift + 16.0f); break;
        case kRide:
          // This continue leaves the switch and moves on to the next part. A break would fall
          // through to the Draw below with an unfilled set.
          if (number == 0) continue;
          set.Fill(3, 0, dir * 128, 128, 128, 0.0f, -16.0f);
          break;
        default: {
          if (number == 0) continue;
          const bool right = part == kRightHand;
          set.count = 3;
          for (int n = 0; n < 3; ++n) {
            // At 4 pixels a unit, a 64-texel cell spans 16 grip units; the drop of 16 matches the
            // body's own offset.
            set.pieces[n] = HandPiece((right ? kRightGrip : kLeftGrip)[dir][n], right, 64, 4.0f, lift, 16.0f);
          }
          break;
        }
      }
      composer.Draw(FieldEntry(part, number), Info(part).bit, set);
    }
  }
  return composer.Bits();
}

uint32_t CDrawDori::ComposeBattle(const DoriParts& parts) {
  PartComposer composer(PictureGrid::Battle());
  const float lift = kBattleLift.For(parts.ride);
  // Not the same test as riding: a number such as 4 draws the ride but gives no lift and keeps the
  // feet, while ride 2 draws no ride and leaves the rider on the ground.
  const bool rideDrawn = parts.ride > 0 && parts.ride != 2;
  const bool riding = parts.ride == 1 || parts.ride == 3;
  for (int row = 0; row < 2; ++row) {
    for (int part : kBattleOrder) {
      const int32_t number = Number(parts, part);
      if ((part == kBody && number <= 0) || (part == kFoot && (number <= 0 || riding))) continue;
      if ((part == kRide || part == kFront) && !rideDrawn) continue;
      PartPieceSet set;
      set.row = row;
      if (part == kRightHand || part == kLeftHand) {
        // Both rows read the same 256 cell at the top of the hand's texture; the facing comes
        // entirely from the row's swing table.
        FillSwing(set, (part == kRightHand ? kBattleRight : kBattleLeft)[row], 0, 256, lift);
      } else if (part == kRide) {
        set.Fill(3, 0, row * 256, 256, 256, -8.0f, 0.0f);
      } else if (part == kFront) {
        // The source y is fixed at 256 rather than following the row, so both rows show the same
        // front piece.
        set.Fill(3, 512, 256, 256, 0, -8.0f, lift);
      } else {
        set.Fill(3, 0, row * 256, 256, 256, -8.0f, lift);
      }
      const int texturePart = part == kFront ? kRide : part;
      composer.Draw(BattleEntry(texturePart, Number(parts, texturePart)), Info(texturePart).bit, set);
    }
  }
  return composer.Bits();
}

uint32_t CDrawDori::ComposeBattleClassic(const DoriParts& parts) {
  PartComposer composer(PictureGrid::Battle());
  const float lift = kBattleClassicLift.For(parts.ride);
  const bool rideDrawn = parts.ride > 0 && parts.ride != 2;
  // Row 0 faces right (direction 1), row 1 left (direction 3); columns 0 and
  // 1 show cell 1, columns 2 and 3 cell 2.
  for (int row = 0; row < 2; ++row) {
    const int dir = row == 0 ? 1 : 3;
    for (int part : ClassicOrder(dir)) {
      const int32_t number = Number(parts, part);
      PartPieceSet set;
      set.row = row;
      set.count = 4;
      for (int n = 0; n < 4; ++n) {
        const int cell = n / 2 + 1;
        switch (part) {
          // The source y equals dir * 128: 128 for row 0 and 384 for row 1. The ride's cells are
          // twice as large and follow the same rule with 256 and 768.
          case kHead: set.pieces[n] = {cell * 128, row * 256 + 128, 128, 128, 0.0f, lift - 16.0f, 0.0f}; break;
          case kBody:
          case kFoot: set.pieces[n] = {cell * 128, row * 256 + 128, 128, 128, 0.0f, lift + 32.0f, 0.0f}; break;
          case kRide: set.pieces[n] = {cell * 256, row * 512 + 256, 256, 256, 0.0f, 0.0f, 0.0f}; break;
          default: {
            const bool right = part == kRightHand;
            // The field's grips at double scale: 128-texel cells, 8 pixels a unit and a drop of
            // 32. Row 0, cell 1 is {7, 9, 2} with anchor {5, 8}, giving x 16, y lift + 40.
            set.pieces[n] = HandPiece((right ? kRightGrip : kLeftGrip)[dir][cell], right, 128, 8.0f, lift, 32.0f);
            break;
          }
        }
      }
      // Filling the pieces is plain arithmetic, so unwanted parts can be dropped this late;
      // nothing reaches the picture before Draw.
      if (part == kRide && !rideDrawn) continue;
      if ((part == kRightHand || part == kLeftHand) && number <= 0) continue;
      composer.Draw(BattleEntry(part, number), Info(part).bit, set);
    }
  }
  return composer.Bits();
}

// Submits a whole set in one call. Without a graphics instance or a texture it draws nothing and
// reports nothing.
void DrawPartPieceSet(const PartPieceSet& set, const PictureGrid& grid) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr || set.texture == nullptr) return;
  // The set has one y for all its pieces, the centre of its row; each piece's own offset is
  // relative to that.
  const float rowY = float(set.row) * grid.rowHeight + grid.rowCentre;
  graphics->DrawSpriteRegions(rowY, grid.columnWidth, set.texture, set.pivotX, set.pivotY, set.pivotZ, set.colour,
                              set.count, set.pieces);
}
