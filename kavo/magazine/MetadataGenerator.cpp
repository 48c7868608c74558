/*
 * Works out which page of the spread the area lies on and numbers it from 1: x = 3, left page 12
 * and index 0 give 13_1.
 */
#include "kavo/magazine/MetadataGenerator.h"

#include "kavo/magazine/DrawnArea.h"

namespace KavoUtils::Interface::VirtualRevista::Areas::Metadata {

std::string VirtualBookMetadataGenerator::Generate(const DrawnArea& area, int leftPageNumber,
                                                   int indexOnPage) {
    const int page = leftPageNumber + (area.Side() == DrawAreaSide::Right ? 1 : 0);
    return std::to_string(page) + "_" + std::to_string(indexOnPage + 1);
}

}  // namespace KavoUtils::Interface::VirtualRevista::Areas::Metadata
