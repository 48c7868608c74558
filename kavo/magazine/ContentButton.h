#pragma once
// One entry of the magazine's table of contents: a UI button that opens a chapter's page.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

namespace KavoUtils::Interface::VirtualRevista {

class ContentButton : public engine::Component {
public:
    /// The page number the entry opens.
    int chapterPageIndex = 0;
    /// The entry's UI button (the one on the same object when unset).
    engine::Handle<engine::Button> button;

    /// Makes the UI button interactable or not.
    void SetInteractive(bool interactive);
    engine::Button* Button() const;
};

}  // namespace KavoUtils::Interface::VirtualRevista
