// Flat functions over CWin32Graphics::Instance().
#include "platform/graphics/GraphicsFunctions.h"

#include <cstdio>

namespace {

// Looks the manager up on every call and forwards to it, so these functions hold no state of their
// own and a missing manager becomes a plain failure value. Sub-textures are addressed by slot and
// entry index, or by a name that is first searched for in the slot. The build and release helpers
// decide which entries have textures; the two region drawing functions only look a texture up and
// put it into the caller's record. An entry must therefore be built before it is drawn, or the
// draw reports that nothing happened.
CWin32Graphics* Manager() { return CWin32Graphics::Instance(); }

constexpr int kSlotsOfScenes = 64;
constexpr int kFirstBattleBackground = 24;
constexpr int kLastBattleBackground = 37;

// A record's regions in the row rule of the targets they are drawn into.
void DrawRecord(CWin32Graphics& manager, RegionRecord& record, bool largeTargets) {
  // Large targets: four cells across 1024 pixels in rows of 320; small: four across 512 in rows of 160.
  const float rowHeight = largeTargets ? 320.0f : 160.0f;
  // Added to the row's offset, this puts small rows 0 and 1 at 96 and 256, and large ones at 192
  // and 512.
  const float firstRow = largeTargets ? 192.0f : 96.0f;
  const float advance = largeTargets ? 256.0f : 128.0f;
  const float rowY = float(record.row) * rowHeight + firstRow;
  manager.DrawSpriteRegions(rowY, advance, record.texture, record.translateX, record.translateY, record.translateZ,
                            record.color, record.regionCount, record.regions);
}

}  // namespace

int CreateTex(int slot, const char* path) { return Manager() != nullptr ? Manager()->CreateTex(slot, path) : -1; }

void ReleaseAllTextureSlots() {
  if (CWin32Graphics* manager = Manager()) {
    for (int slot = 0; slot < kSlotsOfScenes; ++slot) {
      manager->ReleaseSlot(slot, true);
    }
  }
}

void ReleaseSceneSlots() {
  if (CWin32Graphics* manager = Manager()) {
    ReleaseAllTextureSlots();
    for (int slot = 0; slot < kSlotsOfScenes; ++slot) {
      manager->ReleaseSlotTextures(slot);
    }
  }
}

bool TextureExists(int32_t id) { return Manager() != nullptr && Manager()->GetTexture(id) != nullptr; }

bool GetTextureDesc(int32_t id, compat::d3d9::SurfaceDesc* desc) {
  compat::d3d9::Texture* texture = Manager() != nullptr ? Manager()->GetTexture(id) : nullptr;
  // Both pointers are tested before the query runs, and a query that fails also answers false, so
  // desc may be read only after true.
  return texture != nullptr && desc != nullptr && compat::d3d9::Succeeded(texture->GetLevelDesc(0, desc));
}

int GetCatCount(int slot) { return Manager() != nullptr ? int(Manager()->Slot(slot).entries.size()) : 0; }

bool HasCat(int slot, const char* name) {
  return Manager() != nullptr && Manager()->FindCatEntry(slot, name) != nullptr;
}

int BuildCat(int slot, const char* name) { return Manager() != nullptr ? Manager()->BuildCatByName(slot, name) : -1; }

void BuildAllCats(int slot) {
  CWin32Graphics* manager = Manager();
  if (manager == nullptr) {
    return;
  }
  const int count = GetCatCount(slot);
  for (int index = 0; index < count; ++index) {
    // Entries that already have a texture are skipped, so calling this again builds just the
    // missing ones and does not build the others twice.
    if (manager->GetTexture(MakeSubTextureId(slot, index)) == nullptr) {
      manager->BuildCatAt(slot, index);
    }
  }
}

// Only one battle background lives at a time: every other entry of the
// background slots goes, whoever still holds it.
void BuildOnlyCat(int slot, const char* name) {
  CWin32Graphics* manager = Manager();
  if (manager == nullptr) {
    return;
  }
  int keep = 0;
  if (manager->FindCatEntry(slot, name, &keep) == nullptr) {
    // A name that is not found falls back to entry 0, which is then the one kept and built.
    keep = 0;
  }
  for (int s = kFirstBattleBackground; s <= kLastBattleBackground; ++s) {
    const int count = GetCatCount(s);
    for (int index = 0; index < count; ++index) {
      // Slot and index must both match for an entry to survive. With slot 30 and keep 2, entry 2
      // of slot 24 still goes. A slot outside 24 to 37 protects nothing in that range.
      if (s != slot || index != keep) {
        manager->ForceReleaseCatAt(s, index);
      }
    }
  }
  // A kept entry that already has its texture is left as it is, so choosing the same background
  // again does not build it a second time.
  if (manager->GetCatEntry(slot, keep).texture == nullptr) {
    manager->BuildCatAt(slot, keep);
  }
}

