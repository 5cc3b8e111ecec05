// The post-stage story scene: its script only after a won stage, then the autosave step that leads on.
#include "modes/princess/events/CPrincessPostEvent.h"

#include "modes/princess/events/PrincessEventLabels.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/scene/SceneRequests.h"

// Plays the post-stage script only when the root's result shows the goal reached; otherwise no
// label is started, and the base's Update calls Finished once the control set is idle. Finished
// reads the same result again to choose where the autosave leads.
int CPrincessPostEvent::Init(int, const char*) {
  AttachScripts();
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->result.goalReached == 0) return 0;
  if (const char* label = PostEventLabel(root->currentStage)) StartLabel(label);
  return 0;
}

int CPrincessPostEvent::NextScene(bool goalReached, uint32_t stageNumber) {
  return goalReached && stageNumber == kFinalStage ? kEndingSceneId : kStageSelectSceneId;
}

void CPrincessPostEvent::Finished() {
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  const bool goal = root != nullptr && root->result.goalReached != 0;
  const uint32_t stage = root != nullptr ? root->currentStageNumber : 0;
  // After stage 29's goal the next scene is 74, so the request is (1 << 29) + (74 << 14) =
  // 538083328.
  scenes::RequestSubScene(kAutoSaveSceneId, AutoSaveRequest(NextScene(goal, stage)));
}
