#pragma once
// How movies reach the player on devices that cannot play from the package: the value of the
// setting MobileVideoPlaybackMode.

namespace KavoUtils::Interface::Video {

enum class MobileVideoPlaybackMode { FROM_STREAMING_ASSETS = 0, FROM_FILE_SYSTEM = 1 };

}  // namespace KavoUtils::Interface::Video
