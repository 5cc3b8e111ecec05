// The princess mode's two command tables - one for the scroll-keyed event lists, one for the label scripts - and what their commands ask of the princess, the stage feature and the gate.
#pragma once

#include <cstdint>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "runtime/util/Geometry.h"

// The battle objects the commands move and switch, met by the battle that
// hosts the control set; without one those commands do nothing.
class PrincessScriptActors {
 public:
  virtual ~PrincessScriptActors() = default;
  // The princess; false (and nothing done) when there is none.
  virtual bool PlayerPosition(Vec2* position) const = 0;
  virtual void PlayerWalkTo(const Vec2& target, float speed) = 0;
  // She stops moving for the rest of the stage.
  virtual void StopPlayer() = 0;
  // The stage feature; false (and nothing done) when there is none.
  virtual bool HasFeature() const = 0;
  virtual Vec2 FeaturePosition() const = 0;
  virtual void FeatureMoveTo(const Vec2& target, float speed) = 0;
  virtual void FeatureSetActive(bool on) = 0;
  virtual void FeatureSetAngle(float radians) = 0;
  virtual void FeatureTrigger() = 0;
  virtual void FeatureSetup(const Vec2& position, int32_t mode, float a, float b, float c) = 0;
  // The gate: running on (its stop request withdrawn; interval in frames when
  // above 0) or asked to stop. Nothing when there is no gate.
  virtual void GateRun(bool on, int32_t interval) = 0;
  // The map's camera centre; (0, 0) without a map.
  virtual Vec2 CameraCentre() const = 0;
};

// Where the commands find the actors; null: none.
void SetPrincessScriptActors(PrincessScriptActors* actors);
PrincessScriptActors* GetPrincessScriptActors();

// The event lists' table: the label commands start their label at once.
const PrincessCommandTable& PrincessListCommands();
// The scripts' table: the label commands name the label that follows the running script.
const PrincessCommandTable& PrincessScriptCommands();
