// Scene ids and the factory that binds them to classes.
#include "runtime/scene/SceneFactory.h"

#include "compat/Log.h"
#include "runtime/scene/CPostSeq.h"

namespace {

constexpr int kFirstId = 2;
constexpr int kLastId = 108;

struct IdName {
  int id;
  const char* className;
};

// The game's scene table; ids not listed have no scene.
constexpr IdName kSceneTable[] = {
    {2, "CAnteSeq"}, {3, "CPostSeq"}, {4, "CDebugMenu"}, {5, "CPreTitle"}, {6, "CTitle"}, {7, "CStartMenu"},
    {8, "CCharaMenu"}, {9, "CMainMenu"}, {10, "CTitleControl"}, {11, "COptionMenu"}, {12, "CGalleryControl"},
    {13, "CGalleryMenu"}, {14, "CGalleryViewer"}, {15, "CDoriZemra"}, {16, "CSatanZemra"}, {17, "CPrincessZemra"},
    {18, "CKnightZemra"}, {19, "CVobCharaTest"}, {20, "CMenuDebug"}, {21, "CTamvelSandbox"}, {22, "CTestSandbox"},
    {23, "COnlineTest"}, {26, "CAdHocInitializer"}, {29, "CDoriNaming"}, {30, "CDoriStageSelect"},
    {31, "CDoriNewStageSelect"}, {32, "CDoriField"}, {33, "CDoriTown"}, {34, "CDoriDungeon"}, {35, "CDoriBattle"},
    {36, "CDoriGameOver"}, {37, "CDoriResult"}, {38, "CDoriCaravan"}, {39, "CDoriEnding"}, {40, "CDoriTotalResult"},
    {41, "CStaffroll"}, {42, "CDoriAdhocStageSelect"}, {43, "CDoriAdhocGameover"}, {44, "CDoriAdhocClear"},
    {45, "CDoriAdhocError"}, {46, "CDoriStats"}, {47, "CSatanNaming"}, {48, "CSatanDebugStageSelect"},
    {49, "CSatanStageEvent"}, {51, "CSatanBattle"}, {52, "CSatanResult"}, {53, "CSatanGameOver"},
    {54, "CSatanRetry"}, {55, "CSatanStageSelect"}, {56, "CSatanTotalResult"}, {57, "CKnightNaming"},
    {58, "CKnightStageSelect"}, {59, "CKnightTrapMake"}, {60, "CKnightBattle"}, {61, "CKnightResult"},
    {62, "CKnightGameOver"}, {63, "CKnightRetry"}, {64, "CKnightEnding"}, {65, "CknighTotalResult"},
    {66, "CPrincessMenu"}, {67, "CPrincessEntry"}, {68, "CPrincessOpening"}, {69, "CPrincessStageSelect"},
    {70, "CPrincessBattle"}, {71, "CPrincessResult"}, {72, "CPrincessPreEvent"}, {73, "CPrincessPostEvent"},
    {74, "CPrincessEnding"}, {75, "CPrincessGameOver"}, {76, "CPrincessTotalResult"}, {77, "CWin32DebugLiveMap"},
    {78, "CTelop"}, {79, "CAchievementSeqManager"}, {80, "CLeaderboards"}, {81, "DoriZemraLoadData"},
    {82, "SatanZemraLoadData"}, {83, "PrincessZemraLoadData"}, {84, "KnightZemraLoadData"}, {85, "MoviePersonal"},
    {86, "ProtoTopMenu"}, {87, "ProtoStageSelect"}, {88, "Install"}, {89, "UnInstall"}, {90, "OptionSyntMenu"},
    {91, "OptionHowtoMenu"}, {92, "OptionControlMenu"}, {93, "Credit"}, {94, "CKeyConfigMenu"},
    {96, "SaveFileMenu"}, {97, "LoadFileMenu"}, {98, "AutoSaveFile"}, {99, "DistriFileMenu"},
    {100, "DeleteFileMenu"}, {103, "ChangeTaste"}, {105, "SteamLoggedon"}, {106, "CSteamDebugFunction"},
    {107, "CGeneralAutoSave"}, {108, "WarningMessage"},
};

struct Binding {
  // Null marks an id within the range that has no scene, such as 24; RegisterSceneClass refuses
  // it.
  const char* className = nullptr;
  SceneConstructor make = nullptr;
  int standIn = 0;  // 0: none
};

// Indexed by id. The fade layer is the runtime's own; the other subsystems
// register theirs at start-up.
struct Bindings {
  // The extra slot makes id 108 a valid index. Slots 0 and 1 stay empty, since InTable rejects
  // those ids.
  Binding byId[kLastId + 1];
  Bindings() {
    for (const IdName& entry : kSceneTable) byId[entry.id].className = entry.className;
    // Id 3 is kScenePost, which SetSceneStandIn and UnregisterSceneClass leave alone, so this
    // binding survives a return to the start-up state.
    byId[3].make = &MakeScene<CPostSeq>;
  }
};

Bindings& Table() {
  // Built on first use, so a registration made during static initialisation of another source file
  // already finds the names filled in.
  static Bindings bindings;
  return bindings;
}

bool InTable(int sceneId) { return sceneId >= kFirstId && sceneId <= kLastId; }

}  // namespace

