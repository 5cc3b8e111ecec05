// The rising, blinking tile pictures.
#include "world/map/CTileFlash.h"

#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/Colours.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/services/ServiceWrappers.h"

namespace {

// Shows short-lived tile pictures from a fixed set of slots: Add claims an empty slot at age 0,
// Update ages it once per call and frees it, and Draw works out height and blink from the age
// alone. count_ follows the used slots so that Draw can leave early.
constexpr float kCell = 64.0f;
constexpr int kLayer = 3;
constexpr uint32_t kOutline = 0x7F000000u;
constexpr uint32_t kClear = 0x00FFFFFFu;

}  // namespace

void CTileFlash::Add(int tile, float x, float y) {
  if (tile < 0) return;
  for (Slot& slot : slots_) {
    if (slot.tile != kEmpty) continue;
    slot = Slot{tile, 0, x, y};
    ++count_;
    return;
  }
}

void CTileFlash::Update() {
  for (Slot& slot : slots_) {
    if (slot.tile == kEmpty) continue;
    // Age 96 is still kept; the step to 97 empties the slot, which Add may then reuse.
    if (++slot.age > kLifetime) {
      slot = Slot{};
      --count_;
    }
  }
}

// Rises 4 pixels per frame and then holds: age 14 gives y - 56, age 15 and later y - 60, so there
// is no jump at the switch.
float CTileFlash::LiftedY(float y, int age) { return age < 15 ? y - 4.0f * float(age) : y - 60.0f; }

// Steady up to age 31, then off for the first five ages of each ten: 32 to 34 hidden, 35 to 39
// shown, 40 to 44 hidden.
bool CTileFlash::Visible(int age) { return !(age >= 32 && age % 10 < 5); }

void CTileFlash::Draw() const {
  if (count_ == 0) return;
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  const compat::d3d9::Texture* sheet = graphics != nullptr ? graphics->GetTexture(kTexture) : nullptr;
  for (const Slot& slot : slots_) {
    if (slot.tile == kEmpty) continue;
    // Tile 17 lies in column 1, row 1, so its cell starts at (64, 64).
    const float u = float(slot.tile % 16) * kCell;
    const float v = float(slot.tile / 16) * kCell;
    // A cell outside a loaded sheet has no picture to show.
    if (sheet != nullptr && (u + kCell > float(sheet->Desc().width) || v + kCell > float(sheet->Desc().height))) {
      continue;
    }
    const float y = LiftedY(slot.y, slot.age);
    const bool visible = Visible(slot.age);
    const auto copy = [&](float x, float top, float depth, uint32_t colour) {
      DrawSprite(kLayer, kTexture, x, top, depth, 0.0f, 0.0f, kCell, kCell, u, v, kCell, kCell, colour,
                 DrawPacket::kDrawTexSprite);
    };
    // A hidden picture still queues its five sprites, with a zero top byte in their colours.
    const uint32_t outline = visible ? kOutline : 0u;
    copy(slot.x - 4.0f, y, 0.0f, outline);
    copy(slot.x + 4.0f, y, 0.0f, outline);
    copy(slot.x, y - 4.0f, 0.0f, outline);
    copy(slot.x, y + 4.0f, 0.0f, outline);
    copy(slot.x, y, 1.0f, visible ? colour::kWhite : kClear);
  }
  if (graphics != nullptr) graphics->FlushQuads();
}
