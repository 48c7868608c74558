#pragma once
// The picture library: one drawing for each thing a child can name ("pictures/<name>", listed
// with its Romanian and English word in assets/pictures/pictures.tsv), shared by every game that
// shows pictures (lotto cards, albums, tiles).

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace KavoUtils::GameUtil {

class PictureLibrary {
public:
    /// The art path of a picture of the library: "pictures/<picture>".
    static std::string art(const std::string& picture);
    /// A sprite of library picture `picture`, named `name`: a root object at `at`, or a child of
    /// `parent`; `size` in units ((0, 0) keeps the drawing's 2 x 2).
    static engine::Object* addPicture(engine::Object* parent, const std::string& name,
                                      const std::string& picture, engine::Vec2 at, int order,
                                      engine::Vec2 size = {0, 0});
};

}  // namespace KavoUtils::GameUtil
