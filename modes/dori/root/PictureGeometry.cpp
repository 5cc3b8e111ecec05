// Event and town picture geometry: grid snapping, town picture cells, the fade-in step and the layout callbacks.
#include "modes/dori/root/PictureGeometry.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/util/WholeNumber.h"

namespace picture {

namespace {

// Turns authored picture positions into texture cells and screen pixels. A texture id carries its
// slot in the low 14 bits and a cell index in the high 16, and the slot decides which grid applies
// or which sheet a town picture comes from. The layout callbacks share one path: they save the
// authored rectangles, scale from those copies and then set the draw flags. They change the layout
// in place, so each layout must go through one callback once; a second run would take scaled
// values for authored ones.
constexpr int kSlotMask = 0x3FFF;
constexpr int32_t kLowFrameSheet = 32855;  // slot 87's picture, the lower band of the frame sheets
constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr int kTownPictureLimit = 1 << 24;

// Positions come from data and may hold any float: Whole keeps the cut inside int range.
float CutToGrid(float v, int grid) { return static_cast<float>(SnapToGrid(static_cast<float>(Whole(v)), grid)); }

// The sub-texture the id names is built when it is not yet.
void EnsureSubTexture(int32_t textureId) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr || (textureId & kSubTextureBit) == 0) return;
  const int slot = textureId & kSlotMask;
  // The shift is done unsigned so that an id with its top bit set does not yield a negative index.
  const int index = static_cast<int>(static_cast<uint32_t>(textureId) >> 16);
  if (graphics->GetCatEntry(slot, index).texture == nullptr) graphics->BuildCatAt(slot, index);
}

void SnapBoth(RectF& rect, int grid) {
  rect.left = RoundToGrid(rect.left, grid);
  rect.top = RoundToGrid(rect.top, grid);
}

// The row of sheet pictures: loaded, at the sheet's left edge, on its band.
void SnapToBand(int32_t textureId, RectF& rect, int band) {
  EnsureSubTexture(textureId);
  rect.left = 0.0f;
  rect.top = RoundToGrid(rect.top, band);
}

void KeepAuthored(PictureLayout& layout) {
  layout.authoredRect = layout.rect;
  layout.authoredSource = layout.source;
}

// The rectangle and the position of a window picture in screen pixels.
void ScaleRectAndPosition(PictureLayout& layout) {
  const RectF& a = layout.authoredRect;
  layout.rect.left = a.left / CBaseUI::kLayoutScale;
  layout.rect.top = a.top / CBaseUI::kLayoutScale;
  // The far edges scale by their own ratios: an authored right of 240 becomes 640 and a bottom of
  // 64 becomes 180.
  layout.rect.right = a.right * 1280.0f / 480.0f;
  layout.rect.bottom = a.bottom * 720.0f / 256.0f;
  // The position has no authored copy; it is scaled from its current value.
  layout.x /= CBaseUI::kLayoutScale;
  layout.y /= CBaseUI::kLayoutScale;
}

void StretchAsWindow(PictureLayout& layout) {
  layout.drawFlags = (layout.drawFlags & ~kDrawCentred) | kDrawStretchX | kDrawStretchY;
}

void ScaleSourceAcross(PictureLayout& layout) {
  // 240 authored units span the 1280 pixels, so x 60 becomes 320.
  layout.source.x = layout.authoredSource.x * 1280.0f / 240.0f;
  layout.source.width = layout.authoredSource.width * 1280.0f / 240.0f;
}

}  // namespace

float RoundToGrid(float v, int grid) {
  const int whole = Whole(v);
  const int remainder = whole % grid;
  const int down = whole - remainder;
  // Exactly half rounds down: on a grid of 64, 96 gives 64 and 97 gives 128. The remainder of a
  // negative value is never positive, so negatives move towards zero: -50 gives 0 and -70 gives
  // -64.
  return static_cast<float>(remainder > grid / 2 ? down + grid : down);
}

