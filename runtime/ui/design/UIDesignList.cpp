// The design list of the game state: the list table and one UI manager per design table.
#include "runtime/ui/design/UIDesignList.h"

#include <memory>
#include <vector>

#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/UIDesignRecords.h"

namespace {

// The rows' managers: the rows' own 4-byte words cannot hold them.
std::vector<std::unique_ptr<CUIManager>>& Managers() {
  static std::vector<std::unique_ptr<CUIManager>> managers;
  return managers;
}

}  // namespace

int UIDesignList::Count() { return static_cast<int>(Managers().size()); }

CUIManager* UIDesignList::Manager(int row) {
  return row >= 0 && row < Count() ? Managers()[static_cast<size_t>(row)].get() : nullptr;
}

void Global::LoadUIDesignList() {
  ReleaseUIDesignList();
  LoadCommonAnimTbl();
  uiDesignTable = new CCscvTable();
  uiDesignTable->LoadChecked(LIST_UI_DESIGN::kFileName, LIST_UI_DESIGN::kRecordSize, LIST_UI_DESIGN::kStructTag);
  uiDesignCount = static_cast<int>(uiDesignTable->GetNum());
  uiDesignRows = uiDesignCount > 0 ? uiDesignTable->GetTop() : nullptr;
  auto* rows = reinterpret_cast<LIST_UI_DESIGN*>(uiDesignRows);
  for (int row = 0; row < uiDesignCount; ++row) {
    TerminateField(rows[row].file);
    auto manager = std::make_unique<CUIManager>();
    manager->Load(rows[row].file, commonAnim);
    Managers().push_back(std::move(manager));
  }
}

void Global::ReleaseUIDesignList() {
  // Nodes release their drawables into the draw manager, so this runs while it lives.
  Managers().clear();
  CCscvTable::Delete(uiDesignTable);
  uiDesignTable = nullptr;
  uiDesignRows = nullptr;
  uiDesignCount = 0;
}
