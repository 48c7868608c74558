/*
 * Checks how setting values are turned into text and back, including malformed and oversized
 * input, which gives 0 or false instead of an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "kavo/settings/ValueText.h"

namespace ValueText = KavoUtils::Data::ValueText;

namespace {

TEST(ValueText, ReadsTheFormsFoundInFiles) {
    // Fractions are cut off for int, so "3.9" gives 3. "99999999999" does not fit an int and gives
    // 0, yet as a float it is not zero, so it counts as true.
    const struct {
        const char* text;
        int asInt;
        float asFloat;
        bool asBool;
    } cases[] = {
        {"3", 3, 3.f, true},         {"-7", -7, -7.f, true}, {"0.5", 0, 0.5f, true},
        {"0,5", 0, 0.5f, true},      {"3.9", 3, 3.9f, true}, {" 12 ", 12, 12.f, true},
        {"true", 0, 0.f, true},      {"True", 0, 0.f, true}, {"FALSE", 0, 0.f, false},
        {"0", 0, 0.f, false},        {"", 0, 0.f, false},    {"abc", 0, 0.f, false},
        {"1e400", 0, 0.f, false},    {"nan", 0, 0.f, false}, {"99999999999", 0, 1e11f, true},
        {"1024x768", 0, 0.f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueText::toInt(c.text), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(ValueText::toFloat(c.text), c.asFloat) << c.text;
        EXPECT_EQ(ValueText::toBool(c.text), c.asBool) << c.text;
    }
}

TEST(ValueText, WritesShortFormsThatReadBackExactly) {
    EXPECT_EQ(ValueText::fromFloat(0.126f), "0.126");
    EXPECT_EQ(ValueText::fromFloat(1.f), "1");
    EXPECT_EQ(ValueText::fromFloat(0.7f), "0.7");
    EXPECT_EQ(ValueText::fromInt(-3), "-3");
    EXPECT_EQ(ValueText::fromBool(true), "true");
    // The fixed seed gives the same values in each run. They are compared exactly, since a value
    // must not drift when it is saved and loaded repeatedly.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    for (int i = 0; i < 1000; ++i) {
        const float v = unit(random);
        EXPECT_EQ(ValueText::toFloat(ValueText::fromFloat(v)), v) << ValueText::fromFloat(v);
    }
}

}  // namespace
