// The quest root's message log, its message window and caption bands, and the log viewer's scroll.
#include "modes/dori/root/CDoriZemra.h"

void CDoriZemra::UpdateMessageWindow() {}
void CDoriZemra::UpdateListCursor() {}
void CDoriZemra::ScrollLogToNewest() {}
