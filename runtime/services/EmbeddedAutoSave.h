// The autosave dialog a page runs inside itself after a change: made by the Steam services the game wiring installs.
#pragma once

#include <memory>

class CSeqMimicry;

// Makes an embedded autosave dialog, not yet initialised: the host calls its
// Init (0, ""), then Update once per frame until IsFinished, then Exit, and
// deletes it. Null when it cannot be made.
using EmbeddedAutoSaveFactory = std::unique_ptr<CSeqMimicry> (*)();
// Null uninstalls.
void SetEmbeddedAutoSaveFactory(EmbeddedAutoSaveFactory factory);
// Null without an installed factory (the page then saves nothing).
std::unique_ptr<CSeqMimicry> MakeEmbeddedAutoSave();
