/*
 * Runs lines of play script through the parser and compares the commands and errors that come out
 * with expected ones. Two tables carry the bulk: lines that must parse, each boiled down to a
 * short string by digest, and lines that must fail, matched on a fragment of the message. The
 * later tests cover what a one-line table cannot: line counting, escaping and length of messages,
 * file access, and round trips through the tokenizer, quoteWord and the selector text. Errors
 * arrive in a vector the caller passes in, so a test hands over a fresh or cleared one before it
 * counts them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "runner/Script.h"

namespace runner {
namespace {

// %g keeps six significant digits and drops trailing zeros, so 0.50 prints as 0.5 and 1000000 as
// 1e+06, the form the tables expect. Two values that differ only after the sixth digit look alike
// here.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// f must return a std::string: the separator on its left is a bare pointer, and + needs one string
// operand. An empty list gives an empty string.
template <class T, class F>
std::string join(const std::vector<T>& xs, const char* sep, F f) {
    std::string out;
    for (std::size_t i = 0; i < xs.size(); ++i) out += (i ? sep : "") + f(xs[i]);
    return out;
}

// Adds the quotes without escaping what is inside, so a quoted word a"b prints as "a"b". That is
// enough to compare with but cannot be read back; quoteWord is the function for that.
std::string tok(const Token& t) { return t.quoted ? "\"" + t.text + "\"" : t.text; }

// A compact, complete picture of a parse; integer commands show their exact values only.
std::string digest(const Command& c) {
    // Parts come in a fixed order and each appears only when it is set, so a value the parser
    // should not have filled shows up as extra text and fails the comparison. For example, "expect
    // no sound a.mp3 for 2" becomes "expect no sound w=a.mp3 for=2".
    std::string d = c.name;
    if (c.negated) d += " no";
    if (!c.what.empty()) d += " " + c.what;
    // The parser mirrors integers into nums as doubles, which are inexact above 2^53. They are
    // left out when ints is filled, so seed 18446744073709551615 is compared digit by digit.
    if (!c.nums.empty() && c.ints.empty()) d += " n=" + join(c.nums, ",", num);
    if (!c.ints.empty()) d += " i=" + join(c.ints, ",", [](std::uint64_t v) { return std::to_string(v); });
    if (!c.words.empty()) d += " w=" + join(c.words, "|", [](const std::string& w) { return w; });
    if (!c.sels.empty()) {
        d += " s=" + join(c.sels, "|", [](const Selector& s) {
                 // Indexed by the enum value, so these names must stay in the order of
                 // Selector::Kind. A kind added there needs an entry here, or the lookup reads
                 // past the end.
                 static const char* const kKind[] = {"image", "skeleton", "label"};
                 // The index is printed even when the script gave none, which makes the default of
                 // 1 visible: skeleton:plane shows as skeleton:plane#1.
                 return std::string(kKind[s.kind]) + ":" + s.value + "#" + std::to_string(s.index);
             });
    }
    if (!c.hostArgs.empty()) {
        d += " h=" + join(c.hostArgs, "|", [](const HostArg& a) {
                 // Commas separate items of one array and bars separate whole arguments, so "5 6"
                 // gives 5|6 while "[5 6]" gives [5,6].
                 if (a.array) return "[" + join(a.items, ",", tok) + "]";
                 // Keeping the quotes tells the text "true" from the bare word true, a difference
                 // that the parser must hand on.
                 return a.quoted ? "\"" + a.text + "\"" : a.text;
             });
    }
    // Being optional, within can tell "within 0" from no limit at all, and the table checks both.
    // forSeconds below has no such state: zero counts as not given.
    if (c.within) d += " within=" + num(*c.within);
    if (c.forSeconds != 0) d += " for=" + num(c.forSeconds);
    // The flag comes on top of the word, which stays in words as well. "expect setting Key absent"
    // gives w=Key|absent absent, while a quoted "absent" is an ordinary value and leaves the flag
    // off.
    if (c.absent) d += " absent";
    return d;
}

// One script line and the exact digest its single command must give.
struct Good {
    const char* line;
    const char* parse;
};

// The rows also fix the defaults and the reading of '#'. A missing duration becomes 0.5 for drag,
// drag-node, move-node and move-by. A selector ends in an index only if digits follow the last
// '#': label:#3#1 is the first node labelled #3, and in image:a.png# the '#' belongs to the name.
// A '#' opens a comment only at the start of a word, so a#b stays whole. In "expect screen within"
// the keyword stands where the name belongs and is taken as the name.
const Good kGood[] = {
    {"launch", "launch"},
    {"relaunch", "relaunch"},
    {"background", "background"},
    {"foreground", "foreground"},
    {"back", "back"},
    {"journal", "journal"},
    {"tree", "tree"},
    {"wait 1.5", "wait n=1.5"},
    {"wait 0", "wait n=0"},
    {"wait .25", "wait n=0.25"},
    {"wait 2e-1", "wait n=0.2"},
    {"frames 12", "frames i=12"},
    {"tap 512 384", "tap n=512,384"},
    {"press -10 +3.5", "press n=-10,3.5"},
    {"move 1 2", "move n=1,2"},
    {"release", "release"},
    {"release 3 4", "release n=3,4"},
    {"cancel", "cancel"},
    {"cancel 1 1", "cancel n=1,1"},
    {"drag 1 2 3 4", "drag n=1,2,3,4,0.5"},
    {"drag 1 2 3 4 2", "drag n=1,2,3,4,2"},
    {"hold 5 6 1.25", "hold n=5,6,1.25"},
    {"tap-node image:Bag.png#2", "tap-node s=image:Bag.png#2"},
    {"tap-node skeleton:plane", "tap-node s=skeleton:plane#1"},
    {"tap-node \"label:Play now\"", "tap-node s=label:Play now#1"},
    {"tap-node \"label:Play now#3\"", "tap-node s=label:Play now#3"},
    {"tap-node label:#3#1", "tap-node s=label:#3#1"},
    {"tap-node image:a#b.png", "tap-node s=image:a#b.png#1"},
    {"press-node image:a.png#", "press-node s=image:a.png##1"},
    {"drag-node image:a.png image:b.png", "drag-node n=0.5 s=image:a.png#1|image:b.png#1"},
    {"drag-node image:a.png skeleton:b#4 1", "drag-node n=1 s=image:a.png#1|skeleton:b#4"},
    {"move-node label:Go", "move-node n=0.5 s=label:Go#1"},
    {"move-node label:Go 2", "move-node n=2 s=label:Go#1"},
    {"release-node image:a.png", "release-node s=image:a.png#1"},
    {"move-by 10 -5", "move-by n=10,-5,0.5"},
    {"move-by 0 0 0", "move-by n=0,0,0"},
    {"host PauseView", "host w=PauseView"},
    {"host getMorePath \"/data/promo.png\"", "host w=getMorePath h=\"/data/promo.png\""},
    {"host isshowFullAdAtLevelScreenFromService true", "host w=isshowFullAdAtLevelScreenFromService h=true"},
    {"host FullAdClosedCallback \"true\"", "host w=FullAdClosedCallback h=\"true\""},
    {"host getMoreAppExtras 5 6", "host w=getMoreAppExtras h=5|6"},
    {"host getMoreAppExtras [5 6]", "host w=getMoreAppExtras h=[5,6]"},
    {"host getMoreAppImgPath [a \"b c\" d] []", "host w=getMoreAppImgPath h=[a,\"b c\",d]|[]"},
    {"host f [ 1 ] [x]", "host w=f h=[1]|[x]"},
    {"host f [\"#\"] [#x]", "host w=f h=[\"#\"]|[#x]"},
    {"host f \"[not array]\"", "host w=f h=\"[not array]\""},
    {"host-lacks org/x/Main.getInstance", "host-lacks w=org/x/Main|getInstance"},
    {"host-lacks a.b.c", "host-lacks w=a.b|c"},
    {"seed 18446744073709551615", "seed i=18446744073709551615"},
    {"seed 0x10", "seed i=16"},
    {"random 1 0xFFFFFFFF 4294967295 0", "random i=1,4294967295,4294967295,0"},
    {"frame-size 2048 1536", "frame-size i=2048,1536"},
    {"image /tmp/promo.png 64 32", "image i=64,32 w=/tmp/promo.png"},
    {"snapshot out.svg", "snapshot w=out.svg"},
    {"expect screen \"Pelvaro : LevelScreen\"", "expect screen w=Pelvaro : LevelScreen"},
    {"expect screen X within 3", "expect screen w=X within=3"},
    {"expect screen X within 0", "expect screen w=X within=0"},
    {"expect screen within", "expect screen w=within"},
    {"expect scene LevelScreen within 0.5", "expect scene w=LevelScreen within=0.5"},
    {"expect sound \"Other button.mp3\"", "expect sound w=Other button.mp3"},
    {"expect stopped a.mp3 within 1", "expect stopped w=a.mp3 within=1"},
    {"expect music bg.mp3", "expect music w=bg.mp3"},
    {"expect url", "expect url"},
    {"expect url within 2", "expect url within=2"},
    {"expect particles fire.plist", "expect particles w=fire.plist"},
    {"expect animation Girl_1 back_walk within 2", "expect animation w=Girl_1|back_walk within=2"},
    {"expect host org/x/Main.mainScreenTrue within 1", "expect host w=org/x/Main|mainScreenTrue within=1"},
    {"expect no sound a.mp3 for 2", "expect no sound w=a.mp3 for=2"},
    {"expect no screen X for 0.5", "expect no screen w=X for=0.5"},
    {"expect no host a/B.c for 1.5", "expect no host w=a/B|c for=1.5"},
    {"expect no url for 1", "expect no url for=1"},
    {"expect global whichLevel 3", "expect global w=whichLevel|3"},
    {"expect global name \"\"", "expect global w=name|"},
    {"expect setting Key absent", "expect setting w=Key|absent absent"},
    {"expect setting Key \"absent\"", "expect setting w=Key|absent"},
    {"expect setting \"Sound On\" 1", "expect setting w=Sound On|1"},
    {"expect node image:a.png", "expect node s=image:a.png#1"},
    {"expect node label:Go within 2", "expect node s=label:Go#1 within=2"},
    {"expect no node skeleton:x", "expect no node s=skeleton:x#1"},
    {"expect no node skeleton:x within 1", "expect no node s=skeleton:x#1 within=1"},
    {"expect volume music 0.5", "expect volume n=0.5 w=music"},
    {"expect volume effects 0", "expect volume n=0 w=effects"},
    {"tap 1 2 # press the bag", "tap n=1,2"},
    {"tap-node image:Bag.png#2 #2nd bag", "tap-node s=image:Bag.png#2"},
    {"  \twait 1\t# x", "wait n=1"},
    {"expect screen \"a \\\"b\\\" \\\\c\"", "expect screen w=a \"b\" \\c"},
    {"expect screen \"#not a comment\"", "expect screen w=#not a comment"},
    {"expect screen a#b", "expect screen w=a#b"},
    {"\"tap\" 1 \"2\"", "tap n=1,2"},
    // The sane bounds themselves still pass.
    {"wait 86400", "wait n=86400"},
    {"frames 5184000", "frames i=5184000"},
    {"expect no sound a.mp3 for 86400", "expect no sound w=a.mp3 for=86400"},
    {"tap -1000000 1e6", "tap n=-1e+06,1e+06"},
    {"frame-size 16384 16384", "frame-size i=16384,16384"},
};

TEST(ScriptParse, GoodLines) {
    for (const Good& g : kGood) {
        std::vector<ParseError> errors;
        std::vector<Command> cmds = parseScript(g.line, "t.play", errors);
        // The streamed text is evaluated only when the assertion fails, which is just when
        // errors[0] exists. Like the size check below, it has to be an ASSERT because the
        // following lines index into the vectors.
        ASSERT_TRUE(errors.empty()) << g.line << " -> " << formatError(errors[0]);
        ASSERT_EQ(cmds.size(), 1u) << g.line;
        EXPECT_EQ(digest(cmds[0]), g.parse) << g.line;
        // The source is the line as written, with leading blanks and trailing comment, as the row
        // with a tab and "# x" shows.
        EXPECT_EQ(cmds[0].source, g.line);
        EXPECT_EQ(cmds[0].line, 1);
    }
}

// One faulty line and a fragment that its error message must contain.
struct Bad {
    const char* line;
    const char* error;
};

// Several rows sit one step past a limit whose last good value is in kGood: 16385 against 16384
// pixels, 5184001 against 5184000 frames, 18446744073709551616 against the largest 64-bit seed.
// Durations take plain decimal numbers only, so hex, inf, nan and a quoted leading blank are
// refused, and "-0" fails on its sign although it equals zero. Quoting takes the keyword meaning
// away: after the name "within", a quoted "for" is just one argument too many. Event checks with
// "no" need "for S", while "expect no node" refuses it.
const Bad kBad[] = {
    {"tapp 1 2", "unknown command \"tapp\""},
    {"wait", "wait: missing S"},
    {"wait abc", "S is not a number: \"abc\""},
    {"wait -1", "S must not be negative: \"-1\""},
    {"wait -0", "must not be negative"},
    {"wait 1 2", "unexpected argument \"2\""},
    {"wait inf", "not a number"},
    {"wait nan", "not a number"},
    {"wait 0x10", "not a number"},
    {"wait 1e", "not a number"},
    {"wait .", "not a number"},
    {"wait 1e999", "not a number"},
    {"wait \" 1\"", "not a number"},
    {"frames 1.5", "N must be a whole number of 0 or more: \"1.5\""},
    {"frames -1", "whole number"},
    {"frames", "missing N"},
    {"tap 1", "tap: missing Y (usage: tap X Y)"},
    {"tap 1 2 3", "unexpected argument \"3\""},
    {"tap x 2", "X is not a number"},
    {"release 5", "missing Y (usage: release [X Y])"},
    {"cancel 1 2 3", "unexpected argument"},
    {"drag 1 2 3", "missing Y2"},
    {"drag 1 2 3 4 -1", "S must not be negative"},
    {"drag 1 2 3 4 5 6", "unexpected argument \"6\""},
    {"hold 1 2", "missing S"},
    {"tap-node", "missing SEL"},
    {"tap-node foo:bar", "bad selector \"foo:bar\""},
    {"tap-node Image:a.png", "bad selector"},
    {"tap-node image:", "names nothing"},
    {"tap-node image:#2", "names nothing"},
    {"tap-node image:a.png#0", "selector index"},
    {"tap-node image:a.png#99999999999", "selector index"},
    {"tap-node skeleton:plane.json", "without \".json\""},
    {"tap-node image:a.png image:b.png", "unexpected argument"},
    {"drag-node image:a.png", "missing SEL"},
    {"drag-node image:a.png nope", "bad selector"},
    {"move-node label:Go x", "S is not a number"},
    {"move-by 1", "missing DY"},
    {"host", "missing ENTRY"},
    {"host 1abc", "bad entry name \"1abc\""},
    {"host \"Pause View\"", "bad entry name"},
    {"host x [a b", "without closing ']'"},
    {"host x a]", "']' without '['"},
    {"host x [a [b]]", "nested brackets"},
    {"host x [a [b c]", "nested brackets"},
    {"host-lacks getInstance", "expected CLASS.METHOD, got \"getInstance\""},
    {"host-lacks .m", "expected CLASS.METHOD"},
    {"host-lacks C.", "expected CLASS.METHOD"},
    {"host-lacks", "missing CLASS.METHOD"},
    {"seed -1", "64-bit unsigned"},
    {"seed 18446744073709551616", "64-bit unsigned"},
    {"seed 0x", "64-bit unsigned"},
    {"seed 1.0", "64-bit unsigned"},
    {"random", "missing V"},
    {"random 4294967296", "32-bit unsigned"},
    {"random 0x100000000", "32-bit unsigned"},
    {"random 1 x", "32-bit unsigned value (decimal or 0x hex): \"x\""},
    {"frame-size 0 768", "W must be a positive whole number"},
    {"frame-size 1024", "missing H"},
    {"frame-size 1024 768.5", "H must be a positive whole number"},
    {"image p.png 10", "missing H"},
    {"image p.png 0 10", "positive whole number"},
    {"image \"\" 1 1", "PATH must not be empty"},
    {"snapshot", "missing FILE.svg"},
    {"launch now", "launch: unexpected argument \"now\""},
    {"expect", "expect: missing what to check"},
    {"expect no", "missing what to check"},
    {"expect foo x", "unknown check \"foo\""},
    {"expect screen", "missing NAME (usage: expect screen NAME [within S])"},
    {"expect screen X within", "'within' needs S"},
    {"expect screen X within abc", "S is not a number: \"abc\""},
    {"expect screen X within -2", "S must not be negative"},
    {"expect screen X within 1 2", "unexpected argument \"2\""},
    {"expect screen X for 2", "'for S' goes only with expect no"},
    {"expect screen X Y", "unexpected argument \"Y\""},
    {"expect screen \"within\" \"for\"", "unexpected argument \"for\""},
    {"expect no sound a.mp3", "missing 'for S' (usage: expect no sound FILE for S)"},
    {"expect no sound a.mp3 within 2", "takes 'for S', not 'within'"},
    {"expect no sound a.mp3 for", "'for' needs S"},
    {"expect no sound a.mp3 for -1", "must not be negative"},
    {"expect no url", "missing 'for S'"},
    {"expect no global x 1", "there is no \"expect no global\""},
    {"expect no scene X for 1", "there is no \"expect no scene\""},
    {"expect no volume music 1", "there is no"},
    {"expect no node label:Go for 1", "'for S' goes only with expect no and an event check"},
    {"expect volume master 1", "volume is of music or effects, not \"master\""},
    {"expect volume music loud", "V is not a number"},
    {"expect volume music", "missing V"},
    {"expect setting K", "missing VALUE"},
    {"expect global", "missing NAME"},
    {"expect host foo", "expected CLASS.METHOD"},
    {"expect node bogus", "bad selector"},
    {"expect screen \"open", "unterminated quote"},
    {"expect screen \"a\\nb\"", "bad escape \"\\n\""},
    {"tap 1 2 \"", "unterminated quote"},
    {"expect screen \"a\\", "unterminated quote"},
    // Durations, counts and sizes have an upper bound instead of hanging or overflowing.
    {"frames 18446744073709551615", "N must be at most 5184000 (a day of frames)"},
    {"frames 5184001", "at most 5184000"},
    {"wait 99999999999", "S must be at most 86400 seconds (a day): \"99999999999\""},
    {"wait 1e308", "at most 86400 seconds"},
    {"wait 86400.01", "at most 86400 seconds"},
    {"expect no sound X for 1e300", "at most 86400 seconds"},
    {"expect screen X within 1e20", "at most 86400 seconds"},
    {"hold 1 2 1e300", "at most 86400 seconds"},
    {"drag 1 2 3 4 1e10", "at most 86400 seconds"},
    {"move-node label:Go 1e9", "at most 86400 seconds"},
    {"tap 1e300 1", "X must lie within 1000000 points of the canvas"},
    {"drag 0 0 0 -1e7", "Y2 must lie within"},
    {"move-by 2e6 0", "DX must lie within"},
    {"frame-size 16385 768", "W must be at most 16384 pixels"},
    {"image p.png 1 100000", "H must be at most 16384 pixels"},
    // Words in messages are escaped.
    {"tap\x01\x7f 1 2", "unknown command \"tap\\x01\\x7f\""},
    {"expect screen \"a\\\x1b\"", "bad escape \"\\\\x1b\""},
};

// A faulty line must give no command and exactly one error, so one mistake never sets off a chain
// of follow-up messages.
TEST(ScriptParse, BadLines) {
    for (const Bad& b : kBad) {
        std::vector<ParseError> errors;
        std::vector<Command> cmds = parseScript(b.line, "t.play", errors);
        EXPECT_TRUE(cmds.empty()) << b.line;
        ASSERT_EQ(errors.size(), 1u) << b.line;
        EXPECT_EQ(errors[0].line, 1);
        // Only a fragment is compared, so the rest of a message, such as its usage hint, may be
        // reworded without touching most rows.
        EXPECT_NE(errors[0].message.find(b.error), std::string::npos)
            << b.line << "\n  got: " << errors[0].message << "\n  want: " << b.error;
    }
}

TEST(ScriptParse, CountsLinesAndCollectsEveryError) {
    const std::string text =
        "\xEF\xBB\xBF# header\n"
        "\n"
        "launch\n"
        "   \n"
        "\t# indented comment\n"
        "wait 1\r\n"
        "bogus\n"
        "wait x\n"
        "\n"
        "tap 1 2";
    std::vector<ParseError> errors;
    std::vector<Command> cmds = parseScript(text, "s.play", errors);
    // The good commands are returned even though two other lines failed. A caller that must not
    // run a faulty script therefore has to look at errors, not at whether commands came back.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].line, 6);
    // The carriage return is not part of the stored source.
    EXPECT_EQ(cmds[1].source, "wait 1");
    EXPECT_EQ(cmds[2].line, 10);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(formatError(errors[0]), "s.play:7: unknown command \"bogus\"");
    EXPECT_EQ(errors[1].file, "s.play");
    EXPECT_EQ(errors[1].line, 8);

    // Emptied first so that the check below speaks of this parse alone. Trailing blank lines must
    // add neither a command nor an error.
    errors.clear();
    EXPECT_TRUE(parseScript("launch\n\n", "t", errors).size() == 1 && errors.empty());
}

// An empty result without an error would let a script that does nothing pass as a success.
TEST(ScriptParse, AScriptWithoutACommandIsAnError) {
    // The last text is a lone byte order mark, which must count as nothing and not as an unknown
    // command.
    for (const char* text : {"", "\n\n", "# only a comment\n   \t\n# another\n", "\xEF\xBB\xBF"}) {
        std::vector<ParseError> errors;
        EXPECT_TRUE(parseScript(text, "t.play", errors).empty());
        ASSERT_EQ(errors.size(), 1u) << text;
        // The error belongs to the script as a whole, so the formatted text goes from the name
        // straight to the message, with no line number between them.
        EXPECT_EQ(formatError(errors[0]),
                  "t.play: the script has no command (only blank lines and comments)");
    }
}

TEST(ScriptParse, MessagesQuoteAShortEscapedExcerpt) {
    // Ten MiB is 10485760 bytes, the count the messages must name. It is also well above
    // kMaxScriptBytes: that limit holds for files, not for text handed to parseScript directly.
    const std::string huge(std::size_t{10} * 1024 * 1024, 'x');
    std::vector<ParseError> errors;
    // The long word stands in three places that messages quote back: as a command name, as a
    // duration, and as a quoted duration after within.
    parseScript(huge + "\nwait " + huge + "\nexpect screen X within \"" + huge + "\"\n", "t.play", errors);
    ASSERT_EQ(errors.size(), 3u);
    for (const ParseError& e : errors) {
        // The bound covers the whole message, so the excerpt has to be cut short however long the
        // word is.
        EXPECT_LT(e.message.size(), 200u) << e.line;
        EXPECT_NE(e.message.find("... (10485760 bytes)"), std::string::npos) << e.message;
    }
    errors.clear();
    // The text holds a zero byte, so the length is taken from the array, less its terminator.
    // Building the string from the bare pointer would stop after "lab".
    const char raw[] = "tap-node \"lab\0el:\x1b[2J\x9b\"\n";
    parseScript(std::string(raw, sizeof raw - 1), "t.play", errors);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the
    // explanation after the bracket is left open.
    EXPECT_EQ(errors[0].message.rfind("tap-node: bad selector \"lab\\x00el:\\x1b[2J\\x9b\" (", 0), 0u);
    // Bytes from 0x80 up fail either way: they are negative where char is signed and too large
    // where it is not.
    for (char c : errors[0].message) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << static_cast<int>(c);

    EXPECT_EQ(quotedExcerpt("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // The length is passed because the string starts with a zero byte and would otherwise be
    // empty.
    EXPECT_EQ(quotedExcerpt(std::string("\0\n\xff", 3)), "\"\\x00\\x0a\\xff\"");
    // The limit counts bytes of the word itself. The closing quote comes before the dots, and the
    // size in brackets is that of the full word.
    EXPECT_EQ(quotedExcerpt("abcdef", 3), "\"abc\"... (6 bytes)");
    // excerpt leaves a plain word bare and adds quotes once it holds a blank or a control
    // character.
    EXPECT_EQ(excerpt("Tap.mp3"), "Tap.mp3");
    EXPECT_EQ(excerpt("Other button.mp3"), "\"Other button.mp3\"");
    EXPECT_EQ(excerpt("a\tb"), "\"a\\x09b\"");
    // printable is for finished messages: it escapes control bytes but leaves the quotes already
    // in the text alone.
    EXPECT_EQ(printable("cannot read \"/a\x1b[2J\""), "cannot read \"/a\\x1b[2J\"");
    EXPECT_EQ(printable(std::string(400, 'y')), std::string(300, 'y') + "... (400 bytes)");
}

// Guards the two views of an integer: ints with the exact value and nums with the same value as a
// double.
TEST(ScriptParse, IntegersAreExactAndMirroredInNums) {
    std::vector<ParseError> errors;
    std::vector<Command> cmds = parseScript("seed 0xFFFFFFFFFFFFFFFF\nframes 7\n", "t", errors);
    ASSERT_EQ(cmds.size(), 2u);
    // The largest 64-bit value has no exact double; a parser that went through one would round it
    // up to 2^64.
    EXPECT_EQ(cmds[0].ints, std::vector<std::uint64_t>{std::numeric_limits<std::uint64_t>::max()});
    // Braces make this a list with the one element 7, where parentheses would make seven zeros.
    EXPECT_EQ(cmds[1].nums, std::vector<double>{7});
}

TEST(ScriptParse, UnreadableFileIsAnError) {
    std::vector<ParseError> errors;
    EXPECT_TRUE(parseScriptFile("/nonexistent/dir/x.play", errors).empty());
    ASSERT_EQ(errors.size(), 1u);
    // The end of the message is the system's own text for a missing file.
    EXPECT_EQ(formatError(errors[0]),
              "/nonexistent/dir/x.play: cannot read the script: No such file or directory");
}

// Only a regular file of sane size is a script; nothing blocks and nothing passes unread.
TEST(ScriptParse, OnlyARegularFileOfSaneSizeIsRead) {
    // mkdtemp writes the final name over the X's, so it needs a writable array and not a pointer
    // to a literal.
    char templ[] = "/tmp/pelvaro-script-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string dir = templ;
    const std::string fifo = dir + "/fifo.play", big = dir + "/big.play", empty = dir + "/empty.play";
    // Nothing ever writes to this pipe. A plain blocking open for reading would wait for a writer,
    // so a reader that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    { std::ofstream(empty.c_str()); }
    {
        // The inner scope closes the stream, so its text is on disk before the file is resized.
        std::ofstream out(big.c_str());
        out << "wait 1\n";
    }
    // Growing the file to one byte over the limit needs no writing; the added part reads as zero
    // bytes.
    ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(kMaxScriptBytes) + 1), 0);
    // /dev/zero never ends and /dev/null is empty at once, yet both must be refused for what they
    // are, before their content matters. The empty regular file does get read and fails later, for
    // having no command.
    const std::pair<std::string, const char*> cases[] = {
        {dir, "cannot read the script: it is a directory"},
        {fifo, "cannot read the script: it is not a regular file"},
        {"/dev/null", "cannot read the script: it is not a regular file"},
        {"/dev/zero", "cannot read the script: it is not a regular file"},
        {big, "cannot read the script: it is larger than 1048576 bytes"},
        {empty, "the script has no command"},
    };
    for (const auto& [path, message] : cases) {
        std::vector<ParseError> errors;
        EXPECT_TRUE(parseScriptFile(path, errors).empty()) << path;
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_EQ(errors[0].line, 0);
        EXPECT_NE(formatError(errors[0]).find(path + ": " + message), std::string::npos)
            << formatError(errors[0]);
    }
    // A script of just the limit is read.
    {
        std::ofstream out(big.c_str(), std::ios::trunc);
        // "wait 1" and its newline take 7 bytes, so the padding brings the file to exactly
        // kMaxScriptBytes. The limit itself is allowed, and the blank lines add no commands.
        out << "wait 1\n" << std::string(kMaxScriptBytes - 7, '\n');
    }
    std::vector<ParseError> errors;
    EXPECT_EQ(parseScriptFile(big, errors).size(), 1u);
    EXPECT_TRUE(errors.empty());
    std::filesystem::remove_all(dir);
}

// A line with the words it splits into, spelled the way tok prints them, or the error it must
// give. An empty error means the line is good.
struct Tokens {
    const char* line;
    std::vector<std::string> words;  // quoted words written in double quotes
    const char* error;
};

TEST(ScriptTokenize, Table) {
    // Quotes may open in the middle of a word and mark all of it as quoted: x"y z"w is the one
    // word xy zw. A backslash escapes only inside quotes, so in a\b it is plain text, and in the
    // row with \" outside quotes the quote opens a part that never closes. In "a"#b the '#' is not
    // at the start of a word and stays in it.
    const Tokens kCases[] = {
        {"", {}, ""},
        {"   \t ", {}, ""},
        {"# all comment", {}, ""},
        {"#a b", {}, ""},
        {"a b\tc", {"a", "b", "c"}, ""},
        {"a#b #c", {"a#b"}, ""},
        {"a # b", {"a"}, ""},
        {"a\t#b", {"a"}, ""},
        {"\"a b\" c", {"\"a b\"", "c"}, ""},
        {"\"\"", {"\"\""}, ""},
        {"x\"y z\"w", {"\"xy zw\""}, ""},
        {"\"a\\\"b\\\\c\"", {"\"a\"b\\c\""}, ""},
        {"\"# in\" x", {"\"# in\"", "x"}, ""},
        {"\"a\"#b", {"\"a#b\""}, ""},
        {"a\\b \\\"", {}, "unterminated quote"},
        {"a\\b", {"a\\b"}, ""},
        {"\"abc", {}, "unterminated quote"},
        {"a \"b\\qc\"", {"a"}, "bad escape"},
    };
    for (const Tokens& c : kCases) {
        std::string err;
        std::vector<Token> toks = tokenizeLine(c.line, err);
        // For rows with an error only the message is checked, and the words column is not
        // compared.
        if (*c.error) {
            EXPECT_NE(err.find(c.error), std::string::npos) << c.line << ": " << err;
            continue;
        }
        EXPECT_EQ(err, "") << c.line;
        std::vector<std::string> got;
        for (const Token& t : toks) {
            got.push_back(tok(t));
            // The raw extent reads back as the same word.
            std::string e2;
            // begin and end are byte offsets into the line, with end just past the word and any
            // quotes included. Cut out and split again, the piece must give one word with the same
            // text.
            std::vector<Token> again = tokenizeLine(std::string(c.line).substr(t.begin, t.end - t.begin), e2);
            ASSERT_EQ(again.size(), 1u) << c.line;
            EXPECT_EQ(again[0].text, t.text);
        }
        EXPECT_EQ(got, c.words) << c.line;
    }
}

TEST(ScriptTokenize, QuoteWordIsTheInverse) {
    // Quotes are added for an empty word, blanks, a leading '#', a quote character, and brackets,
    // since bare brackets delimit host arrays. A backslash alone needs none, so a\b stays as it
    // is, but once a blank forces quotes it has to be doubled.
    const std::pair<const char*, const char*> kCases[] = {
        {"abc", "abc"},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"#x", "\"#x\""},
        {"a#x", "a#x"},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "a\\b"},
        {"a\\ b", "\"a\\\\ b\""},
        {"[a", "\"[a\""},
        {"a]", "\"a]\""},
        {"tab\there", "\"tab\there\""},
        {"image:Bag.png#2", "image:Bag.png#2"},
    };
    for (const auto& [word, quoted] : kCases) {
        EXPECT_EQ(quoteWord(word), quoted);
        std::string err;
        // The word is placed between another word and a comment. Exactly two tokens show that it
        // neither merges with its neighbour nor swallows or becomes the comment.
        std::vector<Token> toks = tokenizeLine("x " + quoteWord(word) + " # c", err);
        EXPECT_EQ(err, "");
        ASSERT_EQ(toks.size(), 2u) << word;
        EXPECT_EQ(toks[1].text, word);
    }
}

TEST(ScriptSelector, TextReadsBackAsTheSameSelector) {
    // The values with '#' are the hard ones. Written without an index, the first "Item #2" would
    // read back as the second "Item ", so the text has to spell out #1 there.
    const char* const kValues[] = {"Bag.png", "Play now", "Item #2", "#3", "a#"};
    for (Selector::Kind kind : {Selector::Image, Selector::Label}) {
        for (const char* value : kValues) {
            for (int index : {1, 2, 12}) {
                Selector s{kind, value, index};
                std::string err;
                std::optional<Selector> back = parseSelector(s.text(), err);
                ASSERT_TRUE(back) << s.text() << ": " << err;
                EXPECT_EQ(back->kind, kind);
                EXPECT_EQ(back->value, value);
                EXPECT_EQ(back->index, index);
            }
        }
    }
    // Index 1 is the default and is left out when the name cannot be mistaken for one with an
    // index. The extra parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Selector{Selector::Image, "Bag.png", 1}).text(), "image:Bag.png");
    EXPECT_EQ((Selector{Selector::Skeleton, "plane", 3}).text(), "skeleton:plane#3");
}

}  // namespace
}  // namespace runner
