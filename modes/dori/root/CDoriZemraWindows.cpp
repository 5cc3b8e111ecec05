// The quest root's shared designs: message windows, event pictures and their tweens, the page wait and the select window.
#include "modes/dori/root/CDoriZemra.h"

void CDoriZemra::PrepareWindows() {}
void CDoriZemra::UpdatePictures() {}
CBaseUI* CDoriZemra::FindMessageWindow(int) const { return nullptr; }
CBaseUI* CDoriZemra::FindPicture(int) const { return nullptr; }
void CDoriZemra::OpenSelectWindow(const char*, const char*) {}
int CDoriZemra::OnSelectWindow(int, int32_t, CSeqSkeleton*, CBaseUI*) { return 0; }
int CDoriZemra::UpdateSelectCursor() { return -1; }
void CDoriZemra::WaitEventStop() {}
