/*
 * Runs a magazine viewer: it wires buttons, zones and the page field to handlers, keeps nearby
 * spread images loaded and shows detail images. Page changes end in LoadPage, which sets
 * currentDefinitionIndex, lets DoCache load images and then has ShowCurrentDef put the spread on
 * screen. The page field doubles as state, since GoNext, GoPrev and GoChapter read the current
 * page from its text. Two flags gate input: blockPreview silences the zones while the table of
 * contents is open, and canNavigate stops GoNext and GoPrev while a detail image is shown. start
 * must run first, as it sets the page range and handlers.
 */
#include "kavo/magazine/VirtualRevista.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/events/MouseEventSystem.h"

namespace KavoUtils::Interface::VirtualRevista {

using KavoUtils::Events::MouseEventProccessor;
using KavoUtils::Events::MouseEventSystem;
using KavoUtils::Events::MouseEventType;

namespace {

/// A whole number as typed: blanks around it and a sign allowed; nothing when it does not parse
/// or does not fit.
std::optional<int> parseInt(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // from_chars takes a minus sign but not a plus, so the plus is stepped over by hand.
    if (b < e && text[b] == '+') ++b;
    if (b == e) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    // Both conditions matter: ec reports no digits or a value too big for int, and end stops short
    // of the text's end for input such as 12a.
    if (ec != std::errc() || end != text.data() + e) return std::nullopt;
    return value;
}

// Zones index detailSprites directly. The size check covers spreads whose details were cleared or
// never loaded, the null check a page without that image.
bool hasDetail(const PageDefinition& def, std::size_t zone) {
    return zone < def.detailSprites.size() && def.detailSprites[zone] != nullptr;
}

}  // namespace

// Once raised_ is set a new handler runs at once, is not stored and gets id 0, so late subscribers
// need no check of their own.
engine::EventId VirtualRevista::InitializedEvent::add(std::function<void()> handler, const void* key) {
    if (raised_) {
        handler();
        return 0;
    }
    return event_.add(std::move(handler), key);
}

void VirtualRevista::start() {
    if (engine::Object* frame = previewFrame.get()) frame->setActive(false);

    // Spreads are taken to be in page order. With 2-3 first and 12-13 last the range is 2 to 12:
    // the upper bound is the left page of the last spread, as typed numbers are rounded down to
    // even ones.
    if (!pages.empty() && !pages.front().pageNumbers.empty() && !pages.back().pageNumbers.empty()) {
        minPageNumber = pages.front().pageNumbers.front();
        maxPageNumber = pages.back().pageNumbers.back() - 1;
    } else {
        engine::Console::warning("[VirtualRevista]The magazine has no spreads", &object());
    }

    auto self = handle<VirtualRevista>();
    // Handlers reach the viewer through its handle: buttons may outlive it within a frame.
    auto bind = [self](void (VirtualRevista::*fn)(engine::Object*, MouseEventType)) {
        return [self, fn](engine::Object* target, MouseEventType type) {
            if (VirtualRevista* v = self.get()) (v->*fn)(target, type);
        };
    };
    // With fresh set the object gets a new MouseEventSystem even if it has one; otherwise an
    // existing one is reused. Empty handles are passed over.
    auto bindMouse = [&](const engine::Handle<engine::Object>& o,
                         void (VirtualRevista::*fn)(engine::Object*, MouseEventType), bool fresh) {
        engine::Object* obj = o.get();
        if (!obj) return;
        auto& events =
            fresh ? obj->addComponent<MouseEventSystem>() : obj->getOrAddComponent<MouseEventSystem>();
        events.MouseEvent.add(bind(fn), this);
    };

    for (const auto& zone : pageColliders) bindMouse(zone, &VirtualRevista::HandleMouseEvent, false);

    if (hasContent) {
        for (const auto& entry : contentButtons) {
            ContentButton* cb = entry.get();
            engine::Button* b = cb ? cb->Button() : nullptr;
            if (!b) continue;
            // Copied into the handler, so a later change of chapterPageIndex has no effect on this
            // button.
            const int page = cb->chapterPageIndex;
            b->onClick.add(
                [self, page] {
                    if (VirtualRevista* v = self.get()) v->LoadPage(page);
                },
                this);
        }
        bindMouse(contentOpenButton, &VirtualRevista::OpenContent, true);
        if (engine::Button* close = contentCloseButton.get())
            close->onClick.add(
                [self] {
                    if (VirtualRevista* v = self.get()) v->startRoutine(v->CloseContent(0.5f));
                },
                this);
    }

    if (engine::InputField* field = pageNumberField.get()) {
        field->onEndEdit.add(
            [self](const std::string& value) {
                if (VirtualRevista* v = self.get()) v->InputFieldEndEdit(value);
            },
            this);
        field->setText(std::to_string(minPageNumber));
    }

    MouseEventProccessor::Instance().captureMouseMouveEvents = true;

    // The first page loads before Initialized is raised, so its PageChanged comes earlier than
    // Initialized.
    if (autoLoad && !pages.empty() && !pages.front().pageNumbers.empty())
        LoadPage(pages.front().pageNumbers.front());

    for (std::size_t i = 0; i < nextBtn.size(); ++i) {
        engine::Object* next = nextBtn[i].get();
        engine::Object* prev = i < prevBtn.size() ? prevBtn[i].get() : nullptr;
        // The next control decides for the pair: if it has a Button, both use onClick and a
        // previous control without one stays unwired; otherwise both are wired through
        // MouseEventSystem.
        if (next && next->getComponent<engine::Button>()) {
            next->getComponent<engine::Button>()->onClick.add(
                [self] {
                    if (VirtualRevista* v = self.get()) v->GoNext();
                },
                this);
            if (engine::Button* pb = prev ? prev->getComponent<engine::Button>() : nullptr)
                pb->onClick.add(
                    [self] {
                        if (VirtualRevista* v = self.get()) v->GoPrev();
                    },
                    this);
        } else {
            bindMouse(nextBtn[i], &VirtualRevista::DoNextClick, false);
            if (i < prevBtn.size()) bindMouse(prevBtn[i], &VirtualRevista::DoPrevClick, false);
        }
    }

    bindMouse(detailViewBackButton, &VirtualRevista::DoCloseDetails, false);
    SetupChapterNavigation();

    // raised_ is set before invoking, so a handler that adds another one during the call has it
    // run at once instead of lost in the clear below. isInitialized turns true only after the
    // handlers have run.
    Initialized.raised_ = true;
    Initialized.event_.invoke();
    Initialized.event_.clear();
    isInitialized = true;
}

void VirtualRevista::SetupChapterNavigation() {
    if (chapterPageNumbers.empty() || nextChapterBtns.empty()) {
        for (const auto* list : {&nextChapterBtns, &prevChapterBtns})
            for (const auto& b : *list)
                if (engine::Object* o = b.get()) o->setActive(false);
        return;
    }
    auto self = handle<VirtualRevista>();
    for (std::size_t i = 0; i < nextChapterBtns.size(); ++i) {
        engine::Object* next = nextChapterBtns[i].get();
        engine::Object* prev = i < prevChapterBtns.size() ? prevChapterBtns[i].get() : nullptr;
        if (next && next->getComponent<engine::Button>()) {
            // These jumps do not look at canNavigate, as the page buttons' do not either.
            next->getComponent<engine::Button>()->onClick.add(
                [self] {
                    if (VirtualRevista* v = self.get()) v->GoChapter(1);
                },
                this);
            if (engine::Button* pb = prev ? prev->getComponent<engine::Button>() : nullptr)
                pb->onClick.add(
                    [self] {
                        if (VirtualRevista* v = self.get()) v->GoChapter(-1);
                    },
                    this);
            continue;
        }
        auto hook = [&](engine::Object* o, void (VirtualRevista::*fn)(engine::Object*, MouseEventType)) {
            if (!o) return;
            o->getOrAddComponent<MouseEventSystem>().MouseEvent.add(
                [self, fn](engine::Object* target, MouseEventType type) {
                    if (VirtualRevista* v = self.get()) (v->*fn)(target, type);
                },
                this);
        };
        hook(next, &VirtualRevista::DoNextChapterClick);
        hook(prev, &VirtualRevista::DoPrevChapterClick);
    }
}

// Reads the page from the field and repairs it: unreadable or negative text counts as 0, odd
// numbers drop to the even left page and the result is held in the page range. The repaired number
// is written back, so asking can change the field. With range 2 to 12, 7 gives 6 and 99 gives 12.
int VirtualRevista::CurrentPageNumber() {
    engine::InputField* field = pageNumberField.get();
    const std::string text = field ? field->text() : "";
    int page = parseInt(text).value_or(0);
    if (page < 0) page = 0;
    page &= ~1;
    page = std::max(page, minPageNumber);
    page = std::min(page, maxPageNumber);
    if (field && std::to_string(page) != text) field->setText(std::to_string(page));
    return page;
}

// Shows the spread holding pageNr and returns false, with the field and current spread unchanged,
// when none holds it. The table of contents is closed in either case. The field and PageChanged
// get the number asked for, so 13 stays 13 here although typed numbers are rounded to 12.
bool VirtualRevista::LoadPage(int pageNr) {
    engine::Console::log("Loading:" + std::to_string(pageNr));
    if (hasContent) startRoutine(CloseContent(0));
    const auto it =
        std::find_if(pages.begin(), pages.end(), [&](const PageDefinition& d) { return d.contains(pageNr); });
    if (it == pages.end()) return false;
    if (engine::InputField* field = pageNumberField.get()) field->setText(std::to_string(pageNr));
    currentDefinitionIndex = static_cast<int>(it - pages.begin());
    // The order matters: DoCache reads the new index and loads the spread's image, which
    // ShowCurrentDef then hands to the renderer.
    DoCache();
    ShowCurrentDef();
    PageChanged.invoke(pageNr);
    return true;
}

// Handles typed numbers and, through GoNext and GoPrev, paging. Unless a detail is shown, the
// number is rounded and clamped as in CurrentPageNumber, then loaded even if that page is already
// showing.
void VirtualRevista::InputFieldEndEdit(const std::string& value) {
    if (detailShown()) {
        // The page under the detail image stays; what was typed meanwhile is dropped.
        if (engine::InputField* field = pageNumberField.get()) {
            const auto& def =
                currentDefinitionIndex >= 0 && currentDefinitionIndex < static_cast<int>(pages.size())
                    ? pages[currentDefinitionIndex].pageNumbers
                    : std::vector<int>{};
            if (!def.empty()) field->setText(std::to_string(def.front()));
        }
        return;
    }
    int page = parseInt(value).value_or(0);
    if (page < 0) page = 0;
    page &= ~1;
    if (page < minPageNumber) page = minPageNumber;
    if (page > maxPageNumber) page = maxPageNumber;
    if (engine::InputField* field = pageNumberField.get()) field->setText(std::to_string(page));
    LoadPage(page);
}

void VirtualRevista::GoNext() {
    if (!canNavigate) return;
    engine::InputField* field = pageNumberField.get();
    const std::optional<int> page = field ? parseInt(field->text()) : std::nullopt;
    if (!page) return;
    // A spread is two pages wide. The sum may leave the range, since InputFieldEndEdit clamps it:
    // at the last spread 12-13, 12 becomes 14 and returns to 12.
    const std::string next = std::to_string(*page + 2);
    field->setText(next);
    InputFieldEndEdit(next);
}

void VirtualRevista::GoPrev() {
    if (!canNavigate) return;
    engine::InputField* field = pageNumberField.get();
    const std::optional<int> page = field ? parseInt(field->text()) : std::nullopt;
    if (!page) return;
    const std::string prev = std::to_string(*page - 2);
    field->setText(prev);
    InputFieldEndEdit(prev);
}

// Picks the nearest chapter start strictly beyond the current page in the given direction. With
// starts 2, 10 and 20 at page 12, 1 leads to 20 and -1 to 10. The whole list is scanned, so its
// order does not matter. With no start on that side no page is loaded.
void VirtualRevista::GoChapter(int direction) {
    if (direction != -1 && direction != 1)
        throw std::invalid_argument("Valid values for direction are -1 and 1!");
    const int current = CurrentPageNumber();
    std::optional<int> target;
    for (int start : chapterPageNumbers) {
        if (direction > 0 && start > current && (!target || start < *target)) target = start;
        if (direction < 0 && start < current && (!target || start > *target)) target = start;
    }
    if (target) LoadPage(*target);
}

void VirtualRevista::LoadContentPage(int pageNr) {
    if (engine::InputField* field = pageNumberField.get()) field->setText(std::to_string(pageNr));
    InputFieldEndEdit(std::to_string(pageNr));
    LoadPage(pageNr);
}

void VirtualRevista::OpenContent(engine::Object*, MouseEventType type) {
    if (type != MouseEventType::CLICK) return;
    if (engine::Object* c = content.get()) c->setActive(true);
    ContentHandler.invoke(true);
    setBlockPreview(true);
}

// Hides the contents first and unblocks the zones only after delay seconds plus the rest of that
// frame. The close button passes 0.5, LoadPage passes 0.
engine::Routine VirtualRevista::CloseContent(float delay) {
    if (engine::Object* c = content.get()) c->setActive(false);
    if (engine::Object* open = contentOpenButton.get()) open->setActive(true);
    ContentHandler.invoke(false);
    co_await engine::seconds(delay);
    setBlockPreview(false);
}

void VirtualRevista::setBlockPreview(bool block) {
    // At most one unblock is pending; a newer call replaces it, so an old one cannot lift a block
    // set after it.
    if (unblockRoutine_) {
        stopRoutine(unblockRoutine_);
        unblockRoutine_ = 0;
    }
    if (block) {
        blockPreview = true;
        return;
    }
    // So the tap that closed the table of contents does not also reach the zones below it.
    unblockRoutine_ = startRoutine(unblockAtEndOfFrame());
}

engine::Routine VirtualRevista::unblockAtEndOfFrame() {
    co_await engine::endOfFrame();
    blockPreview = false;
    unblockRoutine_ = 0;
}

void VirtualRevista::DoNextClick(engine::Object*, MouseEventType type) {
    if (type == MouseEventType::CLICK) GoNext();
}

void VirtualRevista::DoPrevClick(engine::Object*, MouseEventType type) {
    if (type == MouseEventType::CLICK) GoPrev();
}

void VirtualRevista::DoNextChapterClick(engine::Object*, MouseEventType type) {
    // The check sits here because GoChapter itself does not look at canNavigate.
    if (type == MouseEventType::CLICK && canNavigate) GoChapter(1);
}

void VirtualRevista::DoPrevChapterClick(engine::Object*, MouseEventType type) {
    if (type == MouseEventType::CLICK && canNavigate) GoChapter(-1);
}

// Undoes what a click on a zone set up in HandleMouseEvent; the two must stay in step, or paging
// or mouse capture stays off after the detail closes.
void VirtualRevista::DoCloseDetails(engine::Object*, MouseEventType type) {
    if (type != MouseEventType::CLICK) return;
    if (engine::Object* holder = detailViewHolder.get()) holder->setActive(false);
    DetailedViewEnabled.invoke(false);
    MouseEventProccessor::Instance().captureMouseMouveEvents = true;
    canNavigate = true;
    setPageControlsInteractable(true);
}

bool VirtualRevista::detailShown() const {
    const engine::Object* holder = detailViewHolder.get();
    return holder && holder->activeSelf();
}

// Hovering updates the preview and a click opens the zone's detail. While blockPreview is set,
// enter and exit are dropped as well, so isOver does not change then.
void VirtualRevista::HandleMouseEvent(engine::Object* target, MouseEventType type) {
    if (blockPreview) return;
    const auto it = std::find_if(pageColliders.begin(), pageColliders.end(),
                                 [&](const engine::Handle<engine::Object>& z) { return z.get() == target; });
    if (it == pageColliders.end()) return;
    // The zone's index in pageColliders is also its slot in isOver and detailSprites: on spread
    // 12-13, zone 2 stands for 13_1.
    const std::size_t zone = static_cast<std::size_t>(it - pageColliders.begin());
    if (type == MouseEventType::ENTER || type == MouseEventType::EXIT) {
        if (zone < isOver.size()) isOver[zone] = type == MouseEventType::ENTER;
        UpdatePreview();
        return;
    }
    if (type != MouseEventType::CLICK || detailShown()) return;
    if (currentDefinitionIndex < 0 || currentDefinitionIndex >= static_cast<int>(pages.size())) return;
    const PageDefinition& def = pages[currentDefinitionIndex];
    if (!hasDetail(def, zone)) return;
    if (engine::SpriteRenderer* view = detailView.get()) view->sprite = def.detailSprites[zone];
    if (engine::Object* holder = detailViewHolder.get()) holder->setActive(true);
    DetailedViewEnabled.invoke(true);
    MouseEventProccessor::Instance().captureMouseMouveEvents = false;
    canNavigate = false;
    setPageControlsInteractable(false);
}

void VirtualRevista::setPageControlsInteractable(bool interactable) {
    if (engine::InputField* field = pageNumberField.get()) field->interactable = interactable;
    for (const auto* list : {&nextBtn, &prevBtn, &nextChapterBtns, &prevChapterBtns})
        for (const auto& handle : *list)
            if (engine::Object* o = handle.get())
                if (auto* button = o->getComponent<engine::Button>()) button->interactable = interactable;
}

void VirtualRevista::UpdatePreview() {
    engine::Object* frame = previewFrame.get();
    if (!frame) return;
    // Hidden first, so leaving the last zone or hovering one without a detail leaves no frame.
    frame->setActive(false);
    if (currentDefinitionIndex < 0 || currentDefinitionIndex >= static_cast<int>(pages.size())) return;
    const PageDefinition& def = pages[currentDefinitionIndex];
    for (std::size_t zone = 0; zone < isOver.size(); ++zone) {
        if (!isOver[zone] || !hasDetail(def, zone)) continue;
        // When several zones are marked as hovered, the highest one with a detail wins, as it is
        // set last.
        if (engine::SpriteRenderer* image = previewImage.get()) image->sprite = def.detailSprites[zone];
        frame->setActive(true);
    }
}

void VirtualRevista::ShowCurrentDef() {
    engine::SpriteRenderer* renderer = doublePageRenderer.get();
    if (!renderer || currentDefinitionIndex < 0 || currentDefinitionIndex >= static_cast<int>(pages.size()))
        return;
    renderer->sprite = pages[currentDefinitionIndex].page;
}

// Keeps images for the current spread and up to neighboringPagesToCache spreads on each side, and
// details for the current one alone. With 10 spreads, 2 neighbours and index 1 the window is 1, 0,
// 2, 3. Images already loaded are kept, those outside are released.
void VirtualRevista::DoCache() {
    const int count = static_cast<int>(pages.size());
    const int current = currentDefinitionIndex;
    if (current < 0 || current >= count) return;
    for (auto& def : pages) def.isActiveInCache = false;
    std::vector<int> window{current};
    for (int i = 1; i <= neighboringPagesToCache; ++i) {
        if (current - i >= 0) window.push_back(current - i);
        if (current + i < count) window.push_back(current + i);
    }
    for (int index : window) {
        PageDefinition& def = pages[index];
        def.isActiveInCache = true;
        // An image that failed to load is still null here, so it is tried again on each page
        // change that has it in the window.
        if (!def.page) {
            def.page = LoadLanguageSprite(languageDoubleLocation, doubleLocationInResources, def.ToString());
            if (!def.page)
                engine::Console::warning("[VirtualRevista]Spread image " + doubleLocationInResources +
                                             def.ToString() + " not found; the spread shows nothing",
                                         &object());
        }
    }
    LoadDetais(pages[current]);
    for (int index = 0; index < count; ++index) {
        PageDefinition& def = pages[index];
        if (!def.isActiveInCache && def.page) UnloadSprite(def.page);
        if (index != current) {
            for (auto& detail : def.detailSprites)
                if (detail) UnloadSprite(detail);
            def.detailSprites.clear();
        }
    }
}

std::shared_ptr<engine::Sprite> VirtualRevista::LoadSprite(const std::string& basePath,
                                                           const std::string& name) {
    if (useAtlas) return spriteAtlas ? spriteAtlas->getSprite(name) : nullptr;
    const std::string path = basePath + name;
    // Not every page has both detail images: a missing one is simply none, not an error.
    if (engine::Resources::findFile(path, {".png", ".svg"}).empty()) return nullptr;
    auto sprite = engine::Resources::loadSprite(path);
    if (sprite && sprite->isPlaceholder()) {
        // A broken file (already reported): show nothing rather than the checker.
        engine::Resources::unloadSprite(path);
        return nullptr;
    }
    return sprite;
}

std::shared_ptr<engine::Sprite> VirtualRevista::LoadLanguageSprite(const std::string& languageBase,
                                                                   const std::string& basePath,
                                                                   const std::string& name) {
    if (languageBase.empty() || useAtlas) return LoadSprite(basePath, name);
    if (auto own = LoadSprite(languageBase, name)) return own;
    auto fallback = LoadSprite(basePath, name);
    // insert reports true only the first time, so each missing image is warned about once however
    // often it is loaded again.
    if (fallback && missingLanguageImages_.insert(languageBase + name).second)
        engine::Console::warning("[VirtualRevista]No page image " + languageBase + name +
                                     " in the run's language; the Romanian " + basePath + name + " shows",
                                 &object());
    return fallback;
}

void VirtualRevista::UnloadSprite(std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) return;
    // Atlas sprites did not come from Resources, so for them only the reference is dropped.
    if (!useAtlas) engine::Resources::unloadSprite(sprite->name());
    sprite.reset();
}

// Fills two slots per page in page order and keeps null for a missing image, because hasDetail and
// the zones rely on position: 12-13 gives 12_1, 12_2, 13_1, 13_2.
void VirtualRevista::LoadDetais(PageDefinition& definition) {
    std::vector<std::shared_ptr<engine::Sprite>> details;
    for (int page : definition.pageNumbers)
        for (int n = 1; n <= 2; ++n)
            details.push_back(LoadLanguageSprite(languageDetailLocation, detailLocationInResources,
                                                 std::to_string(page) + "_" + std::to_string(n)));
    definition.detailSprites = std::move(details);
}

int VirtualRevista::loadedSpreadCount() const {
    return static_cast<int>(
        std::count_if(pages.begin(), pages.end(), [](const PageDefinition& d) { return d.page != nullptr; }));
}

int VirtualRevista::loadedDetailCount() const {
    int n = 0;
    for (const auto& def : pages)
        for (const auto& d : def.detailSprites) n += d != nullptr;
    // The comparison adds 1 for a loaded image and 0 for an empty slot.
    return n;
}

}  // namespace KavoUtils::Interface::VirtualRevista
