// The game state's small shared services: music and jingles, volumes, screen shake, countdown, layout switch.
#include "runtime/Global.h"

int Global::PlayBgm(const char*) { return 0; }
int Global::PlayJingle(const char*) { return 0; }
void Global::EndJingle() {}
void Global::StopBgm() {}
void Global::SetBgmPause(int) {}
void Global::SetBGMVolume(int) {}
void Global::SetSEVolume(int) {}
const tagCscvBGMList* Global::FindBGM(const char*) const { return nullptr; }
int Global::PlaySE(int) { return 0; }
void Global::StopSE20() {}
int Global::PlaySEByName(const char*) { return 0; }
void Global::LoadSEList(const char*) {}
void Global::SetMusicPlayerDraw(bool show) { musicPlayerDraw = show ? 1 : 0; }
void Global::StartShake(int, int, int) {}
void Global::UpdateShake() {}
void Global::StopShake() {}
void Global::RestartShake() {}
bool Global::TickCountdown() { return false; }
void Global::SetBounceWall(float, float, float) {}
void Global::ClearBounceWall() {}
void Global::SetSmallLayout() { smallLayout = 1; }
void Global::SetLargeLayout() { smallLayout = 0; }
void Global::ReapplyLayout() {}
void Global::SuspendSmallLayout() {}
bool Global::IsModeTaste() const { return false; }
void Global::ResetFrameState() {}
void Global::StartStatsSession() {}
void Global::PollStatsSession() {}
uint64_t Global::GetCappedCounter() { return 0; }
void Global::AddCappedCounter(uint32_t) {}
