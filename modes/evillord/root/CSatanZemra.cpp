// The evil-lord root scene.
#include "modes/evillord/root/CSatanZemra.h"

#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"

CSatanZemra* CSatanZemra::Running() {
  const Global* global = Global::Existing();
  if (global == nullptr || global->seqManager == nullptr) return nullptr;
  CSeqManager& layer = global->seqManager->Layer(1);
  if (layer.currentSceneId != kSceneId) return nullptr;
  return dynamic_cast<CSatanZemra*>(layer.scene);
}

CSatanZemra::CSatanZemra() {
  Global* global = Global::Existing();
  if (global != nullptr) progress = &global->Progress().satan;
}

CSatanZemra::~CSatanZemra() = default;

int CSatanZemra::Init(int, const char*) { return 0; }
int CSatanZemra::Exit() { return 0; }
int CSatanZemra::Update() { return 0; }
int CSatanZemra::Draw() { return 0; }
void CSatanZemra::AddMessageLog(const char*, int32_t) {}
void CSatanZemra::ClearMessageLog() {}

const SATAN_MAPSETTING* CSatanZemra::StageRow(int) const { return nullptr; }
int CSatanZemra::StageRowCount() const { return 0; }
SatanStageProgress* CSatanZemra::CurrentProgress() { return nullptr; }
