#pragma once
// Registers the spoken names of a scene's objects on the sound manager's "VOICE" layer.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace KavoUtils::Interface {

/// The interface's spoken names in the run's language (made at build time):
/// contentsPath()/voices/<language>.
std::string voiceFolder();

class VoiceClipLoader : public engine::Component {
public:
    /// Object names; each clip is the file <folder>/<name>.wav, registered under that name.
    std::vector<std::string> names;
    /// The folder of the clips, usually contentsPath()/voices/<language>.
    std::string folder;
    /// Registers the clips whose files exist; returns how many.
    int registerClips();

protected:
    void start() override { registerClips(); }
};

}  // namespace KavoUtils::Interface
