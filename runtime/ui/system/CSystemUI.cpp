// The system UI sprite set: parts from the texture coordinate table, windows and timer digits.
#include "runtime/ui/system/CSystemUI.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/tables/BalanceTables.h"

namespace {

// Window cells and window columns are bounded so a huge rectangle cannot stall a frame.
constexpr int kMaxWindowCells = 512;

// Corners, edges and centre of a nine-part frame, by column kind and row kind.
enum ColumnKind { kLeftColumn = 0, kMiddleColumn = 1, kRightColumn = 2 };
// Row values step by three so that first part + row + column picks one of nine consecutive parts.
// For style 1, bottom right is 58 + 6 + 2 = 66.
enum RowKind { kTopRow = 0, kMiddleRow = 3, kBottomRow = 6 };

}  // namespace

// Creates both sets in the same pool group under one owner id. A part the pool cannot supply stays
// null in its array, which is why the drawing methods test what Part returns.
CSystemUI::CSystemUI(CDrawMgr* manager, const CCscvTable* texCoords) : manager_(manager), texCoords_(texCoords) {
  CDrawMgr* drawMgr = Manager();
  for (int set = kSwitchable; set <= kLarge; ++set) {
    CDrawTex** parts = set == kLarge ? largeParts_ : parts_;
    for (int i = 0; i < kParts; ++i) {
      CDrawTex* part = drawMgr != nullptr ? drawMgr->CreateDrawTex(kDrawGroup, kOwnerId) : nullptr;
      parts[i] = part;
      if (part == nullptr) continue;
      part->packet.kind = DrawPacket::kScreenSpriteCopy;
      part->packet.scaleX = 1.0f;
      part->packet.scaleY = 1.0f;
    }
  }
  // The large set never changes size; a table too short leaves its last
  // parts as they were made.
  for (int i = 0; i < kParts; ++i) {
    // SetSmall touches only the switchable set, so this is where the large set gets its doubled
    // sizes and its own texture slot.
    if (largeParts_[i] != nullptr) SizeFromRow(largeParts_[i], i, false, kLargeSheetSlot);
  }
  SetSmall(false);
}

// Gives its own parts back to the pool; the draw manager must still be alive.
CSystemUI::~CSystemUI() { Destruct(); }

CSystemUI* CSystemUI::Current() {
  Global* global = Global::Existing();
  return global != nullptr ? global->systemUI : nullptr;
}

// A manager given to the constructor wins. Otherwise the global one is looked up on each call, so
// the result can turn null once the game state is gone.
CDrawMgr* CSystemUI::Manager() const {
  if (manager_ != nullptr) return manager_;
  Global* global = Global::Existing();
  return global != nullptr ? global->drawMgr : nullptr;
}

const CCscvTable* CSystemUI::TexCoords() const {
  if (texCoords_ != nullptr) return texCoords_;
  Global* global = Global::Existing();
  return global != nullptr ? global->texUV : nullptr;
}

// Texture slot, position and offsets are set before the row is looked up, so a missing row still
// rebinds the part but keeps its size and source. A row width of 16 gives 32 pixels in the large
// size and 16 in the small, with the source rectangle scaled alike to match the sheet.
void CSystemUI::SizeFromRow(CDrawTex* part, int i, bool small, int textureSlot) const {
  DrawPacket& packet = part->packet;
  packet.textureId = textureSlot;
  packet.x = 0.0f;
  packet.y = 0.0f;
  packet.offsetX = 0.0f;
  packet.offsetY = 0.0f;
  const tagCscvBallance* row = BalanceTables::BallanceRow(TexCoords(), i);
  if (row == nullptr) return;
  const float factor = small ? 1.0f : 2.0f;
  packet.width = row->value[2] * factor;
  packet.height = row->value[3] * factor;
  packet.SetSrc({row->value[0] * factor, row->value[1] * factor, row->value[2] * factor, row->value[3] * factor});
}

void CSystemUI::SetSmall(bool small) {
  for (int i = 0; i < kParts; ++i) {
    if (parts_[i] != nullptr) SizeFromRow(parts_[i], i, small, kSheetSlot);
  }
  small_ = small ? 1 : 0;
}

