// Where the town's pictures come from and where its objects stand along the street.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "compat/Log.h"
#include "compat/d3d9/Texture.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/services/ServiceWrappers.h"

namespace {

using dori::kLayoutScale;
constexpr int32_t kFarthestX = 1 << 20;
// Prop pictures are drawn from a 128-square source in the new look.
constexpr float kPropSource = 128.0f;
// Back pictures are the sub-textures of slot 21 named by the picture number x 64;
// front pictures four to a slot from slot 34 on, named the same way.
constexpr int kBackSlot = 21;
constexpr int kFirstFrontSlot = 34;
constexpr int kLastFrontSlot = 37;
constexpr int kPicturesPerFrontSlot = 4;
constexpr float kFrontHeightNew = 480.0f;
constexpr float kFrontHeightClassic = 344.0f;
// The news markers: texture 65 and the common animation that bounces them.
constexpr int32_t kMarkerTexture = 65;
constexpr float kMarkerSize = 32.0f;
constexpr int kMarkerGroup = 0;
constexpr uint32_t kMarkerOwner = 0x10021u;
constexpr const char* kMarkerAnime = "TownNews";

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
  // The wagon's cells are named by the picture number itself, as the stage preload builds them.
  if (rowKind == kWagonRow) return {46, picture, 0, 32, 32, 32, false};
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
  object->textureId = TownPictureId(cell, false);
  object->highlightId = TownPictureId(cell, true);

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
  // A sub-texture is the cell itself; a sheet without them is cut at the cell.
  const bool whole = (object->textureId & kSubTextureBit) != 0;
  object->cellU = whole ? 0.0f : static_cast<float>(cell.sourceX);
  object->cellV = whole ? 0.0f : static_cast<float>(cell.sourceY);
  object->cellW = whole ? width : static_cast<float>(cell.width);
  object->cellH = whole ? height : static_cast<float>(cell.height);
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
  if (row.kind == kNewsRow) MakeMarker(static_cast<int>(object - objects_));
}

void CDoriTown::MakeMarker(int i) {
  if (i < 0 || i >= kMaxObjects) return;
  char name[CAnimeSlot::kNameSize];
  std::snprintf(name, sizeof name, "unit_%02d", i);
  // A town started again takes its markers anew.
  for (int slot = 0; slot < animePool_.Count(); ++slot) {
    if (animePool_.GetFlags(slot) != 0 && std::strcmp(animePool_.Slot(slot)->Name(), name) == 0) animePool_.Free(slot);
  }
  markers_[i].reset(CreateDrawTexEx(kMarkerGroup, kMarkerOwner, kMarkerTexture));
  CDrawTex* marker = markers_[i].get();
  if (marker == nullptr) return;
  const TownObject& object = objects_[i];
  const float centre = object.x + object.sourceWidth / 2.0f;
  const float baseline = object.y + object.sourceHeight;
  const float y = ClassicLayout() ? 160.0f - object.sourceHeight / 16.0f : baseline - object.sourceHeight / 2.0f - 64.0f;
  marker->packet.SetDest({0.0f, 0.0f, kMarkerSize, kMarkerSize});
  marker->SetSrcRect(0.0f, 0.0f, kMarkerSize, kMarkerSize);
  marker->SetPosVec({centre - 16.0f, y, object.z - 10.0f});
  const Global* global = Global::Existing();
  CAnimeSlot* slot = nullptr;
  objects_[i].markerSlot = animePool_.AddAndGet(global != nullptr ? global->commonAnim : nullptr, marker, name, &slot);
  if (slot == nullptr) return;
  slot->SetAnime(kMarkerAnime);
  slot->SetFlags(slot->GetFlags() | CAnimeSlot::kDrawn | CAnimeSlot::kPlaying);
}

int32_t CDoriTown::TownPictureId(const TownPictureCell& cell, bool highlight) {
  const int slot = cell.slot + (highlight ? 1 : 0);
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr || GetCatCount(slot) == 0) return slot;
  char name[32];
  std::snprintf(name, sizeof name, "%d_%d", cell.sourceX, cell.sourceY);
  int index = 0;
  if (graphics->FindCatEntry(slot, name, &index) == nullptr) index = 0;
  return MakeSubTextureId(slot, index);
}

int32_t CDoriTown::LastSettingCode() const {
  int32_t code = 0;
  if (town_ == nullptr) return code;
  const uint32_t rows = town_->GetNum();
  for (uint32_t i = 0; i < rows; ++i) {
    const auto* row = reinterpret_cast<const tagCscvTownTable*>(town_->GetData(i));
    if (row->kind == kSettingRow && RowCounts(*row)) code = row->picture;
  }
  return code;
}

int32_t CDoriTown::BackPictureOf(int32_t skyIndex, int32_t code, bool classicLayout) {
  if (classicLayout || skyIndex != 0) return skyIndex;
  switch (code) {
    case 1: return 4;
    case 4: return 5;
    case 6: return 6;
    default: return 0;
  }
}

int CDoriTown::FrontSlotOf(int32_t code, char* name, int nameSize) {
  // Codes past the last front slot would name the town's own sheets: no front picture.
  if (code < 0 || code > (kLastFrontSlot - kFirstFrontSlot + 1) * kPicturesPerFrontSlot - 1) return -1;
  if (name != nullptr && nameSize > 0) {
    std::snprintf(name, static_cast<size_t>(nameSize), "%lld",
                  static_cast<long long>(code % kPicturesPerFrontSlot * CDoriZemra::kPictureNameStep));
  }
  return kFirstFrontSlot + code / kPicturesPerFrontSlot;
}

void CDoriTown::SetupBackLayer(int32_t code) {
  backPicture_ = BackPictureOf(root_ != nullptr ? root_->skyIndex : 0, code, ClassicLayout());
  backTexture_ = -1;
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  char name[32];
  std::snprintf(name, sizeof name, "%lld", static_cast<long long>(backPicture_ * CDoriZemra::kPictureNameStep));
  int index = 0;
  if (graphics->FindCatEntry(kBackSlot, name, &index) == nullptr) index = 0;
  backTexture_ = MakeSubTextureId(kBackSlot, index);
  if (TextureExists(backTexture_)) return;
  // Only one back picture is kept built.
  const int count = GetCatCount(kBackSlot);
  if (count == 0) return;
  for (int i = 0; i < count; ++i) graphics->ForceReleaseCatAt(kBackSlot, i);
  graphics->BuildCatAt(kBackSlot, index);
}

void CDoriTown::SetupFrontLayer(int32_t code) {
  frontHeight_ = ClassicLayout() ? kFrontHeightClassic : kFrontHeightNew;
  frontTexture_ = -1;
  char name[32];
  const int slot = FrontSlotOf(code, name, sizeof name);
  if (slot < 0) {
    compat::LogLine("town: setting code %d names no front picture", code);
    return;
  }
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  BuildOnlyCat(slot, name);
  int index = 0;
  if (graphics->FindCatEntry(slot, name, &index) == nullptr) index = 0;
  frontTexture_ = MakeSubTextureId(slot, index);
}
