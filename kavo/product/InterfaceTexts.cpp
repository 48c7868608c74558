/*
 * Looks up the wording of the interface's own labels in a fixed table that holds a Romanian and an
 * English text for each label. get finds the row first and only then asks LanguageProvider which
 * of the two columns to return. Placeholders such as {0}, {1} and %T%, and the link tags, come
 * back exactly as written, so filling them in is left to the caller.
 */
#include "kavo/product/InterfaceTexts.h"

#include <map>
#include <utility>

#include "kavo/product/LanguageProvider.h"

namespace KavoUtils::Interface {

namespace {
// Label -> (Romanian, English).
const std::map<std::string, std::pair<std::string, std::string>>& table() {
    // Built on the first call and kept for the rest of the run, so later lookups share one map.
    // Both texts of a row must carry the same placeholders, since a caller cannot tell which
    // language it was given. Singular wording has its own label: LESSONS_ONE beside LESSONS,
    // GAMES_ONE beside GAMES; get does not choose between them by count.
    static const std::map<std::string, std::pair<std::string, std::string>> texts = {
        {"RESOLUTION_QUESTION",
         {"Dorești să păstrezi această rezoluție?\r\nÎn %T% secunde vei reveni la rezoluția anterioară.",
          "Do you want to keep this resolution?\r\nIn %T% seconds the previous resolution comes back."}},
        {"SETTINGS_TITLE", {"Setări", "Settings"}},
        {"QUALITY", {"Calitatea imaginii", "Picture quality"}},
        {"PLAYBACK", {"Redarea animațiilor", "Video playback"}},
        {"MUSIC", {"Muzică", "Music"}},
        {"SFX", {"Efecte sonore", "Sound effects"}},
        {"VOICE", {"Voce", "Voice"}},
        {"RESOLUTION", {"Rezoluție", "Resolution"}},
        {"LANGUAGE", {"Limba (la următoarea pornire)", "Language (from the next start)"}},
        {"CHANGE", {"Schimbă", "Change"}},
        {"APPLY", {"Aplică", "Apply"}},
        {"CLOSE", {"Închide", "Close"}},
        {"RESET_PROGRESS", {"Șterge progresul", "Reset progress"}},
        {"YES", {"Da", "Yes"}},
        {"NO", {"Nu", "No"}},
        {"OK", {"Bine", "OK"}},
        {"CANCEL", {"Anulează", "Cancel"}},
        {"RETRY", {"Încearcă din nou", "Try again"}},
        {"CONTENTS_TITLE", {"Cuprins", "Contents"}},
        {"CHAPTER", {"Capitolul {0}", "Chapter {0}"}},
        {"LESSONS", {"{0} lecții", "{0} lessons"}},
        {"GAMES", {"{0} jocuri", "{0} games"}},
        {"LESSONS_ONE", {"{0} lecție", "{0} lesson"}},
        {"GAMES_ONE", {"{0} joc", "{0} game"}},
        {"SUPPORT",
         {"Ai nevoie de ajutor? Scrie-ne pe <link=SUPPORT_LINK_ID>pagina de asistență</link>.",
          "Need help? Write to us on the <link=SUPPORT_LINK_ID>support page</link>."}},
        {"PLAY", {"Joacă!", "Play!"}},
        {"BACK", {"Înapoi", "Back"}},
        {"INTRO", {"Introducere", "Introduction"}},
        {"MAGAZINE", {"Revista", "Magazine"}},
        {"WELCOME", {"Alege un capitol!", "Pick a chapter!"}},
        {"LESSON", {"Lecția {0}", "Lesson {0}"}},
        {"GAME", {"Jocul {0}", "Game {0}"}},
        {"DIFFICULTY_TITLE", {"Cât de greu să fie jocul?", "How hard should the game be?"}},
        {"MEDIUM", {"Mediu", "Medium"}},
        {"HARD", {"Greu", "Hard"}},
        {"OUTRO_WON", {"Bravo!", "Well done!"}},
        {"OUTRO_LOST", {"Mai încearcă!", "Try again!"}},
        {"RESTART", {"Încă o dată", "Play again"}},
        {"CONTINUE", {"Mai departe", "Go on"}},
        {"ASK_GROWN_UP", {"Cere ajutorul unui adult!", "Ask a grown-up!"}},
        {"GROWN_UP_HOLD",
         {"Un adult ține apăsat butonul verde două secunde.",
          "A grown-up holds the green button for two seconds."}},
        {"NOT_NOW", {"Nu acum", "Not now"}},
        {"SONG", {"Cântecul", "The song"}},
        {"MAGAZINE_TITLE", {"Revista KAVO", "The KAVO magazine"}},
        {"MAGAZINE_HINT", {"Atinge o poză ca s-o vezi mare!", "Touch a picture to see it big!"}},
        {"MAGAZINE_ENTRY", {"Capitolul {0}  ·  pagina {1}", "Chapter {0}  ·  page {1}"}},
        {"CHAPTER_WORD", {"Capitolul", "Chapter"}},
        {"NEXT", {"Înainte", "Next"}},
        {"PAGE", {"Pagina", "Page"}},
        {"QUALITY_VERY_LOW", {"Foarte slabă", "Very low"}},
        {"QUALITY_LOW", {"Slabă", "Low"}},
        {"QUALITY_MEDIUM", {"Medie", "Medium"}},
        {"QUALITY_HIGH", {"Bună", "High"}},
        {"QUALITY_VERY_HIGH", {"Foarte bună", "Very high"}},
        {"QUALITY_ULTRA", {"Cea mai bună", "Best"}},
        {"FULL_SCREEN_ON", {"Ecran complet: da", "Full screen: on"}},
        {"FULL_SCREEN_OFF", {"Ecran complet: nu", "Full screen: off"}},
    };
    return texts;
}
}  // namespace

std::string InterfaceTexts::get(const std::string& label) {
    auto it = table().find(label);
    // An unknown label shows up on screen as its own name, with no warning logged. This return
    // comes before the language is asked for, so such a lookup does not fix the language of the
    // run.
    if (it == table().end()) return label;
    // Asking for the code creates the Romanian table when none has been set, and from then on
    // setCurrentLanguage refuses a change. The language must therefore be chosen before the first
    // known label is fetched. Only "en" selects the second text; anything else gives the first.
    return LanguageProvider::currentLanguageCode() == "en" ? it->second.second : it->second.first;
}

}  // namespace KavoUtils::Interface