// Deletes only parts the manager still holds, and nothing when there is no manager. Every pointer
// becomes null either way, so the destructor can run this again after an explicit call.
void CSystemUI::Destruct() {
  CDrawMgr* drawMgr = Manager();
  auto release = [drawMgr](CDrawTex*& part) {
    if (drawMgr != nullptr && drawMgr->Holds(part)) delete part;
    part = nullptr;
  };
  for (CDrawTex*& part : parts_) release(part);
  for (CDrawTex*& part : largeParts_) release(part);
}

CDrawTex* CSystemUI::Part(int set, int i) const {
  if (i < 0 || i >= kParts) i = kFallbackPart;
  return SetOf(set)[i];
}

// The colour is written into the shared packet and stays there, so each draw has to set its own.
// The scale is put back to 1 because DrawPartAt takes no scale and would draw with whatever the
// packet holds.
void CSystemUI::DrawPart(int i, uint32_t colour, float x, float y, float scaleX, float scaleY, float z) {
  CDrawTex* part = Part(kSwitchable, i);
  if (part == nullptr) return;
  DrawPacket& p = part->packet;
  p.SetColour(colour);
  part->DrawEx({p.srcU, p.srcV, p.srcW, p.srcH}, {p.offsetX, p.offsetY, p.width, p.height}, x, y, z, scaleX, scaleY,
               p.rotation);
  p.scaleX = 1.0f;
  p.scaleY = 1.0f;
}

void CSystemUI::DrawPartAt(int i, uint32_t colour, int set, float x, float y, float z) {
  CDrawTex* part = Part(set, i);
  if (part == nullptr) return;
  part->packet.SetColour(colour);
  part->DrawAt(x, y, z);
}

void CSystemUI::DrawLargePartWhite(int i, float x, float y, float z) { DrawPartAt(i, kWhite, kLarge, x, y, z); }

void DrawTexRect(CDrawTex* drawable, uint32_t colour, float x, float y, float z, int blend, const TexRect& src,
                 const TexRect& dest) {
  if (drawable == nullptr || drawable->Manager() == nullptr) return;
  DrawPacket copy;
  DrawPacket::Copy(&copy, &drawable->packet);
  copy.x = x;
  copy.y = y;
  copy.depth = z;
  // Only the low two bits select the blend, so 5 acts as 1.
  copy.blend = static_cast<uint8_t>(blend & 3);
  copy.SetSrc(src);
  copy.SetDest(dest);
  copy.SetColour(colour);
  drawable->Manager()->EntryPacket(&copy);
}

void CSystemUI::DrawSheetRect(float x, float y, float z, const TexRect& src, const TexRect& dest, uint32_t colour) {
  // Part 0 merely stands in for the sheet: its texture and blend are used, while position, source,
  // destination and colour are all replaced in the copy. The null test is needed here because the
  // blend is read before DrawTexRect makes its own test.
  CDrawTex* sheet = Part(kSwitchable, 0);
  if (sheet != nullptr) DrawTexRect(sheet, colour, x, y, z, sheet->packet.blend, src, dest);
}

void CSystemUI::DrawSheetRectBlend(float x, float y, float z, const TexRect& src, const TexRect& dest,
                                   uint32_t colour, int blend) {
  DrawTexRect(Part(kSwitchable, 0), colour, x, y, z, blend, src, dest);
}

void CSystemUI::DrawSheetRectLarge(float x, float y, float z, const TexRect& src, const TexRect& dest,
                                   uint32_t colour) {
  CDrawTex* sheet = Part(kLarge, 0);
  if (sheet != nullptr) DrawTexRect(sheet, colour, x, y, z, sheet->packet.blend, src, dest);
}

// Style 0 gives (30, 20) in the large size and (15, 10) in the small. Style 3 has equal insets,
// (30, 30) and (15, 15).
Vec2 CSystemUI::ContentOffset(int style) const {
  // Large offsets; the small size halves them.
  Vec2 offset = !Framed(style) ? Vec2{16.0f, 16.0f} : style == 3 ? Vec2{30.0f, 30.0f} : Vec2{30.0f, 20.0f};
  if (small_ != 0) offset = {offset.x * 0.5f, offset.y * 0.5f};
  return offset;
}

Vec3 CSystemUI::GetContentOrigin(int style, float x, float y) const {
  const Vec2 offset = ContentOffset(style);
  return {x + offset.x, y + offset.y, 0.0f};
}

