#include "engine/core/JsonDepth.h"

#include <algorithm>

namespace engine {

int jsonNestingDepth(std::string_view text, int stopAbove) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > stopAbove) return deepest;
        } else if (c == ']' || c == '}') {
            // A stray closing bracket is the parser's to reject; it must not hide later depth.
            depth = std::max(depth - 1, 0);
        }
    }
    return deepest;
}

}  // namespace engine
