#include "engine/net/NetSettings.h"

#include <mutex>

namespace engine {

namespace {
std::mutex g_lock;
std::string g_caFile;
}  // namespace

void NetSettings::setCaFile(const std::string& path) {
    std::lock_guard lock(g_lock);
    g_caFile = path;
}

std::string NetSettings::caFile() {
    std::lock_guard lock(g_lock);
    return g_caFile;
}

}  // namespace engine
