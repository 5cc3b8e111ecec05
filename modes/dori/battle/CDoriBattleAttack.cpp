// What a contact in battle settles: damage both ways, criticals, kills, knock-backs and the rewards a won battle pays.
#include "modes/dori/battle/CDoriBattle.h"

void CDoriBattle::ResolveAttack(BattleActor& /*a*/, BattleActor& /*b*/) {}

void CDoriBattle::SetKnockBack(BattleActor& /*actor*/, float /*speed*/, float /*angleRadians*/) {}
