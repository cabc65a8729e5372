/*
 * Pins the two conversions between UTF-8 and UTF-16 with one table for each direction, then a
 * round trip. Valid text must convert exactly, embedded nuls included, and malformed input comes
 * out as U+FFFD.
 */
#include "shell/host/Utf16.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

// Replacement goes byte by byte: the two bytes of a truncated sequence give two marks, the four
// past U+10FFFF give four. Text after a bad byte is kept. Some literals are split because a hex
// escape would otherwise take in a following letter such as b.
TEST(HostUtf16, Utf8ToUtf16) {
    const Utf8Case cases[] = {
        {"ascii", "/sdcard/a b.png", u"/sdcard/a b.png"},
        {"empty", "", u""},
        {"two bytes",
         "Pr\xC3\xBC"
         "fung",
         u"Pr\u00FCfung"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes become a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation byte",
         "a\x80"
         "b",
         u"a\uFFFDb"},
        {"truncated sequence", "\xE2\x82", u"\uFFFD\uFFFD"},
        {"overlong nul", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead byte",
         "\xFF"
         "x",
         u"\uFFFDx"},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

// An unpaired surrogate becomes EF BF BD, which is U+FFFD in UTF-8. A swapped pair counts as two
// unpaired ones.
TEST(HostUtf16, Utf16ToUtf8) {
    const Utf8Case cases[] = {
        {"ascii", "more.png", u"more.png"},
        {"two and three bytes", "\xC3\xBC\xE2\x82\xAC", u"\u00FC\u20AC"},
        {"surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"lone high surrogate",
         "\xEF\xBF\xBD"
         "a",
         u"\xD83D"
         u"a"},
        {"lone low surrogate at the end", "a\xEF\xBF\xBD", u"a\xDE00"},
        {"swapped pair", "\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDE00\xD83D"},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::utf16ToUtf8(c.utf16), c.utf8) << c.what;
}

TEST(HostUtf16, ValidTextRoundTrips) {
    const std::string text =
        "/sdcard/Pr\xC3\xBC"
        "fung/\xF0\x9F\x98\x80 \xE2\x82\xAC.png";
    EXPECT_EQ(shell::utf16ToUtf8(shell::utf8ToUtf16(text)), text);
}

}  // namespace
