/*
 * Builds the main menu with its dialogs, and the chapter screen with its path of lessons and
 * games. Both take the chapters from ActionList::chapters() and their titles from ProductConfig,
 * using the same index from 0, while names and texts count from 1. The configuration may be
 * absent, so its pointer is tested before use. Visible objects and dialogs are made first; the
 * controlling component is then filled with handles on an inactive object, which is activated at
 * the end. Object names are also collected as voice names along the way.
 */
#include "kavo/scenes/InterfaceScenes.h"

#include <algorithm>
#include <set>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/ActionList.h"
#include "kavo/interface/CapButton.h"
#include "kavo/interface/CapitolInterface.h"
#include "kavo/interface/CuprinsCanvas.h"
#include "kavo/interface/Element.h"
#include "kavo/interface/InterfaceButton.h"
#include "kavo/interface/InterfaceSounds.h"
#include "kavo/interface/InterfaceWidgets.h"
#include "kavo/interface/MainInterface.h"
#include "kavo/interface/MessageBox.h"
#include "kavo/interface/NameSayer.h"
#include "kavo/interface/SettingsCanvas.h"
#include "kavo/interface/TextLinkHandler.h"
#include "kavo/interface/TextOptionsUI.h"
#include "kavo/interface/VoiceClipLoader.h"
#include "kavo/product/InterfaceTexts.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/shell/FullScreenSwitch.h"

