// The part drawers' texture names and sub-texture lookups.
#include "world/draw/PartTextures.h"

#include <cstdio>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"

namespace dori_parts {
namespace {

// Part numbers from 100 up use this slot instead of the part's own field or battle slot.
constexpr int kSpecialSlot = CDrawDori::kSlotSpecial;
constexpr int kHeroFieldSceneId = 32;

// Rows must follow the Part enum, because Info indexes this table by part. The last row gives the
// base body the same name and slots as the body, but its own bit and bank row.
constexpr PartInfo kParts[kPartCount] = {
    {"head", kDoriBitHead, 47, 48, 0},       {"body", kDoriBitBody, 49, 50, 1},
    {"rhand", kDoriBitRightHand, 51, 52, 2}, {"lhand", kDoriBitLeftHand, 53, 54, 3},
    {"foot", kDoriBitFoot, 55, 56, 4},       {"ride", kDoriBitRide, 57, 58, 5},
    {"body", kDoriBitBase, 49, 50, 6},
};

// Both name and number are passed whatever the format holds; printf ignores surplus arguments, so
// "%s" alone works. snprintf cuts a name too long for the buffer.
Entry Named(int slot, const char* format, const char* name, int32_t number) {
  Entry entry;
  entry.slot = slot;
  std::snprintf(entry.name, sizeof entry.name, format, name, static_cast<int>(number));
  return entry;
}

// By direction: M R L F B H, M L F B H R, F B H L R M, M R F B H L.
constexpr int kClassicOrder[4][6] = {
    {kRide, kRightHand, kLeftHand, kFoot, kBody, kHead},
    {kRide, kLeftHand, kFoot, kBody, kHead, kRightHand},
    {kFoot, kBody, kHead, kLeftHand, kRightHand, kRide},
    {kRide, kRightHand, kFoot, kBody, kHead, kLeftHand},
};

}  // namespace

// The mask wraps the direction into the table: 4 reads row 0 and -1 reads row 3.
const int (&ClassicOrder(int direction))[6] { return kClassicOrder[direction & 3]; }

// A part outside the enum gets the base body's row, so the reference is valid for any argument.
const PartInfo& Info(int part) { return kParts[(part >= 0 && part < kPartCount) ? part : kBase]; }

int32_t Number(const DoriParts& parts, int part) {
  // The range check comes first because NumberRef would answer kBase with the ride's number. The
  // cast only lets the switch be shared; nothing is written here.
  return (part >= kHead && part <= kRide) ? NumberRef(const_cast<DoriParts&>(parts), part) : 0;
}

int32_t& NumberRef(DoriParts& parts, int part) {
  switch (part) {
    case kHead: return parts.head;
    case kBody: return parts.body;
    case kRightHand: return parts.rightHand;
    case kLeftHand: return parts.leftHand;
    case kFoot: return parts.foot;
    // Takes kRide and every other value too, so a write through the result for kBase would change
    // the ride.
    default: return parts.ride;
  }
}

Entry FieldEntry(int part, int32_t number) {
  const PartInfo& info = Info(part);
  if (part == kBase) return Named(info.fieldSlot, "%s%02d", info.name, 0);
  // The ride skips the special slot: 100 gives "ride100", while head 105 gives "fldhead05".
  if (part == kRide) return Named(info.fieldSlot, "%s%02d", info.name, number);
  return FieldEntryNamed(info.fieldSlot, info.name, number);
}

Entry FieldEntryNamed(int slot, const char* name, int32_t number) {
  if (number >= 100) return Named(kSpecialSlot, "fld%s%02d", name, number - 100);
  // Tested after the 100 limit and before the numbered form, so -1 yields just "head"; the 0 is
  // not printed.
  if (number < 0) return Named(slot, "%s", name, 0);
  return Named(slot, "%s%02d", name, number);
}

Entry BattleEntry(int part, int32_t number) {
  const PartInfo& info = Info(part);
  if (part == kBase) return NumberEntry(info.battleSlot, 0);
  // Body 112 becomes "btlbody12" in the special slot, and body 12 becomes "012" in slot 50.
  if (part != kRide && number >= 100) return Named(kSpecialSlot, "btl%s%02d", info.name, number - 100);
  return NumberEntry(info.battleSlot, number);
}

Entry NumberEntry(int slot, int32_t number) {
  Entry entry;
  entry.slot = slot;
  std::snprintf(entry.name, sizeof entry.name, "%03d", static_cast<int>(number));
  return entry;
}

int32_t ResolveId(int slot, const char* name) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  return graphics != nullptr ? graphics->GetCatId(slot, name) : kNoTexture;
}

compat::d3d9::Texture* Resolve(int slot, const char* name) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  // Only looks up: it builds nothing and takes no reference.
  return graphics != nullptr ? graphics->GetTexture(graphics->GetCatId(slot, name)) : nullptr;
}

compat::d3d9::Texture* Resolve(const Entry& entry) { return Resolve(entry.slot, entry.name); }

bool BuildIfMissing(int slot, const char* name) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  int index = 0;
  // A name the slot does not list fails here, with no fall back to the first entry as in Resolve.
  if (graphics == nullptr || graphics->FindCatEntry(slot, name, &index) == nullptr) return false;
  // An existing texture gets no further reference, so repeated calls do not pile them up.
  if (graphics->GetTexture(MakeSubTextureId(slot, index)) != nullptr) return true;
  return graphics->BuildCatAt(slot, index) >= 0 && graphics->GetTexture(MakeSubTextureId(slot, index)) != nullptr;
}

bool Take(const Entry& entry) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  // Goes through the build call even when the texture already exists, unlike BuildIfMissing, since
  // each Take must add a reference for a later Release to give back.
  return graphics != nullptr && graphics->BuildCatByName(entry.slot, entry.name) >= 0;
}

void Release(const Entry& entry) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  if (CatEntry* found = graphics->FindCatEntry(entry.slot, entry.name)) graphics->ReleaseCatEntry(*found);
}

bool HeroFieldRunning() {
  const Global* global = Global::Existing();
  if (global == nullptr || global->seqManager == nullptr || global->seqManager->layers[2] == nullptr) return false;
  return global->seqManager->layers[2]->currentSceneId == kHeroFieldSceneId;
}

}  // namespace dori_parts
