// The princess scripts' stage: the control set on the design windows and the effect pool, stepped and drawn as one.
#include "modes/princess/battle/PrincessScriptStage.h"

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "runtime/draw/CDrawMgr.h"

PrincessScriptStage::PrincessScriptStage()
    : effects_(std::make_unique<CPrincessEffectSet>()), control_(std::make_unique<CPrincessCtrlSet>()) {
  control_->SetWindows(&windows_);
  DrawPacket::Setup(&packet_, DrawPacket::kWorldSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u, ~0u, ~0u,
                    ~0u);
  DrawPacket::Copy(&shadow_, &packet_);
}

PrincessScriptStage::~PrincessScriptStage() {
  // The control set lets go of its pictures before the pool goes.
  control_.reset();
  effects_.reset();
  windows_.CloseAll();
}

bool PrincessScriptStage::Begin(const char* label) {
  control_->SetTable();
  control_->StartScriptLabel(label);
  return !control_->stage.done || !control_->common.done;
}

void PrincessScriptStage::Step() {
  control_->Update();
  effects_->Update();
}

void PrincessScriptStage::Draw(CDrawMgr* manager) { effects_->Draw(manager, &packet_, &shadow_); }