// Here the position is the top left of the corner cell, so the frame grows right and down from it.
// DrawWindow differs: its x and y are the content corner and its frame starts one cell outside.
Vec3 CSystemUI::DrawWindowCells(int style, uint32_t colour, const Vec3& position, int columns, int rows) {
  const Vec2 offset = ContentOffset(style);
  if (!Framed(style)) return {position.x + offset.x, position.y + offset.y, position.z + 1.0f};
  const int first = kStyleFirstPart[style];
  const float t = CellSize();
  // The extra one makes room for the edges: 3 columns give cells 0 to 4, with 0 and 4 as borders.
  // Zero or negative counts leave just the borders, a block of two by two corners when both are
  // so.
  const int lastColumn = std::clamp(columns, 0, kMaxWindowCells) + 1;
  const int lastRow = std::clamp(rows, 0, kMaxWindowCells) + 1;
  for (int r = 0; r <= lastRow; ++r) {
    const int rowKind = r == 0 ? kTopRow : r == lastRow ? kBottomRow : kMiddleRow;
    for (int c = 0; c <= lastColumn; ++c) {
      const int columnKind = c == 0 ? kLeftColumn : c == lastColumn ? kRightColumn : kMiddleColumn;
      DrawPartAt(first + rowKind + columnKind, colour, kSwitchable, position.x + t * static_cast<float>(c),
                 position.y + t * static_cast<float>(r), position.z);
    }
  }
  return {position.x + offset.x, position.y + offset.y, position.z};
}

Vec3 CSystemUI::DrawWindowCellsAt(int style, float x, float y, float z, int columns, int rows) {
  const Vec3 origin = DrawWindowCells(style, kWhite, {x, y, z}, columns, rows);
  // Puts the caller's depth back, dropping the extra 1 that unframed styles add.
  return {origin.x, origin.y, z};
}

void CSystemUI::DrawWindow(int set, int firstPart, float x, float y, float z, float width, float height,
                           uint32_t colour) {
  const float t = CellSize();
  CDrawTex* parts[9];
  for (int k = 0; k < 9; ++k) parts[k] = Part(set, firstPart + k);
  if (parts[0] != nullptr) {
    parts[0]->packet.offsetX = 0.0f;
    parts[0]->packet.offsetY = 0.0f;
    parts[0]->packet.width = t;
    parts[0]->packet.height = t;
  }
  // One cell of a part: the colour on all four corners, its callback, then the entry.
  auto cell = [&](CDrawTex* part, float cx, float cy, float w, float h, float srcW, float srcH) {
    if (part == nullptr) return;
    DrawPacket& p = part->packet;
    p.SetColour(colour);
    part->DrawEx({p.srcU, p.srcV, srcW, srcH}, {0.0f, 0.0f, w, h}, cx, cy, z, 1.0f, 1.0f, 0.0f);
  };

  // Columns from the left edge; the column that starts where the content ends
  // takes the right edge parts and closes the frame.
  float remaining = width + t;
  float cx = x - t;
  for (int column = 0; column < kMaxWindowCells; ++column) {
    // A narrow column subtracts its own width, so remaining lands exactly on zero and the closing
    // column follows at full cell width.
    const float w = remaining > 0.0f && remaining < t ? remaining : t;
    const int kind = column == 0 ? kLeftColumn : remaining > 0.0f ? kMiddleColumn : kRightColumn;
    // Top and bottom parts are cropped to the column width, whereas the inside cells below sample
    // the full cell width and are squeezed into it.
    cell(parts[kTopRow + kind], cx, y - t, w, t, w, t);
    // Inside cells are squeezed into a narrow column, their height cut to the content.
    float left = height;
    float cy = y;
    // A height of 176 with 32-pixel cells gives five full cells and one of 16. Then cy stands at y
    // + 176, where the bottom part belongs. A height of zero skips the loop and joins top to
    // bottom.
    for (int n = 0; n < kMaxWindowCells && left > 0.0f; ++n) {
      const float h = left < t ? left : t;
      cell(parts[kMiddleRow + kind], cx, cy, w, h, t, h);
      cy += h;
      left -= h;
    }
    cell(parts[kBottomRow + kind], cx, cy, w, t, w, t);
    cx += w;
    remaining -= w;
    if (remaining < 0.0f) break;
  }
  // Sets the packets back to whole cells, because DrawWindowCells draws these same parts at the
  // size their packets hold.
  for (CDrawTex* part : parts) {
    if (part == nullptr) continue;
    part->packet.width = t;
    part->packet.height = t;
    part->packet.srcW = t;
    part->packet.srcH = t;
  }
}

