// The princess save record's access and event flags, the princess string-list texts, the controllability test and the delete job.
#include "modes/princess/root/PrincessServices.h"

#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/Global.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SaveData.h"

namespace {
// Gives the princess mode its save record and flags, its string texts, the steering test and the
// delete job. The flag functions all go through GetPrincessSave, while the steering test relies on
// two function pointers in one shared instance, which must be installed before it can answer true.
constexpr int kFirstStageFlag = 175;
constexpr int kPrincessStringTable = 3;

PrincessControlChecks& InstalledChecks() {
  static PrincessControlChecks checks;
  return checks;
}
}  // namespace

PrincessSaveRecord* GetPrincessSave() { return &Global::State().Progress().princess; }

bool TestPrincessFlag(int n) { return GetPrincessSave()->TestFlag(n); }

void SetPrincessFlag(int n, bool on) {
  PrincessSaveRecord* save = GetPrincessSave();
  if (on) {
    save->SetFlag(n);
  } else {
    save->ClearFlag(n);
  }
}

void ClearPrincessFlags(bool all) {
  // Only the start of the range changes, so without all the flags below 175 keep their values.
  for (int n = all ? 0 : kFirstStageFlag; n < PrincessSaveRecord::kFlags; ++n) GetPrincessSave()->ClearFlag(n);
}

const char* GetStringListText(int i) {
  const Global* global = Global::Existing();
  return global != nullptr ? global->GetStringListText(kPrincessStringTable, i) : nullptr;
}

void SetPrincessControlChecks(const PrincessControlChecks& checks) { InstalledChecks() = checks; }
const PrincessControlChecks& GetPrincessControlChecks() { return InstalledChecks(); }

bool IsPrincessControllable(const PrincessRegistry& registry) {
  const PrincessControlChecks& checks = InstalledChecks();
  // Both pointers must be tested before the checks run, since they are dereferenced to pass
  // references.
  if (registry.player == nullptr || registry.controlSet == nullptr) return false;
  if (checks.playerFree == nullptr || checks.controlSetIdle == nullptr) return false;
  return checks.playerFree(*registry.player) && checks.controlSetIdle(*registry.controlSet);
}

bool StartPrincessDeleteJob() { return Global::State().save.StartSaveJobKind2(); }
