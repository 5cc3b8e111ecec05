// The scene bindings a started game leaves in the process, and their undoing for the tests that come after.
#pragma once

namespace hgtest {

// Back to a process that has not started the game: no scene classes or
// stand-ins bound (but the fade layer's own) and no status window factory.
void ForgetSceneBindings();

}  // namespace hgtest
