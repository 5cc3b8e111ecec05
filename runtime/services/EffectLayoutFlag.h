// EffectLayoutFlag: the effect pool's small-layout flag, kept in the runtime so the layout switch can set it.
#pragma once

// The effect pool lives in the world library, which the runtime cannot call;
// the layout switch (Global::SetSmallLayout / SetLargeLayout) writes this one
// process-wide value and the pool reads it, so the two never disagree.
bool EffectLayoutIsSmall();
void SetEffectLayoutSmall(bool small);
