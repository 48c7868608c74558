// The language tables: the same labels in both, each text exactly as the product shows it.

#include <gtest/gtest.h>

#include "kavo/product/LanguageProvider.h"
#include "support/Headless.h"

using namespace KavoUtils::Interface;

namespace {

TEST(LanguageTest, BothTablesHoldTheSameLabels) {
    RomanianLanguageProvider ro;
    EnglishLanguageProvider en;
    ASSERT_EQ(ro.allTexts().size(), 28u);
    for (const auto& [label, text] : ro.allTexts()) {
        EXPECT_TRUE(en.allTexts().count(label)) << label;
        EXPECT_FALSE(text.empty()) << label;
    }
    // The loop above found each Romanian label in the English table, so equal sizes rule out an
    // extra English label.
    EXPECT_EQ(en.allTexts().size(), ro.allTexts().size());
}

// The Romanian letters are written as UTF-8 bytes, so the comparison does not depend on the
// encoding of the source. Blanks at the end count too: "Timp ramas: " must keep the one after its
// colon.
TEST(LanguageTest, TextsAreExact) {
    RomanianLanguageProvider ro;
    EnglishLanguageProvider en;
    struct Case {
        ILanguageTable& table;
        std::string label, text;
    };
    for (const Case& c : {
             Case{ro, "MOBILE_VIDEO_PLAYBACK_MODE_FILE", "din fi\xC8\x99ier"},
             Case{ro, "VIDEO_DOWNLOAD_CHECK", "Se verific\xC4\x83 fi\xC8\x99ierele..."},
             Case{ro, "VIDEO_CEHCK_NOT_RUN",
                  "V\xC4\x83 rug\xC4\x83m s\xC4\x83 reporni\xC8\x9bi aplica\xC8\x9bia pentru a "
                  "desc\xC4\x83rca "
                  "anima\xC8\x9biile."},
             Case{ro, "UPDATE_ETA", "Timp ramas: "},
             Case{ro, "UPDATE_ERROR", "Eroarea primita: "},
             Case{ro, "UPDATE_NO_DISK_SPACE_ERROR",
                  "Nu aveti suficient spatiu pe disc-ul \"{0}\" pentru a descarca actualizarea. Va rugam sa "
                  "eliberati spatiu si sa incercati din nou!"},
             Case{en, "UPDATE_QUESTION_IGNORE_FOR_7_DAYS", "Ignore this update for 7 days"},
             Case{en, "MOBILE_VIDEO_PLAYBACK_MODE_STREAMING_ASSETS", "from memory"},
             Case{en, "UPDATE_ETA", "Time remaining: "},
         }) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.table.getText(c.label), c.text);
    }
    // Only a fragment is checked here: a blank must stand directly before the line break, in both
    // languages.
    const std::string complete = ro.getText("UPDATE_DOWNLOAD_COMPLETE");
    EXPECT_NE(complete.find("(directorul Descarcari). \nVA RUGAM"), std::string::npos)
        << "the blank before the break";
    EXPECT_NE(en.getText("UPDATE_DOWNLOAD_COMPLETE").find("Downloads folder. \nPLEASE"), std::string::npos);
}

TEST(LanguageTest, RomanianUsesCommaBelowLettersOnly) {
    RomanianLanguageProvider ro;
    // Counts the right letters, because a table with no diacritics at all would also pass the
    // search for cedillas. Some texts are plain ASCII, so the total is compared with a floor and
    // not checked text by text.
    int commaBelow = 0;
    for (const auto& [label, text] : ro.allTexts()) {
        // U+015F/U+015E (s cedilla) and U+0163/U+0162 (t cedilla) in UTF-8.
        for (const char* cedilla : {"\xC5\x9F", "\xC5\x9E", "\xC5\xA3", "\xC5\xA2"})
            EXPECT_EQ(text.find(cedilla), std::string::npos) << label;
        // The bytes are U+0219 and U+021B, the small s and t with a comma below. Searching on from
        // at + 1 lands on the second byte of the letter, which cannot start another match.
        for (const char* comma : {"\xC8\x99", "\xC8\x9B"})
            for (auto at = text.find(comma); at != std::string::npos; at = text.find(comma, at + 1))
                ++commaBelow;
    }
    EXPECT_GT(commaBelow, 10);
}

TEST(LanguageTest, UnknownLabelWarnsAndGivesNothing) {
    kavotest::ConsoleCapture console;
    RomanianLanguageProvider ro;
    // An unknown label is no failure for the caller: it yields an empty text and exactly one
    // warning.
    EXPECT_EQ(ro.getText("NO_SUCH_LABEL"), "");
    EXPECT_EQ(console.count(engine::LogType::Warning, "Invalid language label!"), 1);
}

TEST(LanguageTest, ChoiceBeforeTheFirstTextAndNeverAfter) {
    struct Case {
        std::string explicitCode, saved, expected;
    };
    // The explicit code wins over the saved one, and Romanian is used when both are empty: "ro"
    // with a saved "en" gives "ro".
    for (const Case& c :
         {Case{"", "", "ro"}, Case{"", "en", "en"}, Case{"ro", "en", "ro"}, Case{"en", "ro", "en"}}) {
        SCOPED_TRACE(c.explicitCode + "/" + c.saved);
        // The choice is kept in static state, so each case has to start from a reset or it would
        // see the language of the case before.
        LanguageProvider::resetForTests();
        LanguageProvider::chooseLanguage(c.explicitCode, c.saved);
        EXPECT_EQ(LanguageProvider::currentLanguageCode(), c.expected);
    }
    LanguageProvider::resetForTests();
    EXPECT_EQ(LanguageProvider::currentLanguage().getText("UPDATE_QUESTION_TITLE"), "Actualizare")
        << "Romanian by default";
    // A text has been fetched by now, so the language is fixed: the new provider is refused and
    // the code stays "ro".
    EXPECT_FALSE(LanguageProvider::setCurrentLanguage(std::make_unique<EnglishLanguageProvider>()));
    EXPECT_EQ(LanguageProvider::currentLanguageCode(), "ro");
    // Leaves no chosen language behind for later tests in the same process.
    LanguageProvider::resetForTests();
}

}  // namespace
