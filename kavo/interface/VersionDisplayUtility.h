#pragma once
// The version label in a corner of the screen.

namespace engine {
class Object;
}

namespace KavoUtils::Interface::UI {

struct VersionDisplayUtility {
    /// The engine font that stands for the label's font resource.
    static constexpr const char* FONT = "LiberationSans";
    /// Creates "VersionCanvas" with the text "v" + the application's version in the corner named
    /// by the product's versionDisplayAlignment; returns the canvas object.
    static engine::Object* ShowAppVersion();
};

}  // namespace KavoUtils::Interface::UI
