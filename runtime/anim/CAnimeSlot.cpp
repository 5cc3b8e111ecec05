// Playing animation-table frames on a drawable: selection, stepping, and the rectangle conversions of the sheets.
#include "runtime/anim/CAnimeSlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/util/WholeNumber.h"

namespace {

constexpr int kRideSheets = 6;

// Only non-negative ids carry the sub-texture bit; -1 (none) and the render
// targets are drawn as whole pictures.
bool IsSubTexture(int32_t id) { return id >= 0 && (id & kSubTextureBit) != 0; }
int SubTextureSlot(int32_t id) { return id & (kSubTextureBit - 1); }

// The sub-texture of the slot with that name (the first one when the name is
// missing), built when it is not yet.
int32_t NamedCell(int slot, const char* name) {
  CWin32Graphics* manager = CWin32Graphics::Instance();
  if (manager == nullptr) return MakeSubTextureId(slot, 0);
  const int32_t id = manager->GetCatId(slot, name);
  if (manager->GetTexture(id) == nullptr) manager->BuildCatAt(slot, id >> 16);
  return id;
}

bool TextureSize(int32_t id, float& width, float& height) {
  compat::d3d9::SurfaceDesc desc{};
  if (!GetTextureDesc(id, &desc)) return false;
  width = static_cast<float>(desc.width);
  height = static_cast<float>(desc.height);
  return true;
}

// Up to the next whole multiple of 32.
float CeilTo32(float value) { return std::ceil(value / 32.0f) * 32.0f; }


}  // namespace

void CAnimeSlot::Reset() {
  std::memset(name_, 0, sizeof name_);
  callback_ = nullptr;
  userData_ = 0;
  table_ = nullptr;
  drawable_ = nullptr;
  anime_ = -1;
  std::fill(std::begin(rowValues_), std::end(rowValues_), 0.0f);
  frame_ = 0;
  tick_ = 0;
  flags_ = 0;
  scale = 1;
}

void CAnimeSlot::Bind(const CCscvTable* table, CDrawTex* drawable, const char* name) {
  Reset();
  table_ = table;
  drawable_ = drawable;
  if (name != nullptr) std::strncpy(name_, name, kNameSize - 1);
  flags_ = kActive;
}

const tagAnimationTable* CAnimeSlot::TableRow(int64_t index) const {
  if (table_ == nullptr || index < 0 || index >= table_->GetNum() ||
      table_->GetRecordSize() != sizeof(tagAnimationTable)) {
    return nullptr;
  }
  return reinterpret_cast<const tagAnimationTable*>(table_->GetData(static_cast<uint32_t>(index)));
}

const tagAnimationTable* CAnimeSlot::GetAnime() const { return anime_ < 0 ? nullptr : TableRow(anime_); }

const tagAnimationTable* CAnimeSlot::CurrentRow() const {
  return anime_ < 0 ? nullptr : TableRow(int64_t{anime_} + frame_);
}

bool CAnimeSlot::SetAnime(const char* name, bool keepIfSame) {
  // The rows inside a run carry no name: an empty one names no animation.
  if (name == nullptr || name[0] == '\0') return false;
  const tagAnimationTable* current = GetAnime();
  if (keepIfSame && current != nullptr && FieldEquals(current->name, name)) return true;

  const int64_t count = table_ != nullptr ? table_->GetNum() : 0;
  for (int64_t i = 0; i < count; ++i) {
    const tagAnimationTable* row = TableRow(i);
    if (row == nullptr) return false;  // not a table of animation frames
    if (!FieldEquals(row->name, name)) continue;
    anime_ = static_cast<int32_t>(i);
    frame_ = 0;
    tick_ = 0;
    flags_ = kActive | kDrawn | kPlaying;
    if (drawable_ != nullptr) {
      drawable_->packet.width = row->w;
      drawable_->packet.height = row->h;
      drawable_->SetSrcRect(row->u, row->v, row->w, row->h);
    }
    std::copy(std::begin(row->owner), std::end(row->owner), rowValues_);
    return true;
  }
  return false;
}