int SnapPictureToGrid(int32_t& textureId, RectF& rect) {
  const int slot = textureId & kSlotMask;
  if (slot <= 17) {
    // The size is measured before snapping, because SnapBoth moves only left and top and so
    // changes the difference.
    const bool small = rect.right - rect.left <= 32.0f && rect.bottom - rect.top <= 32.0f;
    SnapBoth(rect, small ? 32 : 64);
    return kSnapPlain;
  }
  switch (slot) {
    case 18:
      SnapBoth(rect, 32);
      return kSnapFrameSheet;
    case 21:
      SnapToBand(textureId, rect, 64);
      // The test reads the rounded top, so with the look flag set an authored 230 rounds to 256
      // and then wraps to 0.
      if (LookFlag() && rect.top >= 256.0f) rect.top = 0.0f;
      return kSnapBackLayer;
    case 32:
    case 33:
      SnapToBand(textureId, rect, 64);
      return kSnapPortrait;
    case 38:
    case 39: {
      // Both tests read the top as authored, so they must precede the snap: 235 lands on 240 but
      // keeps its own texture, while 240 switches to the low sheet.
      const bool lowBand = rect.top >= 192.0f;
      if (rect.top >= 240.0f) textureId = kLowFrameSheet;
      SnapBoth(rect, lowBand ? 16 : 64);
      return kSnapPlain;
    }
    case 57:
      rect.left = CutToGrid(rect.left, 96);
      rect.top = CutToGrid(rect.top, 128);
      return kSnapCardSheet;
    case 93:
      rect.left = 0.0f;
      rect.top = 0.0f;
      return kSnapWhole;
    default:
      break;
  }
  // Slots 32 and 33 have already returned from the switch; these ranges take the slots it does not
  // name.
  if (slot >= 24 && slot <= 31) {
    SnapToBand(textureId, rect, 128);
    return kSnapObjectSheet;
  }
  if (slot >= 34 && slot <= 37) {
    SnapToBand(textureId, rect, 64);
    return kSnapFigureSheet;
  }
  if (slot >= 40 && slot <= 45) {
    SnapBoth(rect, 32);
    return kSnapPlain;
  }
  // These pictures keep their rectangle as authored; only the code tells them from the plain
  // fallback below.
  if (slot >= 79 && slot <= 82) return kSnapEventPicture;
  return kSnapPlain;
}

int TownPictureSlot(int index, bool secondLook, int sheetKind, char* name, int nameSize) {
  // The index comes from a town table: kept far beyond any sheet, so the cell arithmetic stays inside int.
  index = std::clamp(index, -kTownPictureLimit, kTownPictureLimit);
  int x = 0;
  int y = 0;
  int slot = 0;
  const int look = secondLook ? 1 : 0;
  if (sheetKind == 4) {
    x = (index % 2) * 128;
    y = (index / 4) * 32;
    slot = 46;
  } else if (index < 12) {
    // Cells 0 to 11 are 64 pixels square, four across, and fill the sheet down to y 192.
    x = (index % 4) * 64;
    y = (index / 4) * 64;
    slot = 38 + look;
  } else if (index < 76) {
    // The 16-pixel cells share that sheet and start at row 12, which is y 192: index 30 is the
    // 18th past 12, so it is named "32_208".
    x = ((index - 12) % 16) * 16;
    y = ((index - 12) / 16 + 12) * 16;
    slot = 38 + look;
  } else if (index < 140) {
    // From here on each sheet holds 64 cells of 32 pixels, eight across: index 90 gives "192_32"
    // in slot 40, or 41 for the second look.
    x = ((index - 76) % 8) * 32;
    y = ((index - 76) / 8) * 32;
    slot = 40 + look;
  } else if (index < 204) {
    x = ((index - 140) % 8) * 32;
    y = ((index - 140) / 8) * 32;
    slot = 42 + look;
  } else {
    // The last range has no upper end, so a large index names a row far down, and GetTownPictureId
    // falls back to cell 0 if the slot lacks it.
    x = ((index - 204) % 8) * 32;
    y = ((index - 204) / 8) * 32;
    slot = 44 + look;
  }
  if (name != nullptr && nameSize > 0) std::snprintf(name, static_cast<size_t>(nameSize), "%d_%d", x, y);
  return slot;
}

int32_t GetTownPictureId(int index, bool secondLook, int sheetKind) {
  char name[32];
  const int slot = TownPictureSlot(index, secondLook, sheetKind, name, sizeof name);
  int cell = 0;
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  // The cell is reset on failure so that the id never depends on what a failed lookup left in it.
  if (graphics == nullptr || graphics->FindCatEntry(slot, name, &cell) == nullptr) cell = 0;
  return MakeSubTextureId(slot, cell);
}

uint32_t FadeInColour(uint32_t colour, int frames) {
  const uint32_t alpha = colour >> 24;
  if (alpha == 0xFF) return colour;
  // Integer division can leave a remainder: 8 frames give a step of 31, so alpha climbs from 0 to
  // 248 in eight steps and the ninth reaches 255.
  const uint32_t step = frames >= 1 ? 255u / static_cast<uint32_t>(frames) : 255u;
  const uint32_t raised = alpha + step > 0xFF ? 0xFFu : alpha + step;
  return (colour & ~kAlphaMask) | (raised << 24);
}

int FadeInWindowCallback(int message, uint32_t& colour, int frames) {
  if (message == 1 || message == 2) colour = FadeInColour(colour, frames);
  return 0;
}

