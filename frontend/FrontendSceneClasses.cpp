// The front end's scene bindings.
#include "frontend/FrontendSceneClasses.h"

#include "frontend/CAnteSeq.h"
#include "frontend/CCharaMenu.h"
#include "frontend/CGalleryControl.h"
#include "frontend/CGalleryMenu.h"
#include "frontend/CGalleryViewer.h"
#include "frontend/CKeyConfigMenu.h"
#include "frontend/CMainMenu.h"
#include "frontend/COptionMenu.h"
#include "frontend/CPreTitle.h"
#include "frontend/CStaffroll.h"
#include "frontend/CStartMenu.h"
#include "frontend/CTitle.h"
#include "frontend/CTitleControl.h"
#include "frontend/ChangeTaste.h"
#include "frontend/Credit.h"
#include "frontend/DoriZemraLoadData.h"
#include "frontend/MoviePersonal.h"
#include "frontend/OptionControlMenu.h"
#include "frontend/OptionHowtoMenu.h"
#include "frontend/OptionSyntMenu.h"
#include "frontend/WarningMessage.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/services/HostEffects.h"

// Ties scene numbers to the classes that the scene factory builds for them, so a later scene
// request needs just the number; a new front-end scene needs its header above and a line here.
void RegisterFrontendSceneClasses() {
  RegisterSceneClass<CAnteSeq>(kSceneAnte);
  // The one line that binds no scene: it hands over CAnteSeq's function without calling it, so
  // nothing is switched at this point.
  SetHostEffectsSwitch(&CAnteSeq::SwitchEffects);
  RegisterSceneClass<CPreTitle>(CPreTitle::kSceneId);
  // These four ids are plain numbers while the others come from named constants, so a change to
  // one must be matched by hand wherever that scene is requested by number.
  RegisterSceneClass<CTitle>(6);
  RegisterSceneClass<CStartMenu>(7);
  RegisterSceneClass<CCharaMenu>(8);
  RegisterSceneClass<CMainMenu>(9);
  RegisterSceneClass<CTitleControl>(kSceneTitleControl);
  RegisterSceneClass<CGalleryControl>(CGalleryControl::kSceneId);
  RegisterSceneClass<CGalleryMenu>(CGalleryMenu::kSceneId);
  RegisterSceneClass<CGalleryViewer>(CGalleryViewer::kSceneId);
  RegisterSceneClass<DoriZemraLoadData>(DoriZemraLoadData::kSceneId);
  // Each twin declares a kSceneId of its own; without it the name would resolve to the inherited
  // 81 and the twin would be registered under the hero's id.
  RegisterSceneClass<SatanZemraLoadData>(SatanZemraLoadData::kSceneId);
  RegisterSceneClass<PrincessZemraLoadData>(PrincessZemraLoadData::kSceneId);
  RegisterSceneClass<KnightZemraLoadData>(KnightZemraLoadData::kSceneId);
  RegisterSceneClass<MoviePersonal>(MoviePersonal::kSceneId);
  RegisterSceneClass<ChangeTaste>(ChangeTaste::kSceneId);
  RegisterSceneClass<WarningMessage>(WarningMessage::kSceneId);
  RegisterSceneClass<COptionMenu>(COptionMenu::kSceneId);
  RegisterSceneClass<OptionSyntMenu>(OptionSyntMenu::kSceneId);
  RegisterSceneClass<CKeyConfigMenu>(CKeyConfigMenu::kSceneId);
  RegisterSceneClass<OptionHowtoMenu>(OptionHowtoMenu::kSceneId);
  RegisterSceneClass<OptionControlMenu>(OptionControlMenu::kSceneId);
  RegisterSceneClass<CStaffroll>(CStaffroll::kSceneId);
  RegisterSceneClass<Credit>(Credit::kSceneId);
}
