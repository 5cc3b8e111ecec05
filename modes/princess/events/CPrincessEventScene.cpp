// The princess story scenes' shared life: fade in, scripts stepped until idle, one request, the quick fade-out.
#include "modes/princess/events/CPrincessEventScene.h"

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/root/PrincessSceneFlow.h"
#include "runtime/Global.h"
#include "runtime/events/CUnrealTimeTable.h"

CPrincessEventScene::CPrincessEventScene() { princessflow::FadeIn(); }

CPrincessEventScene::~CPrincessEventScene() = default;

void CPrincessEventScene::AttachScripts() {
  CPrincessCtrlSet& control = scripts_.Control();
  control.SetTable();
  // The scripts are the root's: a battle that ended, or a scene left mid-way,
  // may have left a label running in them, and with one label at a time the
  // story's own label would then never start.
  for (CPrincessCtrlUTT* runner : {&control.stage, &control.common}) {
    if (runner->script != nullptr) runner->script->StopAll();
  }
}

void CPrincessEventScene::StartLabel(const char* label) { scripts_.Control().StartScriptLabel(label); }

int CPrincessEventScene::Exit() {
  princessflow::QuickFadeOut();
  return 0;
}

int CPrincessEventScene::Update() {
  if (requests_ != 0) return 0;
  scripts_.Step();
  if (!scripts_.Control().IsIdle()) return 0;
  ++requests_;
  Finished();
  return 0;
}

int CPrincessEventScene::Draw() {
  scripts_.Control().DrawNameEntry();
  if (Global* global = Global::Existing()) scripts_.Draw(global->drawMgr);
  return 0;
}
