/*
 * Restores the default arrow, doing nothing while SDL's video subsystem is not initialised.
 */
#include "engine/input/Cursor.h"

#include <SDL.h>

namespace engine {

void Cursor::resetToDefault() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_Cursor* c = SDL_GetDefaultCursor()) SDL_SetCursor(c);
}

}  // namespace engine
