// The part drawers' texture vocabulary: each part's slots and names, the entry names of part numbers, and lookups of sub-textures by name.
#pragma once

#include <cstdint>

#include "world/draw/CDrawDori.h"

namespace compat::d3d9 {
class Texture;
}

namespace dori_parts {

// Parts in the composition order; the base body is the seventh.
enum Part : int { kHead = 0, kBody, kRightHand, kLeftHand, kFoot, kRide, kBase, kPartCount };

struct PartInfo {
  const char* name;  // as it appears in the texture names
  uint32_t bit;
  int fieldSlot;
  int battleSlot;
  int bankRow;
};
const PartInfo& Info(int part);

// The part number of a part list by part (the base body counts as 0).
int32_t Number(const DoriParts& parts, int part);
int32_t& NumberRef(DoriParts& parts, int part);

// An entry of a slot, named in a fixed buffer.
struct Entry {
  int slot = 0;
  char name[32] = {};
};

// Field texture: "fld<name>NN" of slot 100 for 100 and above, the bare name
// for negative numbers, else "<name>NN" in the part's field slot. The base
// body is always "body00".
Entry FieldEntry(int part, int32_t number);
// The same rule for a part given by its name and field slot.
Entry FieldEntryNamed(int slot, const char* name, int32_t number);
// Battle texture: "%03d" in the part's battle slot below 100, "btl<name>NN" of
// slot 100 from 100. The ride is always "%03d"; the base body "000".
Entry BattleEntry(int part, int32_t number);
// The "%03d" name of a number.
Entry NumberEntry(int slot, int32_t number);

// The texture an entry resolves to (a name the slot does not list resolves
// to its first entry); null when it is not built.
compat::d3d9::Texture* Resolve(const Entry& entry);
compat::d3d9::Texture* Resolve(int slot, const char* name);
// The texture id of an entry, resolved in the same way.
int32_t ResolveId(int slot, const char* name);
// Builds a listed entry that has no texture yet (holding one reference);
// false when the slot does not list it or the build fails.
bool BuildIfMissing(int slot, const char* name);
// One reference more of a listed entry; false when it is missing or fails.
bool Take(const Entry& entry);
void Release(const Entry& entry);

// The classic look's draw order of a direction (0-3), lowest first.
const int (&ClassicOrder(int direction))[6];

// While layer 2 runs the hero field scene.
bool HeroFieldRunning();

}  // namespace dori_parts
