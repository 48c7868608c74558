#pragma once
// A nesting guard for JSON read from outside: the JSON library writes and copies documents
// recursively, once per level, so a text nested a hundred thousand levels deep overflows the
// stack. Readers count the nesting first and refuse a deeper text before parsing it.

#include <string_view>

namespace engine {

/// The deepest nesting any JSON the application reads may have. Every file and reply we read
/// nests fewer than ten levels.
inline constexpr int MAX_JSON_DEPTH = 64;

/// The deepest nesting of arrays and objects in `text`, counted without parsing (brackets inside
/// strings do not count). Stops as soon as the count exceeds `stopAbove` and returns that count,
/// so a hostile text costs no more than its first `stopAbove + 1` levels to reject.
int jsonNestingDepth(std::string_view text, int stopAbove = MAX_JSON_DEPTH);

/// True when `text` nests no deeper than `maxDepth`.
inline bool jsonDepthWithin(std::string_view text, int maxDepth = MAX_JSON_DEPTH) {
    return jsonNestingDepth(text, maxDepth) <= maxDepth;
}

}  // namespace engine
