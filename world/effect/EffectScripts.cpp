// The dispatch of effect types to their scripts.
#include "world/effect/EffectScripts.h"

#include <array>

#include "world/effect/EffectPool.h"

namespace {

using ScriptTable = std::array<EffectScript, kEffectTypeLast + 1>;

// Maps each effect type to its script through a table built on first use. The particle, screen and
// burst families are asked in that order, and the first non-null answer wins.
ScriptTable BuildTable() {
  ScriptTable table{};
  for (int type = kEffectTypeFirst; type <= kEffectTypeLast; ++type) {
    EffectScript script = ParticleEffectScript(type);
    if (script == nullptr) script = ScreenEffectScript(type);
    if (script == nullptr) script = BurstEffectScript(type);
    table[static_cast<size_t>(type)] = script;
  }
  return table;
}

}  // namespace

void RunEffectScript(int index) {
  static const ScriptTable kScripts = BuildTable();
  EffectSlot& slot = EffectSlotAt(index);
  // The table ends at index 141, so this check must come before the lookup.
  if (slot.type < kEffectTypeFirst || slot.type > kEffectTypeLast) return;
  if (EffectScript script = kScripts[static_cast<size_t>(slot.type)]) script(slot);
}
