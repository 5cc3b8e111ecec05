// The princess save record's access and event flags, and the princess string-list texts.
#include "modes/princess/root/PrincessServices.h"

#include "runtime/Global.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SaveData.h"

namespace {
constexpr int kFirstStageFlag = 175;
constexpr int kPrincessStringTable = 3;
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
  for (int n = all ? 0 : kFirstStageFlag; n < PrincessSaveRecord::kFlags; ++n) GetPrincessSave()->ClearFlag(n);
}

const char* GetStringListText(int i) {
  const Global* global = Global::Existing();
  return global != nullptr ? global->GetStringListText(kPrincessStringTable, i) : nullptr;
}
