/*
 * Builds the sorting scene: a row of four albums, and below them four cards that each hold the
 * pictures of all themes. Everything a set can show is made here once; during play PictureSorting
 * only switches indexes in the ObjectSequences. The two sides therefore rely on the same order of
 * children and on the album tags put at the end of object names. buildPictureSorting makes the
 * parts place by place and stores their handles in the game component.
 */
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "kavo/games/picture_sorting/PictureSorting.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/PictureLibrary.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PictureSorting {

namespace {

using engine::Object;
using engine::Vec2;
using KavoUtils::GameUtil::PictureLibrary;
using KavoUtils::Visual::ObjectSequence;

constexpr const char* kKind = "picture_sorting";

// The albums stand in a row on the shelf, the pictures lie on the table below them.
constexpr std::array<float, kPlaces> kPlaceX{-6.6f, -2.2f, 2.2f, 6.6f};
constexpr float kAlbumY = 1.5f;
constexpr Vec2 kAlbumSize{3.4f, 4.2f};
// The title picture sits in the cover's window, a little right of the spine and above centre.
constexpr Vec2 kTitleOffset{0.19f, 0.47f};
constexpr float kTitleSize = 2.0f;
constexpr float kPictureY = -3.3f;
constexpr float kCardSize = 2.2f;
constexpr float kPictureSize = 1.8f;
constexpr float kHighlightSize = 2.9f;
constexpr int kLives = 3;

// From back to front: the title lies over its cover, the picture over its card, and the stars over
// both, with the hearts and buttons on top.
constexpr int kBackOrder = -10, kHighlightOrder = 1, kCoverOrder = 2, kTitleOrder = 3, kCardOrder = 4,
              kPictureOrder = 5, kStarsOrder = 8, kHudOrder = 20;

// Each theme sorts four groups of the picture library, one album each (tags A to D): the title
// picture of each album, and the theme's eight pictures in the order the places deal them
// (place i shows picture 2i or 2i + 1), two of every album.
struct Theme {
    // titles[i] gets tag i of kAlbumTags, while pictures[p] gets kPictureTags[p], so moving a
    // picture within its list also moves it to another album.
    std::array<const char*, 4> titles;
    std::array<const char*, kPicturesPerTheme> pictures;
};
// The album of each of the eight pictures.
constexpr std::array<const char*, kPicturesPerTheme> kPictureTags{"_A", "_B", "_C", "_D",
                                                                  "_B", "_A", "_D", "_C"};
// In the first theme "rabbit" is picture 5, tagged "_A", and so goes with "cat_A". A tag holds
// only within its theme: "dog" is "_A" in the first and "_B" in the third, where the animals'
// title is "rabbit". The two choices of a place belong to different albums, so in one set an album
// may get two pictures and another none.
constexpr std::array<Theme, kThemes> kThemeContent{{
    // animals, fruit, vehicles, clothes
    {{"cat", "apple", "car", "tshirt"}, {"dog", "banana", "bus", "sock", "pear", "rabbit", "hat", "bicycle"}},
    // toys, home, the sea, the mountains
    {{"teddy_bear", "chair", "fish", "mountain"},
     {"ball", "lamp", "shell", "fir_tree", "cup", "kite", "skis", "starfish"}},
    // the town, animals, fruit, toys
    {{"traffic_light", "rabbit", "pear", "ball"},
     {"tower_block", "cat", "apple", "teddy_bear", "dog", "bench", "kite", "banana"}},
    // the sea, vehicles, home, clothes
    {{"shell", "bus", "lamp", "hat"},
     {"fish", "car", "chair", "tshirt", "bicycle", "starfish", "sock", "cup"}},
}};

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// The box and the handle belong to the cover itself, not to its looks, so a press reports the
// object that albumIndexOf compares. The four looks match the indexes 0 to 3 that doGame draws.
Object* buildCover(engine::Scene& scene, int i) {
    Object* cover = scene.createObject("album" + std::to_string(i));
    cover->transform().setPosition({kPlaceX[static_cast<std::size_t>(i)], kAlbumY, 0});
    auto& looks = cover->addComponent<ObjectSequence>();
    for (int look = 0; look < 4; ++look)
        looks.children.push_back(sprite(cover, "cover" + std::to_string(look), "album" + std::to_string(look),
                                        {0, 0}, kCoverOrder, kAlbumSize)
                                     ->handle());
    cover->addComponent<engine::BoxCollider2D>().setSize(kAlbumSize);
    return cover;
}

// The looks are added theme by theme, which puts title `album` of theme t at index 4t + album;
// doGame counts on this. Index 10 is "pear_C", the third title of the third theme.
Object* buildTitle(engine::Scene& scene, int i) {
    Object* title = scene.createObject("albumImage" + std::to_string(i));
    // Placed in world coordinates because the title is no child of its cover: title 0 stands at
    // (-6.41, 1.97).
    title->transform().setPosition(
        {kPlaceX[static_cast<std::size_t>(i)] + kTitleOffset.x, kAlbumY + kTitleOffset.y, 0});
    auto& looks = title->addComponent<ObjectSequence>();
    for (const Theme& theme : kThemeContent)
        for (std::size_t album = 0; album < theme.titles.size(); ++album)
            looks.children.push_back(
                PictureLibrary::addPicture(title, theme.titles[album] + std::string(kAlbumTags[album]),
                                           theme.titles[album], {0, 0}, kTitleOrder, {kTitleSize, kTitleSize})
                    ->handle());
    return title;
}

Object* buildPicture(engine::Scene& scene, int i) {
    Object* picture = scene.createObject("picture" + std::to_string(i));
    picture->transform().setPosition({kPlaceX[static_cast<std::size_t>(i)], kPictureY, 0});
    // Each set grows its pictures in.
    picture->transform().setLocalScale({0, 0, 0});
    // The card is left out of the sequence's children, so it stays in view whichever theme is
    // shown.
    sprite(picture, "card", "card", {0, 0}, kCardOrder, {kCardSize, kCardSize});
    auto& themes = picture->addComponent<ObjectSequence>();
    // Themes are added in the order of kThemeContent, so the one theme number softNr picks both
    // the titles and the pictures.
    for (int t = 0; t < kThemes; ++t) {
        Object* theme = Object::create("theme" + std::to_string(t), picture);
        auto& shown = theme->addComponent<ObjectSequence>();
        const Theme& content = kThemeContent[static_cast<std::size_t>(t)];
        for (std::size_t p = 0; p < content.pictures.size(); ++p)
            shown.children.push_back(
                PictureLibrary::addPicture(theme, content.pictures[p] + std::string(kPictureTags[p]),
                                           content.pictures[p], {0, 0}, kPictureOrder,
                                           {kPictureSize, kPictureSize})
                    ->handle());
        themes.children.push_back(theme->handle());
    }
    return picture;
}

void buildPictureSorting(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xe9f4ff));
    sprite(nullptr, "background", "background", {0, 0}, kBackOrder);

    Object* gameObject = scene.createObject("PictureSorting");
    auto& game = gameObject->addComponent<PictureSorting>();

    for (int i = 0; i < kPlaces; ++i) {
        const auto s = static_cast<std::size_t>(i);
        game.hightLight[s] =
            sprite(nullptr, "highlight" + std::to_string(i), "highlight", {kPlaceX[s], kPictureY},
                   kHighlightOrder, {kHighlightSize, kHighlightSize})
                ->handle();
        game.albumCovers[s] = buildCover(scene, i)->handle();
        game.albumImages[s] = buildTitle(scene, i)->handle();
        game.pictures[s] = buildPicture(scene, i)->handle();
    }
    // Stays hidden as a template; spawnStars makes the copies and switches them on.
    Object* stars = sprite(nullptr, "stars", "stars", {0, 0}, kStarsOrder, {2.2f, 1.95f});
    stars->setActive(false);
    game.stars = stars->handle();

    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-7.9f, 4.55f}, kLives, kHudOrder);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    // The pictures sorted in all sets, beside the hearts.
    game.progress = KavoUtils::GameUtil::addGameProgress(scene, {-4.4f, 4.55f}, kSetsToWin * kPlaces,
                                                         kHudOrder, "games/picture_sorting/album0")
                        .handle<KavoUtils::GameUtil::GameProgress>();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");
    // Keyed by the plain name, because a word can come up in several themes under different tags:
    // "dog" is in two of them but is loaded once. Titles are not gone through, since only the
    // picture of the turn is spoken.
    for (const Theme& theme : kThemeContent)
        for (const char* picture : theme.pictures)
            if (!game.words.count(picture))
                game.words[picture] = KavoUtils::GameUtil::loadGameVoice(kKind, picture);

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.55f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::PictureSorting

// Must stay in this file, because the builder sits in an unnamed namespace.
KAVO_GAME(picture_sorting, KavoUtils::Games::PictureSorting::buildPictureSorting)
