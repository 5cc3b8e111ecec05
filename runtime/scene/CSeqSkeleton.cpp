// Default scene operations: nothing happens.
#include "runtime/scene/CSeqSkeleton.h"

#include "runtime/ui/design/UIByName.h"

// Gives scenes operations that do nothing and return 0, so a subclass overrides just what it
// needs; destruction alone acts, passing this scene's address to ForgetUIOwner.
CSeqSkeleton::~CSeqSkeleton() { ForgetUIOwner(this); }

int CSeqSkeleton::Init(int, const char*) { return 0; }
int CSeqSkeleton::Exit() { return 0; }
int CSeqSkeleton::PreUpdate() { return 0; }
int CSeqSkeleton::Update() { return 0; }
int CSeqSkeleton::PostUpdate() { return 0; }
int CSeqSkeleton::PreDraw() { return 0; }
int CSeqSkeleton::Draw() { return 0; }
int CSeqSkeleton::PostDraw() { return 0; }
