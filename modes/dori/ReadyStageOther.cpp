// The mode select's stage-ready panel.
#include "modes/dori/ReadyStageOther.h"

ReadyStageOther::~ReadyStageOther() = default;
void ReadyStageOther::Open(int stage) { stage_ = stage; }
int ReadyStageOther::Update() { return kRunning; }
void ReadyStageOther::Draw() {}
int ReadyStageOther::RowAt(int index) const { return index; }
