// One drain of SDL's event queue per call, shared by every stand-in that needs SDL events (window, input...).
#pragma once

#include <functional>

union SDL_Event;

namespace compat::win32 {

using EventListener = std::function<void(const SDL_Event& event)>;

// Adds a listener that sees every event drained from then on; returns its id.
int AddEventListener(EventListener listener);
void RemoveEventListener(int id);

// Drains SDL's queue (when an SDL subsystem that makes events runs) and hands
// each event to every listener in the order they were added. Events nobody
// wants are dropped, so the queue never fills up.
void PumpEvents();

}  // namespace compat::win32