const char* SceneClassName(int sceneId) { return InTable(sceneId) ? Table().byId[sceneId].className : nullptr; }

bool RegisterSceneClass(int sceneId, SceneConstructor make) {
  // The name lookup also checks the range, so the indexing further down stays within the array.
  if (SceneClassName(sceneId) == nullptr || make == nullptr) {
    compat::LogLine("scene factory: id %d has no scene class; registration refused", sceneId);
    return false;
  }
  Table().byId[sceneId].make = make;
  Table().byId[sceneId].standIn = 0;
  return true;
}

bool IsSceneBound(int sceneId) { return InTable(sceneId) && Table().byId[sceneId].make != nullptr; }

void SetSceneStandIn(int sceneId, int standInId) {
  if (InTable(sceneId) && sceneId != kScenePost) Table().byId[sceneId].standIn = standInId;
}

int SceneIdCarriedOut(int sceneId) {
  if (!InTable(sceneId)) return sceneId;
  const Binding& binding = Table().byId[sceneId];
  return binding.make == nullptr && binding.standIn != 0 ? binding.standIn : sceneId;
}

void UnregisterSceneClass(int sceneId) {
  // The name is carried over because only the Bindings constructor fills it in; without it, a
  // later registration of this id would be refused.
  if (InTable(sceneId) && sceneId != kScenePost) Table().byId[sceneId] = {Table().byId[sceneId].className, nullptr, 0};
}

void UnregisterAllSceneClasses() {
  for (int id = kFirstId; id <= kLastId; ++id) UnregisterSceneClass(id);
}

CSeqSkeleton* CreateSeqObject(int sceneId, int /*layer*/) {
  // This test must come before the name lookup: id 1 lies below kFirstId and would otherwise be
  // logged as an id without a scene.
  if (sceneId == kSceneEmpty) return nullptr;
  const char* className = SceneClassName(sceneId);
  if (className == nullptr) {
    compat::LogLine("scene factory: id %d has no scene; the layer stays empty", sceneId);
    return nullptr;
  }
  SceneConstructor make = Table().byId[sceneId].make;
  if (make == nullptr) {
    compat::LogLine("scene factory: scene %d (%s) is not available yet; the layer stays empty", sceneId, className);
    return nullptr;
  }
  // The caller owns the new scene, and its Init has not run yet; ChangeSeq calls it after copying
  // the request values.
  CSeqSkeleton* scene = make();
  if (scene == nullptr) compat::LogLine("scene factory: no memory for scene %d (%s)", sceneId, className);
  return scene;
}
