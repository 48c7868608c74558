#pragma once
// The magazine viewer: shows one spread at a time, keeps a small window of neighbouring spreads
// loaded and releases the rest, turns pages (next and previous, a typed page number, the next and
// previous chapter, the table of contents) and shows a zone's detail image as a preview on hover
// and full screen on a tap. Every reference and list is a scene value set by the scene builder.

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/magazine/ContentButton.h"
#include "kavo/magazine/PageDefinition.h"

namespace engine {
class Button;
class InputField;
class Object;
class Sprite;
class SpriteAtlas;
class SpriteRenderer;
}  // namespace engine

namespace KavoUtils::Interface::VirtualRevista {

class VirtualRevista : public engine::Component {
public:
    // Scene values
    /// Images come from `spriteAtlas` instead of the resource folders.
    bool useAtlas = false;
    ImageType imageType = ImageType::JPG;
    std::shared_ptr<engine::SpriteAtlas> spriteAtlas;
    /// The four hot zones of a spread; zone i shows detail image i of the current spread.
    std::vector<engine::Handle<engine::Object>> pageColliders;
    engine::Handle<engine::SpriteRenderer> doublePageRenderer;
    engine::Handle<engine::SpriteRenderer> previewImage;
    engine::Handle<engine::Object> previewFrame;
    /// Shows the first spread on start.
    bool autoLoad = true;
    /// Spreads kept loaded on each side of the current one.
    int neighboringPagesToCache = 2;
    /// Every spread, in reading order.
    std::vector<PageDefinition> pages;
    /// Shows the current page number and takes typed ones.
    engine::Handle<engine::InputField> pageNumberField;
    /// Page turning buttons, element i of one list paired with element i of the other.
    std::vector<engine::Handle<engine::Object>> nextBtn, prevBtn;
    std::vector<engine::Handle<engine::Object>> nextChapterBtns, prevChapterBtns;
    /// False while a detail image is open.
    bool canNavigate = true;
    /// The scene has a table of contents.
    bool hasContent = true;
    /// The first page number of each chapter.
    std::vector<int> chapterPageNumbers;
    engine::Handle<engine::Object> content;
    std::vector<engine::Handle<ContentButton>> contentButtons;
    engine::Handle<engine::Button> contentCloseButton;
    engine::Handle<engine::Object> contentOpenButton;
    engine::Handle<engine::Object> detailViewHolder;
    engine::Handle<engine::SpriteRenderer> detailView;
    engine::Handle<engine::Object> detailViewBackButton;
    /// Resource folder prefixes ("revista/spreads/") of the spread and detail images.
    std::string doubleLocationInResources;
    std::string detailLocationInResources;
    /// The same folders for the pages of the run's language ("revista/en/spreads/",
    /// "revista/en/"); empty when the pages above are the run's own. An image missing there is
    /// taken from the folders above, with a warning.
    std::string languageDoubleLocation;
    std::string languageDetailLocation;

    // State
    int currentDefinitionIndex = 0;
    int minPageNumber = 0, maxPageNumber = 0;
    /// Which of the four zones the pointer is over.
    std::array<bool, 4> isOver{};
    bool isInitialized = false;

    // Events
    /// The page number just shown.
    engine::Event<int> PageChanged;
    /// True when a detail image opens, false when it closes.
    engine::Event<bool> DetailedViewEnabled;
    /// True when the table of contents is shown, false when it is hidden.
    engine::Event<bool> ContentHandler;
    /// Raised once when start-up has finished; a subscriber added later is called at once.
    class InitializedEvent {
    public:
        engine::EventId add(std::function<void()> handler, const void* key = nullptr);
        bool remove(engine::EventId id) { return event_.remove(id); }
        bool hasSubscribers() const { return event_.hasSubscribers(); }

    private:
        friend class VirtualRevista;
        engine::Event<> event_;
        bool raised_ = false;
    };
    InitializedEvent Initialized;

    VirtualRevista() = default;
    VirtualRevista(const VirtualRevista&) = delete;

    // Navigation
    /// The field's page number rounded down to even and clamped to the bounds; the field is
    /// rewritten when that differs from its text.
    int CurrentPageNumber();
    /// Shows the spread that contains `pageNr`; false (nothing changes) when none does.
    bool LoadPage(int pageNr);
    /// Two pages forward or back; nothing while a detail image is open. Stays on the first or
    /// last spread at either end.
    void GoNext();
    void GoPrev();
    /// The next (+1) or previous (-1) chapter start; any other direction raises
    /// std::invalid_argument("Valid values for direction are -1 and 1!").
    void GoChapter(int direction);
    /// Applies a typed page number: empty, not a number or negative is 0; rounded down to even
    /// and clamped to the bounds. While a detail image shows nothing is applied: the box shows
    /// the current page again.
    void InputFieldEndEdit(const std::string& value);
    /// Opens a page chosen from outside, as if typed.
    void LoadContentPage(int pageNr);
    /// Shows the table of contents (on CLICK).
    void OpenContent(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// Hides the table of contents at once; the zones stay blocked `delay` more seconds.
    engine::Routine CloseContent(float delay);

    // Mouse-event handlers (they act on CLICK only)
    void DoNextClick(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void DoPrevClick(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void DoNextChapterClick(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void DoPrevChapterClick(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void DoCloseDetails(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// Hover and tap of the four zones.
    void HandleMouseEvent(engine::Object* target, KavoUtils::Events::MouseEventType type);

    // Steps
    void ShowCurrentDef();
    /// Loads the window of spreads around the current one and the current spread's detail
    /// images; releases every other spread image and detail image.
    void DoCache();
    /// The image `name` from the atlas, or the resource `basePath` + `name`; null when missing.
    std::shared_ptr<engine::Sprite> LoadSprite(const std::string& basePath, const std::string& name);
    /// The image `name` of the run's language from `languageBase`; when that has none, from
    /// `basePath` with a warning (once per image). Just `LoadSprite(basePath, name)` when
    /// `languageBase` is empty.
    std::shared_ptr<engine::Sprite> LoadLanguageSprite(const std::string& languageBase,
                                                       const std::string& basePath, const std::string& name);
    /// Releases an image loaded by `LoadSprite` and empties the pointer.
    void UnloadSprite(std::shared_ptr<engine::Sprite>& sprite);
    void LoadDetais(PageDefinition& definition);
    void UpdatePreview();
    void SetupChapterNavigation();

    bool BlockPreview() const { return blockPreview; }
    /// True blocks the zones at once; false unblocks them at the end of the current frame.
    void setBlockPreview(bool block);

    /// Spreads whose image is loaded now, and detail images loaded now (for tests and benchmarks).
    int loadedSpreadCount() const;
    int loadedDetailCount() const;

protected:
    void start() override;

private:
    engine::Routine unblockAtEndOfFrame();
    bool detailShown() const;
    /// The page-number box and the page buttons take input (false while a detail image shows).
    void setPageControlsInteractable(bool interactable);

    bool blockPreview = false;
    engine::RoutineId unblockRoutine_ = 0;
    /// Images of the run's language already reported missing.
    std::set<std::string> missingLanguageImages_;
};

}  // namespace KavoUtils::Interface::VirtualRevista