namespace KavoUtils::Interface {

namespace W = Widgets;
using engine::Color;
using engine::Object;
using engine::Vec2;
using InterfacePlayList::ActionList;

namespace {

const Color kInk = Color::hex(0x1d3557);
const Color kWhite = Color::white();

// Fetches the text and puts the number in place of the first "{0}". A text without the placeholder
// comes back unchanged, so a singular form may spell its number out.
std::string format(const std::string& label, int n) {
    std::string t = InterfaceTexts::get(label);
    const auto at = t.find("{0}");
    if (at != std::string::npos) t.replace(at, 3, std::to_string(n));
    return t;
}

void addCamera(engine::Scene& scene, Color background) {
    Common::addMainCamera(scene, background);
}

/// A round or square clickable sprite with its spoken name.
Object* spriteButton(Object* parent, const std::string& name, const std::string& art, Vec2 at, float size,
                     bool round) {
    auto& r = W::sprite(parent, name, art, at, {size, size}, 10);
    Object* o = &r.object();
    // The clickable area matches the art: a circle of half the size, or a square of the full size.
    if (round)
        o->addComponent<engine::CircleCollider2D>().setRadius(size / 2);
    else
        o->addComponent<engine::BoxCollider2D>().setSize({size, size});
    o->addComponent<NameSayer>();
    W::pulseOnHover(o);
    return o;
}

/// The dimmed screen and the framed panel every dialog sits on; returns the panel.
Object* dialogFrame(engine::Canvas& canvas, UI::InterfaceCanvasElement& element, const std::string& name,
                    Vec2 size) {
    Object* content = W::panelObject(&canvas.object(), name + "Content", {0, 0}, {1920, 1080});
    content->getComponent<engine::RectTransform>()->stretch();
    auto& dim = W::image(content, name + "Dim", {0, 0}, {1920, 1080}, Color{0, 0, 0, 0.55f});
    dim.rectTransform().stretch();
    W::image(content, name + "Frame", {0, 0}, size, kWhite, "panel");
    // The dialog component sits on the canvas object, which stays active, while everything visible
    // hangs under content. Switching content off therefore hides the dim, the frame and all later
    // widgets together, and the dialog starts closed.
    element.content = content->handle();
    content->setActive(false);
    return W::panelObject(content, name + "Panel", {0, 0}, size);
}

UI::SettingsCanvas& buildSettings(engine::Scene& scene) {
    auto& canvas = W::canvas(scene, "SettingsCanvas", 100);
    auto& panel = canvas.object().addComponent<UI::SettingsCanvas>();
    Object* p = dialogFrame(canvas, panel, "Settings", {1400, 940});
    W::text(p, "SettingsTitle", InterfaceTexts::get("SETTINGS_TITLE"), {0, 390}, {1000, 90}, 64, kInk);
    // The window or the whole screen, as F11 and Alt+Enter switch it; the choice is kept.
    auto fullScreenCaption = [] {
        // Reads the screen's state at each call, so the same lambda serves for the first caption
        // and for the one after a switch.
        return InterfaceTexts::get(engine::Screen::fullScreen() ? "FULL_SCREEN_ON" : "FULL_SCREEN_OFF");
    };
    auto& fullScreen =
        W::button(p, "FullScreenButton", fullScreenCaption(), {520, 390}, {320, 96}, Color::hex(0x457b9d));
    // The caption is looked up as the button's first child. If there is no child, or it has no
    // Text, the handle stays empty, and both uses below test it before touching the text.
    Object* caption = fullScreen.object().childCount() > 0 ? fullScreen.object().child(0) : nullptr;
    engine::Handle<engine::Text> captionText =
        caption && caption->getComponent<engine::Text>()
            ? caption->getComponent<engine::Text>()->handle<engine::Text>()
            : engine::Handle<engine::Text>();
    // On one line in either language ("Ecran complet: nu" is the longest).
    if (auto* t = captionText.get()) {
        t->wordWrap = false;
        t->fontSize = 30;
    }
    // The handler runs long after this function has returned, so it captures the handle and the
    // caption lambda by value. The new caption is taken from the actual screen state after the
    // toggle and not by flipping the old text.
    fullScreen.onClick.add([captionText, fullScreenCaption] {
        FullScreenSwitch::toggle();
        if (auto* t = captionText.get()) t->text = fullScreenCaption();
    });
    // Makes one line of the panel: a right-aligned label from x = -660 to -120, with the space to
    // its right left for the control. The callers put a control 620 wide at x = 250, so it begins
    // at -60.
    auto row = [&](const std::string& name, const std::string& caption, float y) {
        Object* r = W::panelObject(p, name, {0, y}, {1300, 100});
        W::text(r, name + "Label", caption, {-390, 0}, {540, 96}, 38, kInk, engine::TextAlignment::Right);
        return r;
    };
    panel.QualityTextOption = W::optionSelector(row("QualityRow", InterfaceTexts::get("QUALITY"), 280),
                                                "QualityOption", {250, 0}, 620)
                                  .handle<UI::TextOptionsUI>();
    panel.VideoPlaybackModeOption =
        W::optionSelector(row("PlaybackRow", InterfaceTexts::get("PLAYBACK"), 170), "PlaybackOption",
                          {250, 0}, 620)
            .handle<UI::TextOptionsUI>();
    panel.SFXVolumeSlider =
        W::slider(row("SfxRow", InterfaceTexts::get("SFX"), 60), "SFXVolumeSlider", {250, 0}, {560, 40})
            .handle<engine::Slider>();
    panel.VoiceVolumeSlider = W::slider(row("VoiceRow", InterfaceTexts::get("VOICE"), -40),
                                        "VoiceVolumeSlider", {250, 0}, {560, 40})
                                  .handle<engine::Slider>();
    // The background volume has no visible control: the panel hides this row.
    panel.MusicVolumeSlider = W::slider(row("MusicRow", InterfaceTexts::get("MUSIC"), -40),
                                        "MusicVolumeSlider", {250, 0}, {560, 40})
                                  .handle<engine::Slider>();
    // This row holds two controls. The narrower selector covers x = -60 to 360, starting level
    // with the selectors of the other rows, and the button follows from 380 to 620.
    Object* resolution = row("ResolutionRow", InterfaceTexts::get("RESOLUTION"), -150);
    panel.ResolutionOption =
        W::optionSelector(resolution, "ResolutionOption", {150, 0}, 420).handle<UI::TextOptionsUI>();
    panel.ResolutionButton = W::button(resolution, "ResolutionButton", InterfaceTexts::get("CHANGE"),
                                       {500, 0}, {240, 96}, Color::hex(0x457b9d))
                                 .handle<engine::Button>();
    panel.LanguageOption = W::optionSelector(row("LanguageRow", InterfaceTexts::get("LANGUAGE"), -260),
                                             "LanguageOption", {250, 0}, 620)
                               .handle<UI::TextOptionsUI>();
    panel.ApplyButton = W::button(p, "ApplyButton", InterfaceTexts::get("APPLY"), {-220, -385}, {340, 110},
                                  Color::hex(0x2dc653))
                            .handle<engine::Button>();
    panel.CloseButton = W::button(p, "SettingsCloseButton", InterfaceTexts::get("CLOSE"), {220, -385},
                                  {340, 110}, Color::hex(0xe63946))
                            .handle<engine::Button>();
    panel.ResetProgressButton = W::button(p, "ResetProgressButton", InterfaceTexts::get("RESET_PROGRESS"),
                                          {0, -385}, {340, 110}, Color::hex(0x6c757d))
                                    .handle<engine::Button>();
    // Without a configuration, Version keeps the value the panel gave it.
    if (auto* config = ProductConfig::getInstance()) panel.Version = config->VERSION_STRING;
    return panel;
}

UI::CuprinsCanvas& buildCuprins(engine::Scene& scene) {
    auto& canvas = W::canvas(scene, "CuprinsCanvas", 100);
    auto& panel = canvas.object().addComponent<UI::CuprinsCanvas>();
    Object* p = dialogFrame(canvas, panel, "Cuprins", {1400, 940});
    W::text(p, "CuprinsTitle", InterfaceTexts::get("CONTENTS_TITLE"), {0, 390}, {1000, 90}, 64, kInk);
    const auto* config = ProductConfig::getInstance();
    const Color colours[] = {Color::hex(0xe63946), Color::hex(0x1d70b8), Color::hex(0x6a4c93),
                             Color::hex(0xe76f51)};
    for (std::size_t c = 0; c < ActionList::chapters().size(); ++c) {
        // Sets, because several actions can belong to the same element: actions for lesson 1,
        // lesson 1 again and game 1 count as one lesson and one game. Actions for which
        // parseName() gives nothing are left out, and any type other than LESSON goes into the
        // games.
        std::set<int> lessons, games;
        for (const auto& action : ActionList::chapters()[c]->actions)
            if (auto e = action->parseName())
                (e->getElementType() == CapitolInterface::CapElementType::LESSON ? lessons : games)
                    .insert(e->getElementID());
        std::string line = format("CHAPTER", static_cast<int>(c) + 1);
        // A missing title comes back as "", and the line then keeps just the numbered chapter
        // name.
        if (config && !config->chapterTitle(c, LanguageProvider::currentLanguageCode()).empty())
            line += ": " + config->chapterTitle(c, LanguageProvider::currentLanguageCode());
        const int lessonCount = static_cast<int>(lessons.size()), gameCount = static_cast<int>(games.size());
        // The lesson part is written even for 0 lessons, the game part only when there are games.
        // A count of exactly 1 uses the singular text.
        line += " - " + format(lessonCount == 1 ? "LESSONS_ONE" : "LESSONS", lessonCount);
        if (gameCount > 0) line += ", " + format(gameCount == 1 ? "GAMES_ONE" : "GAMES", gameCount);
        // Every chapter fits between the title and the support line, however many there are.
        const std::size_t count = ActionList::chapters().size();
        // Up to four chapters keep the full step of 120. Six get 440 / 5 = 88, so the last line
        // stands at 250 - 440 = -190, above the support text at -260. The test for a single
        // chapter also avoids a division by zero.
        const float step = count > 1 ? std::min(120.f, 440.f / static_cast<float>(count - 1)) : 120.f;
        // Dots and line heights shrink with the step, but the letters stop at 28: six chapters
        // give a scale of about 0.73 and a font size of 29.
        const float scale = std::min(1.f, step / 120.f);
        const float y = 250 - step * static_cast<float>(c);
        // The four colours repeat, so the fifth chapter has the colour of the first.
        W::image(p, "CuprinsDot" + std::to_string(c + 1), {-560, y}, {70 * scale, 70 * scale}, colours[c % 4],
                 "dot");
        W::text(p, "CuprinsChapter" + std::to_string(c + 1), line, {80, y}, {1180, 90 * scale},
                std::max(28, static_cast<int>(40 * scale)), kInk, engine::TextAlignment::Left);
    }
    auto& support = W::text(p, "SupportText", InterfaceTexts::get("SUPPORT"), {0, -260}, {1200, 80}, 34,
                            Color::hex(0x457b9d));
    // Lets the pointer hit the text itself; the link handler added to the same object depends on
    // that.
    support.raycastTarget = true;
    support.object().addComponent<UI::TextLinkHandler>();
    panel.closeButton = W::button(p, "CuprinsCloseButton", InterfaceTexts::get("CLOSE"), {0, -385},
                                  {340, 110}, Color::hex(0xe63946))
                            .handle<engine::Button>();
    return panel;
}

UI::MessageBox& buildMessageBox(engine::Scene& scene) {
    auto& canvas = W::canvas(scene, "MessageBoxCanvas", 200);
    auto& box = canvas.object().addComponent<UI::MessageBox>();
    Object* p = dialogFrame(canvas, box, "MessageBox", {1200, 560});
    // The message starts empty, and the box keeps handles to the text and to all three buttons so
    // that one dialog can serve for different messages.
    box.textField = W::text(p, "MessageText", "", {0, 70}, {1080, 300}, 44, kInk).handle<engine::Text>();
    box.yesButton =
        W::button(p, "YesButton", InterfaceTexts::get("YES"), {-220, -170}, {320, 110}, Color::hex(0x2dc653))
            .handle<engine::Button>();
    box.noButton =
        W::button(p, "NoButton", InterfaceTexts::get("NO"), {220, -170}, {320, 110}, Color::hex(0xe63946))
            .handle<engine::Button>();
    box.okButton =
        W::button(p, "OkButton", InterfaceTexts::get("OK"), {0, -170}, {320, 110}, Color::hex(0x457b9d))
            .handle<engine::Button>();
    return box;
}

}  // namespace

// The menu is built from the back to the front: background and titles, chapter buttons, the fixed
// buttons, the dialogs, and last the MainInterface object that ties them together. That order
// matters because MainInterface takes handles to what was made before it.
void buildMainInterfaceScene(engine::Scene& scene) {
    addCamera(scene, Color::hex(0x87ceeb));
    auto& background = W::sprite(nullptr, "Background", "menu_background", {0, 0}, {19.2f, 10.8f}, 0);
    background.sortingLayerName = Common::SortingLayerNames::Background;
    W::label(nullptr, "Title", "KAVO", {0, 4.3f}, 14, Color::hex(0xffd23f), {8, 1.6f});
    W::label(nullptr, "Welcome", InterfaceTexts::get("WELCOME"), {0, 3.1f}, 7, kWhite, {10, 1});

    std::vector<std::string> voices;
    const auto* config = ProductConfig::getInstance();
    // Every chapter of the product gets its button: one row of up to four as drawn for the demo,
    // more chapters in rows of up to five, each button still far larger than a child's finger.
    const std::size_t chapterCount = ActionList::chapters().size();
    const std::size_t rows = chapterCount <= 4 ? 1 : (chapterCount + 4) / 5;
    const std::size_t perRow = rows == 1 ? 4 : (chapterCount + rows - 1) / rows;
    // The band between the welcome line and the intro and magazine buttons.
    const float rowHeight = 5.6f / static_cast<float>(rows);
    const float size = std::min(3.4f, rowHeight - 0.9f);
    // The scale against the full button size of 3.4, also used for the badge, the number and the
    // title offset. Seven chapters in two rows have a row height of 2.8, so the size is 1.9 and k
    // about 0.56.
    const float k = size / 3.4f;
    const float spacing = rows == 1 ? 4.2f : std::min(4.2f * k + 0.9f, 17.f / static_cast<float>(perRow));
    for (std::size_t i = 0; i < chapterCount; ++i) {
        // The name counts from 1 and has two uses: it identifies the button, whose CapButton is
        // given no other chapter data here, and it goes into the voice list below.
        const std::string name = "cap" + std::to_string(i + 1);
        const std::size_t row = i / perRow, column = i % perRow;
        // The last row may be shorter, and its own count is needed to centre it: seven chapters
        // with four per row leave 7 - 4 = 3, placed at -1, 0 and 1 times the spacing.
        const std::size_t inRow = std::min(perRow, chapterCount - row * perRow);
        // One row keeps its places from the left; fuller rows are centred.
        const float x = rows == 1
                            ? -6.3f + 4.2f * static_cast<float>(column)
                            : spacing * (static_cast<float>(column) - (static_cast<float>(inRow) - 1) / 2);
        // With several rows the button sits 0.45 above the middle of its band, which leaves room
        // below for the title. For two rows of height 2.8 the centres are at 1.65 and -1.15.
        const float y = rows == 1 ? 0.3f : 2.6f - rowHeight * (static_cast<float>(row) + 0.5f) + 0.45f;
        // There are four chapter pictures, used in turn: the fifth chapter shows "chapter1" again,
        // and the number on its badge tells the two apart.
        Object* button =
            spriteButton(nullptr, name, "chapter" + std::to_string(i % 4 + 1), {x, y}, size, false);
        button->addComponent<CapitolInterface::CapButton>();
        // The badge covers the upper right corner. Its order 12 lies above the button's 10, and
        // the number's 13 above the badge.
        W::sprite(button, name + "Badge", "badge", {1.35f * k, 1.35f * k}, {1.1f * k, 1.1f * k}, 12);
        W::label(button, name + "Number", std::to_string(i + 1), {1.35f * k, 1.35f * k}, 8 * k, kWhite,
                 {1.1f * k, 1.1f * k}, 13);
        // Here a given title replaces the numbered name, unlike the contents list, which joins the
        // two; the badge already shows the number.
        std::string title = format("CHAPTER", static_cast<int>(i) + 1);
        if (config && !config->chapterTitle(i, LanguageProvider::currentLanguageCode()).empty())
            title = config->chapterTitle(i, LanguageProvider::currentLanguageCode());
        // The title stops shrinking at a factor of 0.7 so that it stays readable: at k = 0.56 its
        // size is 3.5 and not 2.8.
        W::label(button, name + "Title", title, {0, -(size / 2 + 0.6f * k)}, 5.f * std::max(k, 0.7f), kWhite,
                 {std::max(4.2f * k, spacing - 0.1f), 0.8f * std::max(k, 0.7f)});
        voices.push_back(name);
    }
    Object* intro = spriteButton(nullptr, "intro", "intro", {-7.6f, -3.7f}, 2.0f, true);
    intro->addComponent<CapitolInterface::CapButton>();
    W::label(intro, "introTitle", InterfaceTexts::get("INTRO"), {0, -1.35f}, 4.5f, kWhite, {4, 0.7f});
    Object* magazine = spriteButton(nullptr, "Revista", "revista", {7.6f, -3.7f}, 2.0f, true);
    magazine->addComponent<SceneLoaderButton>().sceneToLoad = "Revista";
    W::label(magazine, "RevistaTitle", InterfaceTexts::get("MAGAZINE"), {0, -1.35f}, 4.5f, kWhite, {4, 0.7f});
    // The X sits top right, away from the top-left corner where "back" is on every other screen,
    // so a child's taps on back do not end on it.
    Object* close = spriteButton(nullptr, "closeButton", "close", {8.5f, 4.4f}, 1.4f, true);
    Object* settingsButton = spriteButton(nullptr, "settingsButton", "settings", {6.7f, 4.4f}, 1.5f, true);
    Object* cuprinsButton = spriteButton(nullptr, "cuprinsButton", "cuprins", {4.9f, 4.4f}, 1.5f, true);
    close->addComponent<InterfaceCloseButton>();
    // Added to the chapter names collected above. "askGrownUp" belongs to no button made in this
    // scene, so the list holds clip names and not just button names.
    for (const char* n : {"intro", "Revista", "settingsButton", "cuprinsButton", "closeButton", "askGrownUp"})
        voices.push_back(n);

    // The dialogs must exist before MainInterface is filled, as it receives a handle to each. They
    // are built closed.
    auto& settings = buildSettings(scene);
    auto& cuprins = buildCuprins(scene);
    auto& box = buildMessageBox(scene);

    Object* main = scene.createObject("MainInterface");
    // Inactive until the buttons, dialogs and voice names are set, so that no component here
    // becomes active half filled.
    main->setActive(false);
    auto& mi = main->addComponent<MainInterface>();
    mi.hasIntro = true;
    mi.settingsButton = settingsButton->handle();
    mi.cuprinsButton = cuprinsButton->handle();
    mi.settingsCanvas = settings.handle<UI::SettingsCanvas>();
    mi.cuprinsCanvas = cuprins.handle<UI::CuprinsCanvas>();
    mi.messageBox = box.handle<UI::MessageBox>();
    auto& loader = main->addComponent<VoiceClipLoader>();
    loader.names = voices;
    loader.folder = voiceFolder();
    main->addComponent<InterfaceSounds>();
    main->setActive(true);
}

// Builds the elements of all chapters at once, each chapter under its own root object that is left
// inactive. The controller receives the roots in chapter order, so index 0 in capitols is
// "capitol1".
void buildCapitolInterfaceScene(engine::Scene& scene) {
    addCamera(scene, Color::hex(0xb8f2e6));
    auto& background = W::sprite(nullptr, "Background", "capitol_background", {0, 0}, {19.2f, 10.8f}, 0);
    background.sortingLayerName = Common::SortingLayerNames::Background;
    const auto* config = ProductConfig::getInstance();
    std::vector<std::string> voices = {"playButton", "backButton"};
    // Several chapters may contain an element of the same name, such as "lesson1"; this set keeps
    // each name from entering the voice list twice.
    std::set<std::string> voiced;

    Object* ui = scene.createObject("CapitolInterface");
    ui->setActive(false);
    auto& ci = ui->addComponent<CapitolInterface::CapitolInterface>();
    ci.skipNoneVisual = true;

    for (std::size_t c = 0; c < ActionList::chapters().size(); ++c) {
        Object* chapter = scene.createObject("capitol" + std::to_string(c + 1));
        std::string title = format("CHAPTER", static_cast<int>(c) + 1);
        if (config && !config->chapterTitle(c, LanguageProvider::currentLanguageCode()).empty())
            title += ": " + config->chapterTitle(c, LanguageProvider::currentLanguageCode());
        W::label(chapter, "capitolTitle", title, {0, 4.4f}, 9, Color::hex(0xffd23f), {12, 1.3f});
        // One element per lesson and game, in the order the chapter first reaches them,
        // along the two paths of the background.
        std::vector<std::pair<CapitolInterface::CapElementType, int>> seen;
        for (const auto& action : ActionList::chapters()[c]->actions) {
            std::shared_ptr<CapitolInterface::IElement> e;
            // An action whose name cannot be parsed throws here and is passed over, so it gets no
            // element but the rest of the chapter is still built.
            try {
                e = action->parseName();
            } catch (const std::exception&) {
                continue;
            }
            if (!e) continue;
            // Type and number form the key together, so lesson 1 and game 1 remain two elements.
            // The linear search keeps the order of first appearance, which a sorted set would
            // lose.
            const std::pair key{e->getElementType(), e->getElementID()};
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
        }
        // Up to seven on one path; more share both paths, the second walked back right to left.
        const std::size_t perRow =
            seen.size() <= 7 ? std::max<std::size_t>(seen.size(), 1) : (seen.size() + 1) / 2;
        // The step is 2.88 until the row would grow wider than 15: seven elements get 15 / 6 =
        // 2.5. A single element gets 0, which avoids dividing by zero and puts it in the middle.
        const float spacing = perRow > 1 ? std::min(2.88f, 15.f / static_cast<float>(perRow - 1)) : 0.f;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const auto [kind, id] = seen[i];
            const bool game = kind == CapitolInterface::CapElementType::GAME;
            const std::string name = (game ? "game" : "lesson") + std::to_string(id);
            const std::size_t row = i / perRow, col = i % perRow;
            const float half = spacing * static_cast<float>(perRow - 1) / 2;
            // Even rows run left to right and odd rows back again. Ten elements make two rows of
            // five with a half width of 5.76: the fifth stands at x = 5.76 and the sixth directly
            // below it, so the path turns without a jump.
            const float x = row % 2 == 0 ? -half + spacing * col : half - spacing * col;
            const float y = row == 0 ? 1.9f : -1.7f;
            auto& r = W::sprite(chapter, name, game ? "game" : "lesson", {x, y}, {1.8f, 1.8f}, 10);
            Object* o = &r.object();
            if (game)
                o->addComponent<engine::CircleCollider2D>().setRadius(0.9f);
            else
                o->addComponent<engine::BoxCollider2D>().setSize({1.8f, 1.8f});
            auto& element = o->addComponent<CapitolInterface::Element>();
            // The element carries the same type and number that parseName() gave for its actions,
            // which is what allows an action to be matched with its place on the path.
            element.type = kind;
            element.ElementID = id;
            o->addComponent<NameSayer>();
            W::label(o, name + "Number", std::to_string(id), {0.62f, -0.62f}, 6, kWhite, {0.8f, 0.8f}, 12);
            W::label(o, name + "Title", format(game ? "GAME" : "LESSON", id), {0, -1.25f}, 4.2f, kWhite,
                     {3, 0.6f}, 12);
            if (voiced.insert(name).second) voices.push_back(name);
        }
        // Hidden once its elements are finished; the handle is stored so that the controller can
        // still reach it.
        chapter->setActive(false);
        ci.capitols.push_back(chapter->handle());
    }

