// The evil-lord sample unit sheet: one block of walking figures per unit look, one cell per single figure.
#include "tools/sample/SampleSatanSheet.h"

#include <cmath>
#include <stdexcept>

namespace hgtools {
namespace {

// A block is 4 cells of 32 pixels, so 128 pixels wide. Origin uses the same size downwards, where
// the four direction rows have to fit, so a change to the frame count also moves the rows of
// blocks.
constexpr int kBlock = kSampleSatanCell * kSampleSatanFrames;
// 1024 / 128 gives 8 blocks to a row, and the sheet's 512 pixels of height give four rows, so
// block numbers run from 0 to 31.
constexpr int kBlocksAcross = static_cast<int>(kSampleSatanSheetWidth) / kBlock;
// Single figures are packed 16 to a block, so the 32 of them take blocks 28 and 29; BlockOf must
// not hand out either number.
constexpr int kFirstSingleBlock = 28;
constexpr int kSingles = 32;
constexpr uint32_t kOutline = 0xFF202020u;  // opaque black would be see-through
constexpr uint32_t kEye = 0xFFFFFFFFu;
constexpr uint32_t kPip = 0xFFF0D020u;

// Gives each look its own block number; two looks with the same number would paint over each
// other. The form is added to the start of a run: the own side's kPower has 5 to 8, the foe's 20
// to 23. The side matters just for kSpeed, kPower and kShot; the other shapes ignore foe. The form
// is not checked here, so SampleSatanFigureOf does that first.
int BlockOf(SampleSatanShape shape, int form, bool foe) {
  switch (shape) {
    case SampleSatanShape::kLord: return 0;
    // Block 1 holds the lord's assault pose, drawn from x 224: the first bat form moves to the free last block.
    case SampleSatanShape::kSpeed: return foe ? 16 + form : form == 0 ? 31 : 1 + form;
    case SampleSatanShape::kPower: return (foe ? 20 : 5) + form;
    case SampleSatanShape::kShot: return (foe ? 24 : 9) + form;
    case SampleSatanShape::kGuardian: return 13;
    case SampleSatanShape::kMinister: return 14 + form;
    case SampleSatanShape::kImp: return 30;
  }
  return 0;
}

uint32_t BodyColour(SampleSatanShape shape, bool foe) {
  switch (shape) {
    case SampleSatanShape::kLord: return 0xFF8030C0u;
    case SampleSatanShape::kSpeed: return foe ? 0xFFE08020u : 0xFF30C0A0u;
    case SampleSatanShape::kPower: return foe ? 0xFFD03030u : 0xFF40A040u;
    case SampleSatanShape::kShot: return foe ? 0xFFC02060u : 0xFF3060D0u;
    case SampleSatanShape::kGuardian: return 0xFF7090B0u;
    case SampleSatanShape::kMinister: return 0xFF2040C0u;
    case SampleSatanShape::kImp: return 0xFFB0D030u;
  }
  return 0xFFFFFFFFu;
}

// Draws in the coordinates of one cell whose top-left corner on the sheet is (x_, y_). It keeps a
// reference to the sheet, which must outlive it. Later calls cover earlier ones, so figures are
// built from back to front.
class Painter {
 public:
  Painter(ImageWriter& sheet, int x, int y, uint32_t tint) : sheet_(sheet), x_(x), y_(y), tint_(tint) {}
  // A filled rectangle with a dark outline around it.
  void Box(int x, int y, int w, int h, uint32_t argb) {
    // The outline is a larger rectangle laid down first, one pixel wider on each side, and the
    // body then covers its middle. A box therefore needs a free pixel around it to keep its
    // outline inside the cell.
    sheet_.Fill(x_ + x - 1, y_ + y - 1, w + 2, h + 2, kOutline ^ tint_);
    Plain(x, y, w, h, argb);
  }
  // The tint is XORed into the colour: 0 leaves it alone, and 0x00FF0000 turns 0xFF8030C0 into
  // 0xFF7F30C0. Bits set in the tint's top byte would change the opacity as well.
  void Plain(int x, int y, int w, int h, uint32_t argb) { sheet_.Fill(x_ + x, y_ + y, w, h, argb ^ tint_); }
  // Tests the centre of each pixel in the cell against the radius, hence the 0.5. Since the loops
  // cover just this cell, a disc near the edge is cut off there, which Plain and Box do not do.
  void Disc(float cx, float cy, float r, uint32_t argb) {
    for (int y = 0; y < kSampleSatanCell; ++y) {
      for (int x = 0; x < kSampleSatanCell; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float dy = static_cast<float>(y) + 0.5f - cy;
        if (dx * dx + dy * dy <= r * r) sheet_.Set(x_ + x, y_ + y, argb ^ tint_);
      }
    }
  }
  // Stacks one-pixel rows that widen towards the middle: r = 3 gives widths 1, 3, 5, 7, 5, 3, 1.
  // The shape reaches r pixels from its centre each way, so it is 2r + 1 across.
  void Diamond(int cx, int cy, int r, uint32_t argb) {
    for (int dy = -r; dy <= r; ++dy) {
      const int half = r - std::abs(dy);
      Plain(cx - half, cy + dy, 2 * half + 1, 1, argb);
    }
  }

