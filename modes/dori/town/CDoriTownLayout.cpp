// Where the town's pictures come from and where its objects stand along the street.
#include <algorithm>

#include "compat/d3d9/Texture.h"
#include "modes/dori/root/PictureGeometry.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/data/DataContext.h"

namespace {

constexpr float kLayoutScale = 0.375f;
constexpr int32_t kFarthestX = 1 << 20;
// Prop pictures are drawn from a 128-square source in the new look.
constexpr float kPropSource = 128.0f;
// Only the cells of the first slot (0) of the sheet carry the highlight at slot + 1.
constexpr int kNormalSheet = 0;

// The sheet cell of 32-square pictures, eight to a row.
CDoriTown::TownPictureCell Cell32(int slot, int i, bool prop) {
  return {slot, (i % 8) * 32, (i / 8) * 32, 32, 32, 32, prop};
}

bool IsSmall(int32_t picture) { return (picture >= 0 && picture <= 11) || (picture >= 124 && picture <= 136); }

// The texture's own size; 0 x 0 when it has none.
void TextureSize(int32_t id, float* width, float* height) {
  *width = *height = 0.0f;
  const CWin32Graphics* graphics = CWin32Graphics::Instance();
  const compat::d3d9::Texture* texture = graphics != nullptr ? graphics->GetTexture(id) : nullptr;
  if (texture == nullptr) return;
  *width = static_cast<float>(texture->Desc().width);
  *height = static_cast<float>(texture->Desc().height);
}

}  // namespace

bool CDoriTown::ClassicLayout() const { return DataClassicLook() || compact_ != 0; }

CDoriTown::TownPictureCell CDoriTown::PictureCell(int32_t picture, int32_t rowKind) {
  // Picture numbers come from a town table: kept well inside int before the cell arithmetic.
  picture = std::clamp(picture, 0, 1 << 20);
  if (rowKind == kWagonRow) return {46, picture * 32, 0, 32, 32, 32, false};
  if (picture <= 11) return {38, (picture % 4) * 64, (picture / 4) * 64, 64, 64, 0, false};
  if (picture <= 75) {
    const int i = picture - 12;
    return {38, (i % 16) * 16, (i / 16 + 12) * 16, 16, 16, 64, true};
  }
  if (picture <= 139) return Cell32(40, picture - 76, picture - 76 < 32);
  if (picture <= 203) return Cell32(42, picture - 140, true);
  return Cell32(44, picture - 204, true);
}

CDoriTown::TownPlacement CDoriTown::PlaceObject(int32_t picture, int32_t rowKind) {
  if (ClassicLayout()) return TownPlacement{picture, 0, 0.0f, 0.0f};
  for (const TownPlacement& placed : placements_) {
    if (placed.picture == picture) return placed;
  }
  TownPlacement placed{picture, 0, 0.0f, 0.0f};
  if (picture == 2 || rowKind == kWagonRow) {
    placed.group = 2;
    placed.baseline = lowered_ ? 368.0f : 340.0f;
    placed.depth = -10.0f;
  } else if (IsSmall(picture)) {
    if (lowered_) {
      placed.baseline = 368.0f;
      placed.depth = static_cast<float>(smallCounter_) / 10.0f + 10.0f;
    } else {
      const int32_t n = smallCounter_++;
      const bool even = n % 2 == 0;
      placed.baseline = even ? 340.0f : 368.0f;
      placed.depth = static_cast<float>(n + 1) / 10.0f + (even ? -10.0f : 10.0f);
    }
  } else {
    // A run of large pictures stays in one row; a large one after anything else switches.
    placed.group = 1;
    int32_t parity = 0;
    if (lastGroup_ == 1) {
      parity = largeCounter_ - 1;
    } else {
      parity = largeCounter_++;
    }
    const bool even = parity % 2 == 0;
    placed.baseline = even ? 354.0f : 382.0f;
    placed.depth = static_cast<float>(largeCounter_) / 10.0f + (even ? -8.0f : 14.0f);
  }
  if (rowKind == kWagonRow && picture == 1) placed.depth += 0.1f;
  lastGroup_ = placed.group;
  placements_.push_back(placed);
  return placed;
}

void CDoriTown::PlaceObjectGeometry(TownObject* object) {
  const tagCscvTownTable& row = *object->row;
  // Positions come from the table: kept far beyond any street, so the edges stay inside int.
  const int32_t rowX = std::clamp(row.x, -kFarthestX, kFarthestX);
  const float rowWidth = static_cast<float>(std::clamp(row.width, -kFarthestX, kFarthestX));
  if (row.picture < 0) {
    // An invisible area: only its edges.
    const float left = (static_cast<float>(rowX) + 64.0f) / kLayoutScale - rowWidth / 2.0f * 2.0f;
    object->left = static_cast<int32_t>(left);
    object->right = static_cast<int32_t>(left + rowWidth * 2.0f);
    return;
  }
  TownPictureCell& cell = object->cell;
  cell = PictureCell(row.picture, row.kind);
  object->prop = cell.prop ? 1 : 0;
  object->textureId = picture::GetTownPictureId(row.picture, false, row.kind == kWagonRow ? kWagonRow : kNormalSheet);
  object->highlightId = picture::GetTownPictureId(row.picture, true, row.kind == kWagonRow ? kWagonRow : kNormalSheet);

  const float drawnWidth = static_cast<float>(cell.width * 2);
  const float drawnHeight = static_cast<float>(cell.height * 2);
  float width = 0.0f;
  float height = 0.0f;
  TextureSize(object->textureId, &width, &height);
  if (width <= 0.0f || height <= 0.0f) {
    // No picture loaded: the cell's drawn size stands in.
    width = drawnWidth;
    height = drawnHeight;
  }
  if (!ClassicLayout()) {
    if (cell.prop) width = height = kPropSource;
  } else {
    for (int step = 0; step < 256 && width < drawnWidth * 2.0f; ++step) width *= 2.0f;
    for (int step = 0; step < 256 && width > drawnWidth * 2.0f; ++step) width /= 2.0f;
    for (int step = 0; step < 256 && height < drawnHeight * 2.0f; ++step) height *= 2.0f;
    for (int step = 0; step < 256 && height > drawnHeight * 2.0f; ++step) height /= 2.0f;
  }
  object->sourceWidth = width;
  object->sourceHeight = height;

  const float centre = static_cast<float>(rowX + cell.width) / kLayoutScale;
  float baseline = 0.0f;
  float depth = 0.0f;
  if (!ClassicLayout()) {
    const TownPlacement placed = PlaceObject(row.picture, row.kind);
    baseline = placed.baseline;
    depth = placed.depth;
  } else {
    baseline = drawnHeight * 2.0f + static_cast<float>(cell.offsetY * 2) - static_cast<float>(cell.height) / 2.0f + 88.0f;
  }
  object->x = centre - width / 2.0f;
  object->y = baseline - height;
  object->z = depth;
  // The standing zone is the row's width, centred on the picture.
  const float k = rowWidth / drawnWidth;
  object->left = static_cast<int32_t>(centre - width * k / 2.0f);
  object->right = static_cast<int32_t>(static_cast<float>(object->left) + width * k);
}

void CDoriTown::SetupBackLayer(int32_t /*code*/) {}

void CDoriTown::SetupFrontLayer(int32_t /*code*/) {}