    Object* indicatorObject = scene.createObject("Indicator");
    auto& indicator = indicatorObject->addComponent<CapitolInterface::InterfaceIndicator>();
    // Slot 0 is the lesson marker and slot 1 the game marker. Their order 5 puts them behind the
    // elements at 10, while the arrow, shared by both, is drawn in front at 15.
    indicator.indicators[0] =
        W::sprite(indicatorObject, "lessonIndicator", "indicator_lesson", {0, 0}, {2.4f, 2.4f}, 5)
            .object()
            .handle();
    indicator.indicators[1] =
        W::sprite(indicatorObject, "gameIndicator", "indicator_game", {0, 0.1f}, {2.6f, 2.6f}, 5)
            .object()
            .handle();
    W::sprite(indicatorObject, "indicatorArrow", "arrow_down", {0, 1.55f}, {0.8f, 0.8f}, 15);
    // The indicator starts in its lesson form; with both markers on, the two shapes would show at
    // once.
    indicator.indicators[1]->setActive(false);
    ci.indicator = indicator.handle<CapitolInterface::Indicator>();

    // The word stands to the left of the picture: below it, near y = -5.8, it would fall outside
    // the background, which ends at -5.4.
    Object* play = spriteButton(nullptr, "playButton", "play", {7.6f, -4.1f}, 2.2f, true);
    W::label(play, "playTitle", InterfaceTexts::get("PLAY"), {-2.0f, 0}, 7, kWhite, {3, 1});
    Object* back = spriteButton(nullptr, "backButton", "back", {-8.5f, 4.4f}, 1.5f, true);
    // In the corner below the paths' lower row, its word beside it, as play has its own.
    Object* song = spriteButton(nullptr, "songButton", "song", {-8.3f, -4.3f}, 1.8f, true);
    W::label(song, "songTitle", InterfaceTexts::get("SONG"), {2.2f, 0}, 6, kWhite, {2.8f, 0.9f});
    voices.push_back("songButton");
    ci.playButton = play->handle();
    ci.backButton = back->handle();
    ci.songButton = song->handle();
    // Filled last, since the voice list grows throughout the function: first the fixed names, then
    // each new lesson and game, then the song button.
    auto& loader = ui->addComponent<VoiceClipLoader>();
    loader.names = voices;
    loader.folder = voiceFolder();
    ui->addComponent<InterfaceSounds>();
    ui->setActive(true);
}

// Ties each builder to the name its scene is opened by; a name changed here must also change
// wherever that scene is loaded.
void registerInterfaceScenes() {
    engine::SceneManager::registerScene("Interface", buildMainInterfaceScene);
    engine::SceneManager::registerScene("Interface_Capitol", buildCapitolInterfaceScene);
}

}  // namespace KavoUtils::Interface