 private:
  ImageWriter& sheet_;
  int x_;
  int y_;
  uint32_t tint_;
};

// One walking cell: the body by shape, its eyes toward the facing, a pip per form.
void DrawWalker(Painter& p, SampleSatanShape shape, int form, bool foe, int direction, int frame) {
  const uint32_t body = BodyColour(shape, foe);
  // Frames 0 and 2 come out alike, as do 1 and 3, where the figure sits one pixel lower; the
  // four-frame walk alternates between two pictures.
  const int bob = frame % 2;
  const int grow = form;  // stronger forms are larger
  int eyeY = 11 + bob;
  switch (shape) {
    case SampleSatanShape::kLord:
      p.Box(5, 10 + bob, 22, 19, 0xFF401060u);  // cape
      p.Box(9, 8 + bob, 14, 14, body);
      p.Box(10, 4 + bob, 12, 3, 0xFFF0D020u);  // crown
      p.Plain(10, 2 + bob, 2, 2, 0xFFF0D020u);
      p.Plain(15, 1 + bob, 2, 3, 0xFFF0D020u);
      p.Plain(20, 2 + bob, 2, 2, 0xFFF0D020u);
      break;
    case SampleSatanShape::kSpeed:
      // The body grows by whole pixels while its left edge moves by grow / 2, rounded down: forms
      // 0 to 3 are 8, 9, 10 and 11 wide and start at x 12, 12, 11 and 11. The wings shift outwards
      // by the same half.
      p.Box(12 - grow / 2, 8 + bob, 8 + grow, 18, body);
      p.Box(3 - grow / 2, 10 + (frame % 2) * 3, 7, 4, body);  // wings beat with the frames
      p.Box(22 + grow / 2, 10 + (frame % 2) * 3, 7, 4, body);
      break;
    case SampleSatanShape::kPower:
      p.Box(6 - grow, 12 + bob, 20 + 2 * grow, 16, body);
      p.Box(11, 6 + bob, 10, 7, body);
      eyeY = 8 + bob;
      break;
    case SampleSatanShape::kShot:
      p.Box(10 - grow / 2, 13 + bob, 12 + grow, 15, body);
      p.Box(11, 5 + bob, 10, 8, body);
      p.Plain(25, 4, 2, 24, 0xFF806040u);  // staff
      p.Disc(26.0f, 4.0f, 3.0f, 0xFFFFE080u);
      eyeY = 8 + bob;
      break;
    case SampleSatanShape::kGuardian:
      p.Box(7, 5 + bob, 18, 22, body);
      p.Plain(14, 9 + bob, 4, 12, 0xFFE0E0E0u);  // the shield's emblem
      p.Plain(11, 13 + bob, 10, 4, 0xFFE0E0E0u);
      eyeY = -100;  // the shield hides the face
      break;
    case SampleSatanShape::kMinister:
      // The robe's colour tells the two minister forms apart, which is why the pips at the end
      // leave this shape out.
      p.Box(8, 13 + bob, 16, 16, form == 0 ? body : 0xFF6030A0u);
      p.Box(11, 8 + bob, 10, 6, 0xFFE0B090u);  // face
      p.Box(12, 2 + bob, 8, 6, 0xFFF8F8F8u);   // tall white hat
      p.Plain(9, 7 + bob, 14, 1, 0xFFF8F8F8u);
      eyeY = 10 + bob;
      break;
    case SampleSatanShape::kImp:
      p.Box(10, 14 + bob, 12, 12, body);
      p.Plain(10, 11 + bob, 2, 3, 0xFFF0F0F0u);  // horns
      p.Plain(20, 11 + bob, 2, 3, 0xFFF0F0F0u);
      eyeY = 17 + bob;
      break;
  }
  // Eyes: none from behind (up), one to the side, two facing the viewer.
  if (direction == 1) p.Plain(19, eyeY, 2, 2, kEye);
  if (direction == 2) {
    p.Plain(12, eyeY, 2, 2, kEye);
    p.Plain(18, eyeY, 2, 2, kEye);
  }
  if (direction == 3) p.Plain(11, eyeY, 2, 2, kEye);
  // Drawn last so that the body cannot cover them. Form 0 has none; form 3 has three, at x 4, 8
  // and 12.
  for (int pip = 0; pip < form && shape != SampleSatanShape::kMinister; ++pip) p.Plain(4 + 4 * pip, 29, 2, 2, kPip);
}

void DrawSingle(Painter& p, int index) {
  switch (index) {
    case 0: p.Disc(16, 16, 6, 0xFFA040FFu); p.Disc(16, 16, 3, 0xFFFFFFFFu); break;  // dark bolt
    case 1: p.Plain(6, 15, 20, 2, 0xFF906030u); p.Diamond(26, 16, 3, 0xFFC0C0C0u); break;  // arrow
    case 2:  // the goddess's crystal
      p.Diamond(16, 14, 12, 0xFF40E0F0u);
      p.Diamond(16, 14, 6, 0xFFFFFFFFu);
      p.Plain(8, 27, 16, 4, 0xFF808080u);
      break;
    case 3: p.Diamond(16, 16, 11, 0xFFFF6010u); break;   // fire
    case 4: p.Diamond(16, 16, 11, 0xFF30C030u); break;   // plant
    case 5: p.Diamond(16, 16, 11, 0xFFE0E020u); break;   // insect
    case 6: p.Diamond(16, 16, 11, 0xFF2080FFu); break;   // water
    case 7: p.Disc(16, 16, 12, 0xFFFF4000u); p.Disc(16, 14, 7, 0xFFFFD040u); break;  // flame
    case 8: p.Diamond(16, 16, 12, 0xFF108010u); p.Diamond(16, 16, 5, 0xFF60FF60u); break;  // thorn
    case 9:  // a swarm of specks
      // The multipliers and the remainder scatter the specks the same way on each run: k = 2 lands
      // at (17, 25), k = 3 at (24, 10). Offsets stay at 25 or less, so a 3-pixel speck ends by
      // pixel 30.
      for (int k = 0; k < 12; ++k) p.Plain(3 + (k * 7) % 26, 3 + (k * 11) % 26, 3, 3, 0xFFE0E000u);
      break;
    case 10: p.Plain(10, 2, 12, 30, 0xFF80D0FFu); p.Plain(13, 0, 6, 32, 0xFFFFFFFFu); break;  // geyser
    case 11:  // the fort's walls and gate
      p.Box(2, 8, 28, 22, 0xFF909090u);
      p.Plain(12, 18, 8, 12, 0xFF503020u);
      for (int k = 0; k < 4; ++k) p.Plain(3 + 7 * k, 4, 5, 4, 0xFF909090u);
      break;
    case 12: p.Box(10, 10, 12, 14, 0xFF707070u); p.Plain(14, 4, 4, 8, 0xFF404040u); break;  // turret
    default: p.Disc(16, 16, 8, 0xFFFF00FFu); break;
  }
}

// Numbers the blocks row by row: block 13 is column 5 of row 1, so its corner is (640, 128).
void Origin(int block, int* x, int* y) {
  *x = block % kBlocksAcross * kBlock;
  *y = block / kBlocksAcross * kBlock;
}

}  // namespace

SampleSatanFigure SampleSatanFigureOf(SampleSatanShape shape, int form, bool foe) {
  const int forms = shape == SampleSatanShape::kMinister ? 2 : shape == SampleSatanShape::kLord ||
                                                                     shape == SampleSatanShape::kGuardian ||
                                                                     shape == SampleSatanShape::kImp
                                                                 ? 1
                                                                 : 4;
  // Without this check a form too high would quietly land on another look: kPower form 4 would
  // give block 9, which is kShot form 0.
  if (form < 0 || form >= forms) throw std::out_of_range("no such figure form");
  SampleSatanFigure figure;
  Origin(BlockOf(shape, form, foe), &figure.u, &figure.v);
  return figure;
}

SampleSatanFigure SampleSatanSingleFigure(int index) {
  if (index < 0 || index >= kSingles) throw std::out_of_range("no such single figure");
  SampleSatanFigure figure;
  Origin(kFirstSingleBlock + index / 16, &figure.u, &figure.v);
  // Cells fill the block four to a row. Index 5 starts from block 28 at (512, 384) and lands one
  // cell right and one down, at (544, 416); index 17 is cell 1 of block 29, at (672, 384).
  figure.u += index % 16 % kSampleSatanFrames * kSampleSatanCell;
  figure.v += index % 16 / kSampleSatanFrames * kSampleSatanCell;
  figure.single = true;
  return figure;
}

ImageWriter SampleSatanUnitSheet(uint32_t tint) {
  ImageWriter sheet(kSampleSatanSheetWidth, kSampleSatanSheetHeight, 0x00000000u);
  struct Look {
    SampleSatanShape shape;
    int forms;
    bool foe;
  };
  using S = SampleSatanShape;
  // The form counts must agree with those in SampleSatanFigureOf: a higher one throws there, a
  // lower one leaves blocks blank. Together the looks fill 29 blocks, all but 1, 28 and 29.
  constexpr Look kLooks[] = {{S::kLord, 1, false},     {S::kSpeed, 4, false}, {S::kPower, 4, false},
                             {S::kShot, 4, false},     {S::kGuardian, 1, false}, {S::kMinister, 2, false},
                             {S::kImp, 1, false},      {S::kSpeed, 4, true},  {S::kPower, 4, true},
                             {S::kShot, 4, true}};
  for (const Look& look : kLooks) {
    for (int form = 0; form < look.forms; ++form) {
      const SampleSatanFigure figure = SampleSatanFigureOf(look.shape, form, look.foe);
      for (int direction = 0; direction < 4; ++direction) {
        for (int frame = 0; frame < kSampleSatanFrames; ++frame) {
          Painter painter(sheet, figure.u + frame * kSampleSatanCell, figure.v + direction * kSampleSatanCell, tint);
          DrawWalker(painter, look.shape, form, look.foe, direction, frame);
        }
      }
    }
  }
  // The lord's assault pose, one cell per direction at x 224: the lord with its arms raised.
  for (int direction = 0; direction < 4; ++direction) {
    // x 224 is the last column of block 1, which BlockOf gives to no look, so the pose overwrites
    // no walking figure.
    Painter painter(sheet, kSampleSatanAssaultPoseU, direction * kSampleSatanCell, tint);
    DrawWalker(painter, S::kLord, 0, false, direction, 0);
    painter.Box(2, 4, 5, 10, 0xFFF0D020u);
    painter.Box(25, 4, 5, 10, 0xFFF0D020u);
  }
  // The bound is the last index that has its own case in DrawSingle; a new figure needs both
  // changed. Cells from 13 on keep the transparent background.
  for (int index = 0; index <= 12; ++index) {
    const SampleSatanFigure figure = SampleSatanSingleFigure(index);
    Painter painter(sheet, figure.u, figure.v, tint);
    DrawSingle(painter, index);
  }
  return sheet;
}

}  // namespace hgtools
