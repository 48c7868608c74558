// The product file reader on arbitrary texts: a file is either refused with a message naming it,
// or read into chapters whose every action has an element number that can be read, and every
// name that becomes part of a path (folders, file names, movie targets) is a plain name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "engine/core/Console.h"
#include "kavo/product/ProductConfig.h"

using KavoUtils::Interface::ProductConfig;

namespace {
// Checked apart from the reader's own test, so that a mistake in that one shows here.
bool plainName(const std::string& name) {
    static const std::regex allowed("^[A-Za-z0-9 _.-]+$");
    return name != "." && name.find("..") == std::string::npos && std::regex_match(name, allowed);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Console::setOutput(engine::ConsoleOutput::None);
    static const std::string path = "/tmp/kavo-fuzz-product-" + std::to_string(getpid()) + ".json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ProductConfig config;
    std::string error;
    if (!config.loadFromFile(path, error)) {
        if (error.rfind("product file " + path + ": ", 0) != 0) std::abort();
        if (!config.chapters.empty()) std::abort();
        return 0;
    }
    if (config.chapterTitles.size() != config.chapters.size()) std::abort();
    for (const std::string* name :
         {&config.PRODUCT_NAME, &config.SAVEFILE_FOLDER_NAME, &config.SETTINGS_FILE_NAME})
        if (!plainName(*name)) std::abort();
    if (const auto suffix = config.GetUpdatePackageSuffix(); suffix && !plainName(*suffix)) std::abort();
    for (const auto& chapter : config.chapters)
        for (const auto& action : chapter.elements) {
            if (!action) std::abort();
            if (!action->target.empty() && !plainName(action->target)) std::abort();
            (void)action->parseName();  // never throws for a file that was accepted
        }
    return 0;
}
