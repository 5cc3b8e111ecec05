// SDL event queue drain with listeners.
#include "compat/win32/EventPump.h"

#include <mutex>
#include <utility>
#include <vector>

#if HG_HAVE_MEDIA
#include <SDL.h>
#endif

namespace compat::win32 {
namespace {

struct Listener {
  int id;
  EventListener function;
};

std::mutex g_lock;
int g_nextId = 1;
std::vector<Listener> g_listeners;
unsigned g_version = 0;  // bumped on every change, so the pump re-copies only then

}  // namespace

int AddEventListener(EventListener listener) {
  std::lock_guard lock(g_lock);
  const int id = g_nextId++;
  g_listeners.push_back({id, std::move(listener)});
  ++g_version;
  return id;
}

void RemoveEventListener(int id) {
  std::lock_guard lock(g_lock);
  std::erase_if(g_listeners, [id](const Listener& listener) { return listener.id == id; });
  ++g_version;
}

void PumpEvents() {
#if HG_HAVE_MEDIA
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
    return;
  }
  // Listeners run on a copy, since one may add or remove listeners; the copy
  // is refreshed only after a change, so steady frames allocate nothing.
  static thread_local std::vector<Listener> listeners;
  static thread_local unsigned copiedVersion = ~0u;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    {
      std::lock_guard lock(g_lock);
      if (copiedVersion != g_version) {
        listeners = g_listeners;
        copiedVersion = g_version;
      }
    }
    for (const auto& listener : listeners) {
      listener.function(event);
    }
  }
#endif
}

}  // namespace compat::win32