void ReleaseCat(int slot, const char* name) {
  if (Manager() != nullptr) {
    if (CatEntry* entry = Manager()->FindCatEntry(slot, name)) {
      // This is the ordinary release of one entry, unlike the forced release in BuildOnlyCat and
      // ReleaseSlotCats. An unknown name releases nothing.
      Manager()->ReleaseCatEntry(*entry);
    }
  }
}

void ReleaseCatInSlot0(int index) {
  if (Manager() != nullptr) {
    Manager()->ReleaseCatAt(0, index);
  }
}

void ReleaseCatInSlot21(const char* name) {
  if (Manager() != nullptr) {
    int index = 0;
    if (Manager()->FindCatEntry(21, name, &index) != nullptr) {
      Manager()->ForceReleaseCatAt(21, index);
    }
  }
}

void ReleaseSlotCats(int slot) {
  if (CWin32Graphics* manager = Manager()) {
    const int count = GetCatCount(slot);
    for (int index = 0; index < count; ++index) {
      manager->ForceReleaseCatAt(slot, index);
    }
  }
}

void ReleaseAllCats() {
  for (int slot = 0; slot < CWin32Graphics::kSlotCount; ++slot) {
    // Slots 68 and 91 keep their entries here; a caller that wants those gone has to name them to
    // ReleaseSlotCats.
    if (slot != 68 && slot != 91) {
      ReleaseSlotCats(slot);
    }
  }
}

void FillTextureCells(int row, int column, int width, int height, int color) {
  if (Manager() != nullptr) {
    Manager()->FillTextureCells(row, column, width, height, color);
  }
}

int DrawNamedCat(const char* name, int slot, RegionRecord* record, int frame) {
  CWin32Graphics* manager = Manager();
  if (manager == nullptr || name == nullptr || record == nullptr) {
    return 0;
  }
  char entryName[64];
  // Frames from 100 up override the caller's slot: name "ab" with frame 103 looks for "fldab03" in
  // slot 100. Frame 7 looks for "ab07" in the given slot, and a negative frame uses the bare name.
  if (frame >= 100) {
    slot = 100;
    std::snprintf(entryName, sizeof entryName, "fld%s%02d", name, frame - 100);
  } else if (frame < 0) {
    std::snprintf(entryName, sizeof entryName, "%s", name);
  } else {
    std::snprintf(entryName, sizeof entryName, "%s%02d", name, frame);
  }
  const CatEntry* entry = manager->FindCatEntry(slot, entryName);
  // The record's texture is overwritten even when the search fails, so a stale pointer from an
  // earlier draw is not used again.
  record->texture = entry != nullptr ? entry->texture : nullptr;
  if (record->texture == nullptr) {
    return 0;
  }
  // The small row measures apply here whatever the manager's classic flag says, while
  // DrawTextTexture uses the large ones.
  DrawRecord(*manager, *record, false);
  return 1;
}

bool DrawTextTexture(int index, int list, RegionRecord* record) {
  CWin32Graphics* manager = Manager();
  if (manager == nullptr || record == nullptr) {
    return false;
  }
  const int slot = CWin32Graphics::PlayerPartSlot(list);
  // A negative slot means the list has no part slot, and it must not reach GetCatEntry as an
  // index.
  record->texture = slot >= 0 ? manager->GetCatEntry(slot, index).texture : nullptr;
  if (record->texture == nullptr) {
    return false;
  }
  DrawRecord(*manager, *record, true);
  return true;
}

int AddColorQuad(bool classicTarget, uint32_t color, float x, float y, float w, float h, bool camera) {
  return Manager() != nullptr ? Manager()->AddColorQuad(classicTarget, color, x, y, w, h, camera) : -1;
}

int AddTexturedQuad(bool classicTarget, int32_t textureId, float x, float y, float w, float h, float u, float v,
                    float uw, float vh) {
  return Manager() != nullptr ? Manager()->AddTexturedQuad(classicTarget, textureId, x, y, w, h, u, v, uw, vh) : -1;
}

int AddColorQuad(uint32_t color, float x, float y, float w, float h, bool camera) {
  // The flag is read on each call, so a change of look affects the next quad without any other
  // step.
  return Manager() != nullptr ? AddColorQuad(Manager()->ClassicGraphics(), color, x, y, w, h, camera) : -1;
}

int AddTexturedQuad(int32_t textureId, float x, float y, float w, float h, float u, float v, float uw, float vh) {
  return Manager() != nullptr ? AddTexturedQuad(Manager()->ClassicGraphics(), textureId, x, y, w, h, u, v, uw, vh)
                              : -1;
}

int DrawSpriteRecord(const SpriteRecord& record) {
  return Manager() != nullptr ? Manager()->DrawSpriteRecord(record) : -1;
}

bool BeginDeviceScene() {
  CWin32Graphics* manager = Manager();
  // The tests run left to right, so BeginScene is reached only with a device. After true the scene
  // is open and has to be ended before the next one begins.
  return manager != nullptr && manager->Device() != nullptr &&
         compat::d3d9::Succeeded(manager->Device()->BeginScene());
}
