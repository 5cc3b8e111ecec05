// The evil-lord battle's unit rules, plugged into the action engine: spawn, behaviour, drawing, hits and defeat.
#pragma once

class CToviActionEngine;
struct ActionActor;

int SatanActor_OnSpawn(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int SatanActor_Update(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int SatanActor_Draw(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int SatanActor_PostDraw(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int SatanActor_OnHit(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
int SatanActor_OnDeath(CToviActionEngine* engine, ActionActor* actor, ActionActor* others, int count);
