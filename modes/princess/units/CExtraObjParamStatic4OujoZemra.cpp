// The princess unit records' extra: script and name text, and its factory.
#include "modes/princess/units/CExtraObjParamStatic4OujoZemra.h"

// Gives princess unit records an extra that holds their parsed movement script and name text.
// InstallPrincessUnitExtras registers the factory, and the two accessors later recover the extra
// from a record by dynamic_cast, so a missing extra or one of another type gives null. A text that
// starts with a NUL counts as empty.
CExtraObjParamStatic4OujoZemra::CExtraObjParamStatic4OujoZemra(std::string_view scriptText,
                                                               std::string_view nameText) {
  if (!scriptText.empty() && scriptText.front() != '\0') script = std::make_unique<CPrincessAML>(scriptText);
  if (!nameText.empty() && nameText.front() != '\0') this->nameText = nameText;
}

CExtraObjParamStatic4OujoZemra::~CExtraObjParamStatic4OujoZemra() = default;

std::unique_ptr<UnitExtra> MakePrincessUnitExtra(std::string_view actionText, std::string_view hitNames) {
  return std::make_unique<CExtraObjParamStatic4OujoZemra>(actionText, hitNames);
}

void InstallPrincessUnitExtras() { SetUnitExtraFactory(&MakePrincessUnitExtra); }

const CExtraObjParamStatic4OujoZemra* PrincessUnitExtra(const UnitRecord& unit) {
  return dynamic_cast<const CExtraObjParamStatic4OujoZemra*>(unit.extra.get());
}

CPrincessAML* PrincessUnitScript(const UnitRecord& unit) {
  const CExtraObjParamStatic4OujoZemra* extra = PrincessUnitExtra(unit);
  // The extra keeps ownership. The script comes back non-const even from a const record, so
  // callers can step it.
  return extra != nullptr ? extra->script.get() : nullptr;
}
