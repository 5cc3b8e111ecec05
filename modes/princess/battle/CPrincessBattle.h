// CPrincessBattle: the princess battle scene on layer 2; for now it hosts the battle's object sets, HUD and scripts, stepping and drawing them, and its own steps come with the battle itself.
#pragma once

#include <memory>

#include "modes/princess/battle/PrincessScriptStage.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/scene/CSeqSkeleton.h"

class CPrincessGroupSet;
class CPrincessHUD;
class CPrincessMapCtr;
class CPrincessTreasureSet;

class CPrincessBattle : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 70;
  // The label a stage's own script opens with.
  static constexpr const char* kStartLabel = "Start";

  CPrincessBattle();
  ~CPrincessBattle() override;

  // The battle on layer 2, or null while another princess scene runs there.
  static CPrincessBattle* GetCurrent();

  // The sets and the HUD made (each registers with the root), the current
  // stage's map loaded when there is one, its scripts attached and its start
  // label begun.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  PrincessScriptStage* Scripts() const { return scripts_.get(); }
  CPrincessTreasureSet* Treasures() const { return treasures_.get(); }
  CPrincessGroupSet* Groups() const { return groups_.get(); }
  CPrincessHUD* Hud() const { return hud_.get(); }
  CPrincessMapCtr* Map() const { return map_.get(); }

 private:
  void Release();

  std::unique_ptr<CPrincessMapCtr> map_;
  std::unique_ptr<PrincessScriptStage> scripts_;
  std::unique_ptr<CPrincessTreasureSet> treasures_;
  std::unique_ptr<CPrincessGroupSet> groups_;
  std::unique_ptr<CPrincessHUD> hud_;
  DrawPacket worldPacket_{};
  DrawPacket shadowPacket_{};
  DrawPacket hudPacket_{};
};
