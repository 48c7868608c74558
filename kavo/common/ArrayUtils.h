#pragma once
// Shuffles with a replayable order, comparisons and joins of arrays and lists.
//
// "Arrays" and "lists" are any random-access containers (std::vector, std::array); the two
// names differ only in the messages of the replay.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Random.h"

namespace KavoUtils::Common {

struct ArrayUtils {
    /// The swap targets of the most recent shuffle, one per position; none before the first.
    static std::optional<std::vector<int>>& lastOrder();

    /// Shuffles in place: position i swaps with a draw from 0 .. n-1 (itself included), for i
    /// from 0 upwards. Not uniform, but replayable on another container of the same length.
    template <class C>
    static C& randomize(C& items) {
        shuffle(items);
        return items;
    }
    template <class C>
    static C& randomizeList(C& items) {
        shuffle(items);
        return items;
    }
    /// Replays the last shuffle's swaps, so pairs at equal positions in two containers stay together.
    /// Raises std::logic_error before any shuffle, or for another length.
    template <class C>
    static C& randomizeSameOrder(C& items) {
        replay(items, "You need to use randomize first to use randomizeSameOrder!",
               "The given array needs to be same length as previously randomized array!");
        return items;
    }
    template <class C>
    static C& randomizeListSameOrder(C& items) {
        replay(items, "You need to use randomize first to use randomizeListSameOrder!",
               "The given list needs to be same length as previously randomized list!");
        return items;
    }

    /// Writes ArrayToString of the elements to the log.
    template <class C>
    static void printArray(const C& items) {
        engine::Console::log(ArrayToString(items));
    }
    template <class C>
    static void printList(const C& items) {
        engine::Console::log(ArrayToString(items));
    }

    /// Equal lengths and every element of `a1` occurs in `a2` (order and multiplicity ignored).
    template <class C1, class C2>
    static bool compareArrays(const C1& a1, const C2& a2) {
        if (std::size(a1) != std::size(a2)) return false;
        for (const auto& e : a1)
            if (std::find(std::begin(a2), std::end(a2), e) == std::end(a2)) return false;
        return true;
    }
    /// Equal lengths and element-wise equal.
    template <class C1, class C2>
    static bool compareOrderedArrays(const C1& a1, const C2& a2) {
        return std::size(a1) == std::size(a2) && std::equal(std::begin(a1), std::end(a1), std::begin(a2));
    }
    /// The elements of `a1` that occur in `a2`, in `a1`'s order, repeats kept.
    template <class C1, class C2>
    static auto getCommonElements(const C1& a1, const C2& a2) {
        std::vector<std::decay_t<decltype(*std::begin(a1))>> out;
        for (const auto& e : a1)
            if (std::find(std::begin(a2), std::end(a2), e) != std::end(a2)) out.push_back(e);
        return out;
    }
    /// The elements' text forms joined with `separator`.
    template <class C>
    static std::string ArrayToString(const C& items, const std::string& separator = ",") {
        std::ostringstream out;
        bool first = true;
        for (const auto& e : items) {
            if (!first) out << separator;
            first = false;
            if constexpr (std::is_same_v<std::decay_t<decltype(e)>, bool>)
                out << (e ? "True" : "False");
            else
                out << e;
        }
        return out.str();
    }
    /// Whether any two positions hold equal elements.
    template <class C>
    static bool hasDuplicates(const C& items) {
        const auto n = std::size(items);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (items[i] == items[j]) return true;
        return false;
    }
    /// A new array: `a1` then `a2`.
    template <class T>
    static std::vector<T> Concat(const std::vector<T>& a1, const std::vector<T>& a2) {
        std::vector<T> out(a1);
        out.insert(out.end(), a2.begin(), a2.end());
        return out;
    }

private:
    template <class C>
    static void shuffle(C& items) {
        const int n = static_cast<int>(std::size(items));
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i) {
            const int j = engine::Random::range(0, n);
            order[i] = j;
            using std::swap;
            swap(items[i], items[j]);
        }
        lastOrder() = std::move(order);
    }
    template <class C>
    static void replay(C& items, const char* noShuffle, const char* wrongLength) {
        const auto& order = lastOrder();
        if (!order) throw std::logic_error(noShuffle);
        if (order->size() != std::size(items)) throw std::logic_error(wrongLength);
        for (std::size_t i = 0; i < order->size(); ++i) {
            using std::swap;
            swap(items[i], items[static_cast<std::size_t>((*order)[i])]);
        }
    }
};

}  // namespace KavoUtils::Common
