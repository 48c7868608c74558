/*
 * Holds the one language table of the run and answers text lookups from it. chooseLanguage should
 * run before anything reads a text, because currentLanguage fills an empty slot with Romanian and
 * setCurrentLanguage then turns down later tables.
 */
#include "kavo/product/LanguageProvider.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"

namespace KavoUtils::Interface {

namespace {
std::unique_ptr<ILanguageTable> g_current;
const engine::ProcessState::Registrar g_languageReset{"LanguageProvider", &LanguageProvider::resetForTests};
}  // namespace

std::string DictionaryLanguageTable::getText(const std::string& token) {
    auto it = texts.find(token);
    if (it == texts.end()) {
        engine::Console::warning("Invalid language label!");
        return {};
    }
    return it->second;
}

ILanguageTable& LanguageProvider::currentLanguage() {
    if (!g_current) g_current = std::make_unique<RomanianLanguageProvider>();
    return *g_current;
}

bool LanguageProvider::setCurrentLanguage(std::unique_ptr<ILanguageTable> table) {
    // The table is chosen once, before the first text: texts already shown would otherwise be
    // in the other language.
    if (g_current) {
        engine::Console::warning("LanguageProvider: the language is already in use and cannot be changed");
        return false;
    }
    if (!table) return false;
    g_current = std::move(table);
    return true;
}

std::string LanguageProvider::currentLanguageCode() {
    // The code follows from the type of the table, so a table that is not an
    // EnglishLanguageProvider counts as "ro".
    return dynamic_cast<EnglishLanguageProvider*>(&currentLanguage()) ? "en" : "ro";
}

void LanguageProvider::chooseLanguage(const std::string& explicitCode, const std::string& savedCode) {
    // The saved code counts only when the explicit one is empty: explicit "de" with saved "en"
    // gives Romanian, not English.
    const std::string code = !explicitCode.empty() ? explicitCode : savedCode;
    if (code == "en")
        setCurrentLanguage(std::make_unique<EnglishLanguageProvider>());
    else
        setCurrentLanguage(std::make_unique<RomanianLanguageProvider>());
    // Logs the table really in use, which may differ from the code asked for if setCurrentLanguage
    // refused.
    engine::Console::log("Language: " + currentLanguageCode());
}

void LanguageProvider::resetForTests() {
    g_current.reset();
}

}  // namespace KavoUtils::Interface
