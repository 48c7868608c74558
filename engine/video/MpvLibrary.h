#pragma once
// Engine-internal: the movie player's library, opened at run time. It and the libraries it
// pulls in are about 230 shared objects and 45 MiB resident: linked in, the loader would map
// them all before the first window, and they would stay resident on every screen without a
// movie. Loaded when a player first starts (or ahead of it, on a thread, at the app's start)
// and let go when the last player has ended.

#include <mpv/client.h>
#include <mpv/render.h>

namespace engine {

struct MpvLibrary {
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminate_destroy = nullptr;
    decltype(&::mpv_set_option_string) set_option_string = nullptr;
    decltype(&::mpv_set_property) set_property = nullptr;
    decltype(&::mpv_set_property_async) set_property_async = nullptr;
    decltype(&::mpv_get_property) get_property = nullptr;
    decltype(&::mpv_get_property_async) get_property_async = nullptr;
    decltype(&::mpv_observe_property) observe_property = nullptr;
    decltype(&::mpv_command_async) command_async = nullptr;
    decltype(&::mpv_wait_event) wait_event = nullptr;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback = nullptr;
    decltype(&::mpv_error_string) error_string = nullptr;
    decltype(&::mpv_render_context_create) render_context_create = nullptr;
    decltype(&::mpv_render_context_free) render_context_free = nullptr;
    decltype(&::mpv_render_context_render) render_context_render = nullptr;
    decltype(&::mpv_render_context_update) render_context_update = nullptr;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback = nullptr;

    /// One more user: opens the library if it is not open. Null (logged as "VIDEO: ...") when it
    /// cannot be opened or lacks a function. Any thread.
    static const MpvLibrary* acquire();
    /// One user fewer (after its last call); the last one closes the library.
    static void release();
    /// Opens the library on a thread of its own, so the next movie need not wait for it (it
    /// stays open until a player has started and ended). No effect when open or opening.
    static void preload();
    /// Whether the library is open now (tests, benchmarks).
    static bool isOpen();
};

}  // namespace engine
