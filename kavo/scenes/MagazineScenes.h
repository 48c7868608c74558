#pragma once
// The magazine scene "Revista": the spread viewer, its page areas, buttons and panels.

#include <string>
#include <vector>

namespace KavoUtils::Interface {

/// Registers the magazine scene.
void registerMagazineScenes();
/// The automation driver's `type TEXT` (types into the focused text field) and `expect-page N`
/// (the magazine's current page number, rounded down to even, is N).
void registerMagazineScriptCommands();

/// One spread of the demo magazine as its recipe lists it.
struct MagazineSpread {
    std::vector<int> pageNumbers;
    /// The chapter that opens on the spread's left page, or 0.
    int chapter = 0;
};
/// The spreads of "magazine/spreads.tsv"; empty (logged) when it is missing or unreadable.
std::vector<MagazineSpread> readMagazineSpreads();

}  // namespace KavoUtils::Interface
