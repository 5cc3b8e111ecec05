// The start menu.
#include "frontend/CStartMenu.h"

#include "runtime/ui/system/OperateExpl.h"

CStartMenu::CStartMenu() = default;
CStartMenu::~CStartMenu() = default;
int CStartMenu::Init(int, const char*) { return 0; }
int CStartMenu::Exit() { return 0; }
int CStartMenu::Update() { return 0; }
int CStartMenu::Draw() { return 0; }
void CStartMenu::RequestNextScene() {}
