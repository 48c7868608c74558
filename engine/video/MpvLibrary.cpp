#include "engine/video/MpvLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Console.h"

namespace engine {

namespace {

struct Loaded {
    std::mutex lock;
    void* handle = nullptr;
    MpvLibrary api;
    int users = 0;
    bool preloading = false;  // a thread is opening it
};

// Never destroyed: a player may end during static destruction.
Loaded& loaded() {
    static Loaded* l = new Loaded;
    return *l;
}

template <class Fn>
bool bind(void* handle, Fn& fn, const char* name, std::string& missing) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!fn) missing += std::string(missing.empty() ? "" : ", ") + name;
    return fn != nullptr;
}

// Under the lock.
bool open(Loaded& l) {
    if (l.handle) return true;
    // The library's run-time name for the API version the code is built against.
    const std::string soname = "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);
    // Lazy binding: of the thousands of functions in what it pulls in, a movie calls a few, and
    // binding them all up front would touch (and keep resident) pages of every library.
    void* handle = dlopen(soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        Console::error("VIDEO: the movie player's library could not be opened: " +
                       std::string(why ? why : soname));
        return false;
    }
    MpvLibrary api;
    std::string missing;
    bind(handle, api.create, "mpv_create", missing);
    bind(handle, api.initialize, "mpv_initialize", missing);
    bind(handle, api.terminate_destroy, "mpv_terminate_destroy", missing);
    bind(handle, api.set_option_string, "mpv_set_option_string", missing);
    bind(handle, api.set_property, "mpv_set_property", missing);
    bind(handle, api.set_property_async, "mpv_set_property_async", missing);
    bind(handle, api.get_property, "mpv_get_property", missing);
    bind(handle, api.get_property_async, "mpv_get_property_async", missing);
    bind(handle, api.observe_property, "mpv_observe_property", missing);
    bind(handle, api.command_async, "mpv_command_async", missing);
    bind(handle, api.wait_event, "mpv_wait_event", missing);
    bind(handle, api.set_wakeup_callback, "mpv_set_wakeup_callback", missing);
    bind(handle, api.error_string, "mpv_error_string", missing);
    bind(handle, api.render_context_create, "mpv_render_context_create", missing);
    bind(handle, api.render_context_free, "mpv_render_context_free", missing);
    bind(handle, api.render_context_render, "mpv_render_context_render", missing);
    bind(handle, api.render_context_update, "mpv_render_context_update", missing);
    bind(handle, api.render_context_set_update_callback, "mpv_render_context_set_update_callback", missing);
    if (!missing.empty()) {
        Console::error("VIDEO: the movie player's library " + soname + " lacks " + missing);
        dlclose(handle);
        return false;
    }
    l.handle = handle;
    l.api = api;
    return true;
}

}  // namespace

const MpvLibrary* MpvLibrary::acquire() {
    Loaded& l = loaded();
    std::lock_guard guard(l.lock);
    if (!open(l)) return nullptr;
    ++l.users;
    return &l.api;
}

void MpvLibrary::release() {
    Loaded& l = loaded();
    std::lock_guard guard(l.lock);
    if (l.users == 0 || --l.users > 0 || !l.handle) return;
    // Every core and its threads are gone: the pages of its libraries go back too.
    dlclose(l.handle);
    l.handle = nullptr;
    l.api = MpvLibrary{};
}

void MpvLibrary::preload() {
    {
        Loaded& l = loaded();
        std::lock_guard guard(l.lock);
        if (l.preloading || l.handle) return;
        l.preloading = true;
    }
    // Opened with no user: it stays open until a player has come and gone.
    std::thread([] {
        Loaded& l = loaded();
        std::lock_guard guard(l.lock);
        open(l);
        l.preloading = false;
    }).detach();
}

bool MpvLibrary::isOpen() {
    Loaded& l = loaded();
    std::lock_guard guard(l.lock);
    return l.handle != nullptr;
}

}  // namespace engine
