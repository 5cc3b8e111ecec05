// The knight root's life: construction, start-up through the loading scene, the tables, packs and first sub-scene, the six text lines.
#include "modes/knight/root/CKnightZemra.h"

CKnightZemra* CKnightZemra::Running() { return nullptr; }
CKnightZemra::CKnightZemra() = default;
CKnightZemra::~CKnightZemra() = default;
int CKnightZemra::Init(int, const char*) { return 0; }
int CKnightZemra::Exit() { return 0; }
int CKnightZemra::Update() { return 0; }
int CKnightZemra::Draw() { return 0; }
const KNIGHT_MAPSETTING* CKnightZemra::StageRow(int) const { return nullptr; }
int CKnightZemra::StageRowCount() const { return 0; }
KnightStageEntry* CKnightZemra::CurrentStageEntry() { return nullptr; }
const tagKnightToolBox* CKnightZemra::ToolRow(int) const { return nullptr; }
int CKnightZemra::ToolRowCount() const { return 0; }
int32_t CKnightZemra::TrapLevel(int) const { return 0; }
void CKnightZemra::LoadTables() {}
void CKnightZemra::LoadTextures() {}
void CKnightZemra::ResetCamera() {}
