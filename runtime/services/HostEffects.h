// The effect switch of the layer-0 host scene, which steps the effect pool once a frame; pauses freeze every effect through it.
#pragma once

// The front end, which holds the host scene, installs the switch; null uninstalls it.
using HostEffectsSwitch = void (*)(bool on);
void SetHostEffectsSwitch(HostEffectsSwitch hostSwitch);
// Turns the host's effect stepping on or off; nothing while no switch is installed.
void SwitchHostEffects(bool on);