bool ScaleWindowLayout(PictureLayout& layout) {
  KeepAuthored(layout);
  ScaleRectAndPosition(layout);
  ScaleSourceAcross(layout);
  const float authoredHeight = layout.authoredSource.height;
  layout.source.height = authoredHeight * 344.0f / 64.0f;
  // The authored source y is not used; the offset follows from the height. A height of 64 gives
  // 344 at y 0, and 32 gives 172 at y 140.
  layout.source.y = 344.0f - (64.0f - authoredHeight) - layout.source.height;
  StretchAsWindow(layout);
  return true;
}

bool ScaleWindowLayoutWide(PictureLayout& layout) {
  KeepAuthored(layout);
  ScaleRectAndPosition(layout);
  ScaleSourceAcross(layout);
  const float authoredHeight = layout.authoredSource.height;
  if (authoredHeight <= 112.0f) {
    layout.source.height = authoredHeight * 720.0f / 128.0f;
    // The source's lower end sits at the authored height times 720 / 112: a height of 56 gives 315
    // pixels from y 45, ending at 360.
    layout.source.y = authoredHeight * 720.0f / 112.0f - layout.source.height;
  } else {
    // A taller source takes the whole height, and the window rises by what it outgrows.
    layout.source.height = 720.0f;
    layout.source.y = layout.authoredSource.y * 720.0f / 112.0f;
    // The top is already in pixels here, so the shift is added in pixels too: an authored height
    // of 128 moves it up by 90.
    layout.rect.top += 720.0f * (112.0f - authoredHeight) / 128.0f;
  }
  StretchAsWindow(layout);
  return true;
}

bool ScalePictureLayout(PictureLayout& layout, const TextureSize* texture) {
  KeepAuthored(layout);
  ScaleRectAndPosition(layout);
  if (texture != nullptr) {
    layout.source = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  } else {
    // Without a loaded texture a fixed source size stands in; the authored source is ignored
    // either way.
    layout.source = {0.0f, 0.0f, 640.0f, 172.0f};
  }
  layout.drawMode = kPictureDrawMode;
  layout.offsetX = 0.0f;
  layout.offsetY = 0.0f;
  StretchAsWindow(layout);
  return true;
}

bool ScalePictureCentred(PictureLayout& layout, const TextureSize* texture) {
  KeepAuthored(layout);
  const RectF a = layout.authoredRect;
  const TexRect s = layout.authoredSource;
  // The picture is drawn at twice its authored right edge, so taking off one authored right, half
  // the new width, centres it on the scaled middle.
  layout.x = (layout.x + (a.right - a.left) / 2.0f) / CBaseUI::kLayoutScale - a.right;
  // This holds the lower edge in place: y 40 with top 0 and bottom 64 gives 260 - 128 = 132, and
  // the doubled height ends at 260 again.
  layout.y = 2.5f * (layout.y + a.bottom - a.top) - 2.0f * a.bottom;
  if (texture != nullptr) {
    // The sheets hold cells of 32 x 8 authored units, two or four across.
    const int column = (Whole(s.x) % 96) / 32;
    const int row = (Whole(s.y) % 128) / 8;
    const float cellWidth = static_cast<float>(s.x > 192.0f ? texture->width / 2 : texture->width / 4);
    const float rowHeight = static_cast<float>(texture->height) / 16.0f;
    // With a 512 x 256 texture, column 2 and row 5 start at 256, 80, and an authored height of 16
    // covers two rows, 32 pixels.
    layout.source = {static_cast<float>(column) * cellWidth, static_cast<float>(row) * rowHeight, cellWidth,
                     s.height / 8.0f * rowHeight};
    layout.rect = {0.0f, 0.0f, 2.0f * a.right, 2.0f * a.bottom};
  } else {
    // With no texture size the source stays as authored, and the scaled left and top are kept
    // instead of zero.
    layout.rect = {a.left / CBaseUI::kLayoutScale, a.top / CBaseUI::kLayoutScale, 2.0f * a.right, 2.0f * a.bottom};
  }
  // Centred drawing replaces stretching, the reverse of StretchAsWindow, so a layout leaves with
  // one or the other.
  layout.drawFlags = (layout.drawFlags & ~(kDrawStretchX | kDrawStretchY)) | kDrawCentred;
  return true;
}

const TextureSize* LoadedSubTexture(int32_t textureId, TextureSize* out) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (out == nullptr || graphics == nullptr || (textureId & kSubTextureBit) == 0) return nullptr;
  const compat::d3d9::Texture* texture = graphics->GetTexture(textureId);
  if (texture == nullptr) return nullptr;
  out->width = static_cast<int>(texture->Desc().width);
  out->height = static_cast<int>(texture->Desc().height);
  // The answer is the caller's own storage, so it must outlive the use of the pointer; on null it
  // is left unwritten.
  return out;
}

}  // namespace picture