Vec3 CSystemUI::DrawWindowRect(int style, float x, float y, float z, float width, float height, uint32_t colour) {
  if (!Framed(style)) {
    const Vec2 offset = ContentOffset(style);
    return {x + offset.x, y + offset.y, z};
  }
  // The frame is left out only when both sizes are zero; the content origin is returned
  // regardless. For style 0 in the large size, (100, 50) returns (130, 70), with z unchanged.
  if (width != 0.0f || height != 0.0f) DrawWindow(kSwitchable, kStyleFirstPart[style], x, y, z, width, height, colour);
  const Vec3 origin = GetContentOrigin(style, x, y);
  return {origin.x, origin.y, z};
}

Vec3 CSystemUI::DrawWindowRectAt(const Vec3& position, int style, float width, float height, uint32_t colour) {
  return DrawWindowRect(style, position.x, position.y, position.z + 1.0f, width, height, colour);
}

Vec3 CSystemUI::DrawLargeWindow(uint32_t colour, float x, float y, float z, float width, float height) {
  // Uses style 0's part numbers within the large set. Unlike DrawWindowRect it has no test for a
  // zero size, so an empty window still gets its border.
  DrawWindow(kLarge, kStyleFirstPart[0], x, y, z, width, height, colour);
  const Vec3 origin = GetContentOrigin(0, x, y);
  return {origin.x, origin.y, z};
}

// Digits double as part indexes, so parts 0 to 9 must stay the digit glyphs. A value of 83450
// gives 0, 8, 3, separator, 4, 5 and reads 83.45, the last millisecond digit being cut, not
// rounded. Values from 1000000 up wrap, so 1234560 reads 234.56.
void CSystemUI::DrawNumber(int value, float x, float y) {
  const uint32_t colour = value >= 10000 ? kWhite : kTimerRed;
  // Hundreds, tens and units of seconds, the separator, tenths and hundredths.
  const int glyphs[6] = {value % 1000000 / 100000, value / 10000 % 10, value / 1000 % 10,
                         kSeparatorPart,           value / 100 % 10,   value / 10 % 10};
  float cx = std::trunc(x);
  for (int g = 0; g < 6; ++g) {
    const int part = glyphs[g];
    const bool separator = g == 3;
    // A leading zero of the hundreds keeps its place but is not drawn.
    if (separator) {
      DrawPart(part, colour, cx, y, 1.0f, 1.0f, kNumberDepth);
    } else if (g != 0 || part != 0) {
      // Digits sit one pixel left of and eight below the separator's origin. The shift is not
      // added to cx, so the spacing is unaffected.
      DrawPart(part, colour, cx - 1.0f, y + 8.0f, 1.0f, 1.0f, kNumberDepth);
    }
    const CDrawTex* drawn = Part(kSwitchable, part);
    // Glyphs overlap by 8 pixels. The advance also runs for the hidden leading zero, which keeps
    // the other digits still when the hundreds appear.
    if (drawn != nullptr) cx += drawn->packet.width - 8.0f;
  }
}

void CSystemUI::DrawNumberCentred(int value, float x, float y) {
  const CDrawTex* separator = Part(kSwitchable, kSeparatorPart);
  const CDrawTex* zero = Part(kSwitchable, 0);
  const float separatorWidth = separator != nullptr ? separator->packet.width : 0.0f;
  const float digitWidth = zero != nullptr ? zero->packet.width : 0.0f;
  // Puts the separator's middle on x, not the middle of the whole string. With digits 32 wide and
  // a separator of 16, the start is x - 80; three advances of 24 bring the separator to x - 8, so
  // its centre is x. The 24 is the three 8-pixel overlaps before it and must change along with
  // DrawNumber's advance.
  DrawNumber(value, x - (separatorWidth * 0.5f + digitWidth * 3.0f - 24.0f), y);
}
