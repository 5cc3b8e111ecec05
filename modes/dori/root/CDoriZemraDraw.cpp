// The quest root's own draw: heroes, event pictures, caption, notices and the skip hint.
#include "modes/dori/root/CDoriZemra.h"

int CDoriZemra::Draw() { return 0; }
int CDoriZemra::PostDraw() { return 0; }
void CDoriZemra::RefreshDoriTextures() {}
void CDoriZemra::DrawPlayerHeroes() {}
void CDoriZemra::DrawGhostNotice() {}
