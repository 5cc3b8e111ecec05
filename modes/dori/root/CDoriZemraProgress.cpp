// The quest root's progress: flag moves between the working flags and the save, equipment saves, progress counts, stage stats and item achievements.
#include "modes/dori/root/CDoriZemra.h"

#include "runtime/Global.h"

void CDoriZemra::MergeSaveFlags(const StageRecord& mask) {
  if (Global* global = Global::Existing()) global->Progress().saveFlags.Merge(mask.eventFlags.bytes);
}
