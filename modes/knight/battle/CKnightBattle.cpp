// The knight battle scene's life: construction, the set-up of a stage in Init, the placing of the map's objects, Exit and the destructor.
#include "modes/knight/battle/CKnightBattle.h"

#include "modes/dori/root/CEventReserver.h"
#include "modes/knight/units/KnightSpecialEnemy.h"
#include "runtime/progress/CGameTimer.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"

CKnightBattle* CKnightBattle::Running() { return nullptr; }
CKnightBattle::CKnightBattle() = default;
CKnightBattle::~CKnightBattle() = default;
int CKnightBattle::Init(int, const char*) { return 0; }
int CKnightBattle::Exit() { return 0; }
int CKnightBattle::PreUpdate() { return 0; }
int CKnightBattle::Update() { return 0; }
int CKnightBattle::PostUpdate() { return 0; }
int CKnightBattle::Draw() { return 0; }
int CKnightBattle::PostDraw() { return 0; }
void CKnightBattle::BindKnightParams() {}
void CKnightBattle::PlaceMapObjects() {}
void CKnightBattle::RunMapTriggers() {}
CMapChip* CKnightBattle::CurrentMap() const { return nullptr; }
bool CKnightBattle::HasCharacters() const { return false; }
bool CKnightBattle::UpdatePlay() { return false; }
bool CKnightBattle::ScriptOrChoice() const { return false; }
void CKnightBattle::SetScriptWaitsOn() {}
void CKnightBattle::ToggleScriptWaits() {}
void CKnightBattle::FollowKnight() {}
void CKnightBattle::OpenPauseMenu() {}
void CKnightBattle::UpdatePauseMenu() {}
void CKnightBattle::ClosePauseMenu() {}
void CKnightBattle::UpdateMenuColumn() {}
int CKnightBattle::UpdateYesNo(CBaseUI*) { return -1; }
int CKnightBattle::UpdateYesNoNull(CBaseUI*) { return -1; }
void CKnightBattle::ClearChoice() {}
int CKnightBattle::OnPauseMenu(int, int32_t, CSeqSkeleton*, CBaseUI*) { return 0; }
int CKnightBattle::OnRetryConfirm(int, int32_t, CSeqSkeleton*, CBaseUI*) { return 0; }
int CKnightBattle::OnTitleConfirm(int, int32_t, CSeqSkeleton*, CBaseUI*) { return 0; }
void CKnightBattle::UpdateDefeat() {}
void CKnightBattle::PlayDeathMotion() {}
void CKnightBattle::OpenGameOver() {}
void CKnightBattle::UpdateSpell() {}
void CKnightBattle::UpdateSpellFade() {}
void CKnightBattle::FinishSpell() {}
void CKnightBattle::StartRetryFade() {}
void CKnightBattle::RequestLayer2(int, int, const char*) {}
void CKnightBattle::DrawToolPanel() {}
void CKnightBattle::DrawMinimapDots() {}
