// The mode select.
#include "frontend/CCharaMenu.h"

#include "modes/dori/ReadyStageOther.h"
#include "runtime/ui/system/OperateExpl.h"

CCharaMenu::CCharaMenu() = default;
CCharaMenu::~CCharaMenu() = default;
int CCharaMenu::Init(int, const char*) { return 0; }
int CCharaMenu::Exit() { return 0; }
int CCharaMenu::Update() { return 0; }
int CCharaMenu::Draw() { return 0; }
void CCharaMenu::RequestNextScene() {}
