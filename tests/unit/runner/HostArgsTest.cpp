/*
 * Checks how the words after a script's host command become typed arguments for a method signature
 * in JNI notation. A helper parses a one-line script into raw words, which then go to the
 * converter together with the signature. A table covers which words are accepted and the kinds
 * they give, and a second test looks at the converted values.
 */
#include <gtest/gtest.h>

#include "runner/HostArgs.h"

namespace {

std::vector<runner::HostArg> words(const std::string& line) {
    std::vector<runner::ParseError> errors;
    auto cmds = runner::parseScript("host e " + line, "t", errors);
    EXPECT_TRUE(errors.empty());
    return cmds.empty() ? std::vector<runner::HostArg>{} : cmds[0].hostArgs;
}

// kinds is compared after a successful conversion alone, so refused cases leave it empty.
struct Case {
    const char* signature;
    const char* args;
    bool ok;
    std::vector<eng::HostArg::Kind> kinds;
};

TEST(HostArgs, WordsFollowTheSignature) {
    using K = eng::HostArg::Kind;
    // A lone int array takes its words with or without brackets, or no words at all. With two
    // arrays the unbracketed "a" of "a [d]" is refused. 4294967296 is 2^32, too large for a 32-bit
    // element.
    const Case cases[] = {
        {"()V", "", true, {}},
        {"()V", "x", false, {}},
        {"(Ljava/lang/String;)V", "\"/data/promo.png\"", true, {K::String}},
        {"(Ljava/lang/String;)V", "", false, {}},
        {"(Ljava/lang/String;)V", "[a]", false, {}},
        {"(Z)V", "true", true, {K::Bool}},
        {"(Z)V", "\"true\"", false, {}},
        {"(Z)V", "1", false, {}},
        {"([I)V", "5 6", true, {K::IntArray}},
        {"([I)V", "[5 6]", true, {K::IntArray}},
        {"([I)V", "", true, {K::IntArray}},
        {"([I)V", "5 x", false, {}},
        {"([I)V", "4294967296", false, {}},
        {"([Ljava/lang/String;[Ljava/lang/String;)V", "[a b c] [d]", true, {K::StringArray, K::StringArray}},
        {"([Ljava/lang/String;[Ljava/lang/String;)V", "a [d]", false, {}},
        {"(J)V", "1", false, {}},
        {"(Ljava/lang/String", "a", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signature) + " " + c.args);
        std::vector<eng::HostArg> out;
        std::string error;
        EXPECT_EQ(runner::convertHostArgs(c.signature, words(c.args), out, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_EQ(out.size(), c.kinds.size());
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].kind, c.kinds[i]);
    }
}

TEST(HostArgs, ValuesArriveAsWritten) {
    std::vector<eng::HostArg> out;
    std::string error;
    // The first two words are the ends of the 32-bit range, and 0x7 shows that hex is read too.
    ASSERT_TRUE(runner::convertHostArgs("([I)V", words("-2147483648 2147483647 0x7"), out, error)) << error;
    EXPECT_EQ(out[0].ints, (std::vector<int>{-2147483647 - 1, 2147483647, 7}));
    ASSERT_TRUE(runner::convertHostArgs("(Ljava/lang/String;Z)V", words("\"a \\\"b\\\"\" false"), out, error))
        << error;
    EXPECT_EQ(out[0].text, "a \"b\"");
    EXPECT_FALSE(out[1].flag);
}

}  // namespace
