#include "app/platform_events.h"

#include "engine/core/app.h"
#include "engine/gui/gui.h"
#include "engine/input/input_sdl.h"

#include <SDL.h>

namespace app {

void PlatformEventsSystem::beginFrame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) engine::App::quit();
        engine::Gui::processSdlEvent(e);
        // Keys typed into an editor field are the field's, not the game's.
        bool guiKeyboard = engine::Gui::wantsKeyboard() && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP);
        if (!guiKeyboard) engine::feedSdlEvent(e);
    }
}

} // namespace app
