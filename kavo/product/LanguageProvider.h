#pragma once
// The language the application's texts come from, and the two tables it can be.

#include <map>
#include <memory>
#include <string>

#include "kavo/product/ILanguageTable.h"

namespace KavoUtils::Interface {

/// A table filled on creation with its rows; shared lookup of the two languages.
class DictionaryLanguageTable : public ILanguageTable {
public:
    std::string getText(const std::string& token) override;
    /// Every label with its text (for tests and tools).
    const std::map<std::string, std::string>& allTexts() const { return texts; }

protected:
    std::map<std::string, std::string> texts;
};

class RomanianLanguageProvider : public DictionaryLanguageTable {
public:
    RomanianLanguageProvider();
};

class EnglishLanguageProvider : public DictionaryLanguageTable {
public:
    EnglishLanguageProvider();
};

struct LanguageProvider {
    /// The current table; a RomanianLanguageProvider made on first use.
    static ILanguageTable& currentLanguage();
    /// Sets the table once, before any text is fetched (a build or run that offers English).
    /// Refused (warned, false) once a text has been fetched or a table set.
    static bool setCurrentLanguage(std::unique_ptr<ILanguageTable> table);
    /// "en" when the current table is the English one, else "ro".
    static std::string currentLanguageCode();
    /// Chooses the table of this run: `explicitCode` ("ro"/"en", from the command line) when
    /// given, else `savedCode` (the saved setting), else Romanian.
    static void chooseLanguage(const std::string& explicitCode, const std::string& savedCode);
    /// Tests only: back to no table chosen.
    static void resetForTests();
};

}  // namespace KavoUtils::Interface
