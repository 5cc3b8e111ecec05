// The geometry of the hero mode's event and town pictures: grid snapping by texture slot, town picture cells, the fade-in step and the layout callbacks that turn pictures authored for the 480-wide screen into screen pixels.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"

namespace picture {

// Kind codes SnapPictureToGrid answers with, by the texture slot's use.
enum SnapCode : int {
  kSnapPlain = 0,
  kSnapObjectSheet = 1,  // slots 24-31
  kSnapFigureSheet = 2,  // slots 34-37
  kSnapBackLayer = 3,    // slot 21
  kSnapCardSheet = 4,    // slot 57
  kSnapPortrait = 5,     // slots 32 and 33
  kSnapFrameSheet = 10,  // slot 18
  kSnapWhole = 11,       // slot 93
  kSnapEventPicture = 99,
};

// Draw flags of a laid-out picture: 2 and 4 stretch it as a window, 8 draws it centred.
inline constexpr uint32_t kDrawStretchX = 2;
inline constexpr uint32_t kDrawStretchY = 4;
inline constexpr uint32_t kDrawCentred = 8;
inline constexpr int kPictureDrawMode = 4;

// A window's picture as the layout callbacks see it: its rectangle (left,
// top, right, bottom), its source rectangle, the window's position and
// draw state, and the rectangles as authored (kept before any change).
struct PictureLayout {
  RectF rect;
  TexRect source;
  RectF authoredRect;
  TexRect authoredSource;
  float x = 0.0f;
  float y = 0.0f;
  uint32_t drawFlags = 0;
  int32_t textureId = -1;
  int drawMode = 0;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
};

// The size of a loaded texture; the callbacks are handed null when the
// picture's texture is not a loaded sub-texture.
struct TextureSize {
  int width = 0;
  int height = 0;
};

// Snaps an event picture's left and top to the grid its texture slot (the
// id's low 14 bits) is cut in, loading the slot's sub-texture where that
// grid needs it; slots 38 and 39 below y 240 may change the texture id.
int SnapPictureToGrid(int32_t& textureId, RectF& rect);
// v rounded to a multiple of grid: up when its remainder is above half the grid, else down.
float RoundToGrid(float v, int grid);

// The sub-texture id of town picture cell `index` of the sheet kind, in the
// first or second look's sheet; the cell's index in its slot is 0 when the
// slot has no cell of that name.
int32_t GetTownPictureId(int index, bool secondLook, int sheetKind);
// The slot and the cell name ("x_y" in pixels) GetTownPictureId looks in.
int TownPictureSlot(int index, bool secondLook, int sheetKind, char* name, int nameSize);

// One step of a window's fade in: alpha raised by 255 / frames (integer
// division) up to 255; a count below 1 shows the window at once.
uint32_t FadeInColour(uint32_t colour, int frames);
// The window callback around it: steps the colour on the open and running
// messages (1 and 2) only; answers 0.
int FadeInWindowCallback(int message, uint32_t& colour, int frames);

// The layout callbacks; each keeps the authored rectangles first and answers true.
bool ScaleWindowLayout(PictureLayout& layout);
bool ScaleWindowLayoutWide(PictureLayout& layout);
bool ScalePictureLayout(PictureLayout& layout, const TextureSize* texture);
bool ScalePictureCentred(PictureLayout& layout, const TextureSize* texture);
// The loaded size of a sub-texture id (one with the 0x8000 bit), else null.
const TextureSize* LoadedSubTexture(int32_t textureId, TextureSize* out);

}  // namespace picture
