// The save-file reader on arbitrary stored texts: Base64, DES, the double-encryption fallback,
// the JSON object and the value conversions must answer every input with a value or an error,
// never a crash.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/Console.h"
#include "kavo/data/AbstractSaveFileIO.h"
#include "kavo/data/Crypto.h"
#include "kavo/data/SaveFile.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/settings/ValueText.h"

using namespace KavoUtils::Data;
using IO::Common::Crypto;

namespace {

const Crypto& crypto() {
    static const Crypto c = [] {
        engine::Console::setOutput(engine::ConsoleOutput::None);
        KavoUtils::Interface::ProductConfig product;
        std::string error;
        if (!product.loadFromFile(std::string(KAVO_ASSETS_DIR) + "/product/product.json", error))
            std::terminate();
        return Crypto(product.key("SAVE_FILE_KEY"));
    }();
    return c;
}

void readValues(const std::string& json) {
    for (const auto& [key, value] : SaveFile::parseContent(json)) {
        (void)ValueText::toInt(value);
        (void)ValueText::toFloat(value);
        (void)ValueText::toBool(value);
    }
    // What the reader accepted, the writer must write back.
    (void)SaveFile::contentText(SaveFile::parseContent(json));
}

template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
        // Damaged input is answered with an error; that is the expected outcome.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // As a stored (encrypted) text.
    guarded([&] { readValues(IO::Common::decodeStoredText(crypto(), input, true, "Could not parse data")); });
    // As the plain JSON inside: once and twice encrypted, as the writers store it.
    guarded([&] {
        const std::string once = crypto().Encrypt(input);
        if (IO::Common::verifySaveFileText(input) &&
            IO::Common::decodeStoredText(crypto(), once, true, "x") != input)
            std::terminate();
        readValues(IO::Common::decodeStoredText(crypto(), crypto().Encrypt(once), true, "x"));
    });
    guarded([&] { readValues(input); });
    return 0;
}
