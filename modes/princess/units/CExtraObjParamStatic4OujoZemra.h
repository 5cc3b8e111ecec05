// CExtraObjParamStatic4OujoZemra: what every princess unit record carries beyond its row, its movement script and its first name text, and the factory the unit reader makes it with.
#pragma once

#include <memory>
#include <string_view>

#include "modes/princess/units/CPrincessAML.h"
#include "world/unit/CUnitTblReader.h"

class CExtraObjParamStatic4OujoZemra : public UnitExtra {
 public:
  // The script parsed from the action text when that text is not empty; the
  // name text kept when it is not empty. Both views point into the loaded
  // unit table, which outlives the records.
  CExtraObjParamStatic4OujoZemra(std::string_view scriptText, std::string_view nameText);
  ~CExtraObjParamStatic4OujoZemra() override;

  // Null for a row without a script; shared by every enemy of the unit.
  std::unique_ptr<CPrincessAML> script;
  // Empty for a row without a name text; never NUL-terminated by promise.
  std::string_view nameText;
};

// The unit reader's factory for princess rows: always an extra, possibly with
// neither a script nor a name.
std::unique_ptr<UnitExtra> MakePrincessUnitExtra(std::string_view actionText, std::string_view hitNames);
// Makes the unit reader give every princess row its extra; the root calls it
// before it loads the unit table.
void InstallPrincessUnitExtras();

// The extra of a princess unit record, or null when it has none (or another mode's).
const CExtraObjParamStatic4OujoZemra* PrincessUnitExtra(const UnitRecord& unit);
// The unit's movement script, or null when it has none.
CPrincessAML* PrincessUnitScript(const UnitRecord& unit);