TexRect CAnimeSlot::SetFrame(const tagAnimationTable* row) {
  if (drawable_ == nullptr) return {};
  DrawPacket& d = drawable_->packet;
  if (row == nullptr) return {d.offsetX, d.offsetY, d.width, d.height};
  const auto s = static_cast<float>(scale);
  const float u = row->u, v = row->v, w = row->w, h = row->h;

  if (highDefinition) {
    d.SetSrc({u, v, w, h});
    d.width = s * w;
    d.height = s * h;
    return {d.offsetX, d.offsetY, d.width, d.height};
  }

  if (!IsSubTexture(d.textureId)) {
    // A whole picture: the table counts in half-size units.
    d.SetSrc({2 * u, 2 * v, 2 * w, 2 * h});
    d.width = s * w;
    d.height = s * h;
  } else if (SubTextureSlot(d.textureId) == kRideSheetSlot) {
    // The mount sheets: 96 x 128 blocks of the table's space pick the sheet, 32-unit cells inside a block
    // pick a quarter of the sheet each way.
    const int iu = Whole(u), iv = Whole(v);
    const int64_t block = int64_t{iu / 96} * (iu / 96) + 2 * int64_t{iv / 128};
    const int k = static_cast<int>(std::clamp<int64_t>(block, 0, kRideSheets - 1));
    char cell[16];
    std::snprintf(cell, sizeof cell, "ride%02d", k);
    d.textureId = NamedCell(kRideSheetSlot, cell);
    float sheetW = 0, sheetH = 0;
    if (TextureSize(d.textureId, sheetW, sheetH)) {
      const float cellW = sheetW / 4, cellH = sheetH / 4;
      const auto cx = static_cast<float>((iu % 96) / 32), cy = static_cast<float>((iv % 128) / 32);
      if (!LookFlag() && k == 3) {
        d.SetSrc({cx * cellW + 1, cy * cellH + 1, cellW - 2, cellH - 2});
        d.width = CeilTo32(w) * s;
        d.height = CeilTo32(h) * s;
      } else {
        d.SetSrc({cx * cellW, cy * cellH + static_cast<float>(iv % 32) * sheetH / 128, cellW, sheetH * h / 128});
        d.width = 2 * s * w;
        d.height = 2 * s * h;
      }
    } else {
      d.SetSrc({u, v, w, h});
      d.width = w;
      d.height = h;
    }
  } else {
    // Any other pack: the row's corner names the cell picture ("x_y").
    char cell[32];
    std::snprintf(cell, sizeof cell, "%d_%d", Whole(u), Whole(v));
    d.textureId = NamedCell(SubTextureSlot(d.textureId), cell);
    float cellW = 0, cellH = 0;
    if (TextureSize(d.textureId, cellW, cellH)) {
      d.SetSrc({0, 0, cellW, cellH});
      d.width = cellW;
      d.height = cellH;
    } else {
      d.SetSrc({u, v, w, h});
      d.width = w;
      d.height = h;
    }
  }
  return {d.offsetX, d.offsetY, w, h};
}

TexRect CAnimeSlot::ApplyFrame() {
  const tagAnimationTable* row = CurrentRow();
  return row != nullptr ? SetFrame(row) : TexRect{};
}

void CAnimeSlot::Scroll(const tagAnimationTable& row) {
  DrawPacket& d = drawable_->packet;
  d.srcU += row.u;
  d.srcV += row.v;
  d.srcW += row.w;
  d.srcH += row.h;
  d.width += row.w;
  d.height += row.h;
}

void CAnimeSlot::StartRow(const tagAnimationTable& row) {
  std::copy(std::begin(row.owner), std::end(row.owner), rowValues_);
  if (row.type != tagAnimationTable::kScroll) SetFrame(&row);
}

int CAnimeSlot::Step() {
  if (table_ == nullptr || drawable_ == nullptr) return -1;
  if ((flags_ & kActive) == 0 || (flags_ & kPlaying) == 0 || (flags_ & kPaused) != 0) return 0;
  const tagAnimationTable* row = CurrentRow();
  if (row == nullptr) {
    // The table lost the animation under the slot: hold what is shown.
    flags_ &= ~kPlaying;
    return 0;
  }

  const bool due = tick_ >= row->hold;
  bool countTick = true;
  const tagAnimationTable* started = nullptr;
  auto moveOn = [&] {
    // A run that reaches the table's last row stops there.
    started = TableRow(int64_t{anime_} + frame_ + 1);
    if (started != nullptr) {
      ++frame_;
      tick_ = 0;
    } else {
      flags_ &= ~kPlaying;
      tick_ = 0;
      countTick = false;
    }
  };
  switch (row->type) {
    case tagAnimationTable::kStop:
      if (due) {
        flags_ &= ~kPlaying;  // the last frame stays shown
        tick_ = 0;
        countTick = false;
      }
      break;
    case tagAnimationTable::kEnd:
      if (due) {
        flags_ = 0;  // free, and no longer drawn
        countTick = false;
      }
      break;
    case tagAnimationTable::kLoop:
      if (due) {
        frame_ = 0;
        tick_ = 0;
        started = GetAnime();
      }
      break;
    case tagAnimationTable::kScroll:
      if (due) {
        moveOn();
      } else {
        Scroll(*row);
      }
      break;
    default:
      if (due) moveOn();
      break;
  }
  if (countTick) ++tick_;  // so a row that starts now is shown for hold steps
  if (started != nullptr) StartRow(*started);
  // Told last, so that an owner may select another animation from the callback.
  if (due && callback_ != nullptr && row->event >= 0) callback_(this, row->event, userData_);
  return 0;
}

void CAnimeSlot::Draw() {
  if (drawable_ != nullptr && (flags_ & kDrawn) != 0 && (flags_ & kHidden) == 0) drawable_->Draw();
}
