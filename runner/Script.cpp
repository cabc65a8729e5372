/*
 * Turns the text of a runner script into a list of Command values and gathers the problems by
 * line, so that one bad line does not hide the next. parseScriptFile reads the bytes and hands
 * them to parseScript, which splits each line into tokens, finds the row of kCommands named by the
 * first word and lets its parse function pull the arguments through an Args object. Args writes
 * into the Command and keeps the first failure; next() then yields nothing, so the table functions
 * can chain calls without testing each one. The "expect" command goes through a second table,
 * kChecks.
 */
#include "runner/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace runner {
namespace {

// A stray carriage return parts words like a space. A newline is not blank here, since parseScript
// has already cut the text at newlines.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a word shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Where a trailing "#<digits>" starts, or npos.
std::size_t indexSuffix(const std::string& s) {
    // Only the last '#' counts: "a#2#3" gives 3, the offset of "#3", while "a#" and "a#2b" give
    // npos.
    std::size_t hash = s.rfind('#');
    if (hash == std::string::npos || hash + 1 == s.size()) return std::string::npos;
    for (std::size_t i = hash + 1; i < s.size(); ++i) {
        if (!isDigit(s[i])) return std::string::npos;
    }
    return hash;
}

std::string quoted(const std::string& s) { return quotedExcerpt(s); }

// Quotes may open and close inside a word, so a"b c"d is one token with the text "ab cd". On an
// error the tokens found so far are still returned, so a caller has to test `error` before using
// them.
std::vector<Token> tokenize(const std::string& line, bool comments, std::string& error) {
    std::vector<Token> out;
    error.clear();
    const std::size_t n = line.size();
    std::size_t i = 0;
    for (;;) {
        while (i < n && isBlank(line[i])) ++i;
        // A '#' starts a comment only where a word would start; in image:a.png#2 it stays part of
        // the word.
        if (i >= n || (comments && line[i] == '#')) break;
        Token t;
        t.begin = i;
        bool inQuote = false;
        while (i < n && (inQuote || !isBlank(line[i]))) {
            char c = line[i];
            if (c == '"') {
                inQuote = !inQuote;
                t.quoted = true;
                ++i;
            } else if (inQuote && c == '\\') {
                // A backslash as the last character leaves inQuote set, so the line is reported
                // below as an unterminated quote.
                if (i + 1 >= n) break;
                char e = line[i + 1];
                if (e != '"' && e != '\\') {
                    // The escaped character as quotedExcerpt shows it, after its backslash.
                    const std::string shown = quotedExcerpt(std::string(1, e));
                    // For the character n, `shown` is "n" with its quotes, three characters long;
                    // substr(1, 1) leaves the bare n.
                    error = "bad escape \"\\" + shown.substr(1, shown.size() - 2) +
                            "\" in quotes (only \\\" and \\\\)";
                    return out;
                }
                t.text += e;
                i += 2;
            } else {
                t.text += c;
                ++i;
            }
        }
        if (inQuote) {
            error = "unterminated quote";
            return out;
        }
        // Offsets cover the raw word with its quotes, so "" has empty text but spans two
        // characters. A token therefore spans at least one character, which lets hostArgs look at
        // end - 1.
        t.end = i;
        out.push_back(std::move(t));
    }
    return out;
}

// Consumes the argument words of one command, recording the first problem only.
class Args {
public:
    // Holds references, so all three must outlive it. parseScript passes cmd.args as `toks`, so a
    // parse function must not change cmd.args while reading.
    Args(const std::string& line, const std::vector<Token>& toks, Command& cmd)
        : line_(line), toks_(toks), cmd_(cmd), usage_(cmd.name) {}

    void setUsage(std::string usage) { usage_ = std::move(usage); }
    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }
    // False after a failure even with words left, which is what ends the loops in hostArgs and
    // "random".
    bool has() const { return ok() && pos_ < toks_.size(); }
    // Has no bounds check: call it only after has() was true.
    const Token& peek() const { return toks_[pos_]; }
    // A quoted word is never a keyword, so "no" or "within" in quotes is read as plain data.
    bool peekKeyword(const char* kw) const { return has() && !peek().quoted && peek().text == kw; }
    void skip() { ++pos_; }
    Command& cmd() { return cmd_; }

    void fail(const std::string& message) {
        // Later messages are dropped, since they would mostly follow from the first.
        if (ok()) error_ = cmd_.name + ": " + message;
    }

    // Returns the next word and steps past it, or null once anything has failed. The pointer goes
    // into the token vector and stays good while that is unchanged.
    const Token* next(const char* placeholder) {
        if (!ok()) return nullptr;
        if (pos_ >= toks_.size()) {
            fail("missing " + std::string(placeholder) + " (usage: " + usage_ + ")");
            return nullptr;
        }
        return &toks_[pos_++];
    }

    void end() {
        // Says nothing after an earlier failure, as has() is false then.
        if (has()) fail("unexpected argument " + quoted(peek().text) + " (usage: " + usage_ + ")");
    }

    enum class Real { Any, Coordinate, Seconds };

    // Writes `out` only on success. A number that parses can still fail the limit of its kind; Any
    // has no limit beyond being finite.
    bool readReal(const char* ph, Real kind, double& out) {
        const Token* t = next(ph);
        if (!t) return false;
        std::optional<double> v = parseReal(t->text);
        if (!v) {
            fail(std::string(ph) + " is not a number: " + quoted(t->text));
            return false;
        }
        // signbit rather than a comparison with zero, so "-0" is refused too.
        if (kind == Real::Seconds && std::signbit(*v)) {
            fail(std::string(ph) + " must not be negative: " + quoted(t->text));
            return false;
        }
        if (kind == Real::Seconds && *v > kMaxSeconds) {
            fail(std::string(ph) + " must be at most " + std::to_string(static_cast<long>(kMaxSeconds)) +
                 " seconds (a day): " + quoted(t->text));
            return false;
        }
        if (kind == Real::Coordinate && std::fabs(*v) > kMaxCoordinate) {
            // The bound is typed out in the message, so it has to change together with
            // kMaxCoordinate.
            fail(std::string(ph) + " must lie within 1000000 points of the canvas: " + quoted(t->text));
            return false;
        }
        out = *v;
        return true;
    }

    void real(const char* ph) {
        double v = 0;
        if (readReal(ph, Real::Any, v)) cmd_.nums.push_back(v);
    }
    void coordinate(const char* ph) {
        double v = 0;
        if (readReal(ph, Real::Coordinate, v)) cmd_.nums.push_back(v);
    }
    void seconds(const char* ph) {
        double v = 0;
        if (readReal(ph, Real::Seconds, v)) cmd_.nums.push_back(v);
    }
    // Pushes a value either way, so nums keeps its length: a drag has five numbers with or without
    // S. After a failure it pushes the default too, which does no harm because parseScript drops
    // that command.
    void optionalSeconds() {
        if (has()) {
            seconds("S");
        } else {
            cmd_.nums.push_back(kDefaultMoveSeconds);
        }
    }

    // `bound` says the upper limit where it is a sanity bound rather than the value's type.
    void integer(const char* ph, std::uint64_t min, std::uint64_t max, const char* what,
                 const char* bound = nullptr) {
        const Token* t = next(ph);
        if (!t) return;
        std::optional<std::uint64_t> v = parseUnsigned(t->text);
        // Only a number that parsed can be called too large here. One that overflows 64 bits
        // leaves `v` empty and gets the `what` message below.
        if (v && *v > max && bound) {
            fail(std::string(ph) + " must be at most " + bound + ": " + quoted(t->text));
            return;
        }
        if (!v || *v < min || *v > max) {
            fail(std::string(ph) + " must be " + what + ": " + quoted(t->text));
            return;
        }
        // Stored twice: ints holds the exact value, while the double in nums rounds some values
        // above 2^53, which matters for a 64-bit seed.
        cmd_.ints.push_back(*v);
        cmd_.nums.push_back(static_cast<double>(*v));
    }

    void word(const char* ph) {
        const Token* t = next(ph);
        if (!t) return;
        // The token "" exists but has no text, so next() alone would let it through.
        if (t->text.empty()) {
            fail(std::string(ph) + " must not be empty");
            return;
        }
        cmd_.words.push_back(t->text);
    }

    void selector(const char* ph) {
        const Token* t = next(ph);
        if (!t) return;
        std::string err;
        std::optional<Selector> s = parseSelector(t->text, err);
        if (s) {
            cmd_.sels.push_back(*s);
        } else {
            // parseSelector words the problem; fail() puts the command name before it.
            fail(err);
        }
    }

    void classMethod() {
        const Token* t = next("CLASS.METHOD");
        if (!t) return;
        // Splits at the last dot, so "a.b.C.run" gives class "a.b.C" and method "run". ".run" and
        // "C." are refused because one half would be empty.
        std::size_t dot = t->text.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == t->text.size()) {
            fail("expected CLASS.METHOD, got " + quoted(t->text));
            return;
        }
        cmd_.words.push_back(t->text.substr(0, dot));
        cmd_.words.push_back(t->text.substr(dot + 1));
    }

    void entryName() {
        const Token* t = next("ENTRY");
        if (!t) return;
        // The first character may not be a digit: "_go2" passes, "2go" and an empty word do not.
        bool good = !t->text.empty() && isIdentStart(t->text[0]);
        for (char c : t->text) good = good && (isIdentStart(c) || isDigit(c));
        if (!good) {
            fail("bad entry name " + quoted(t->text));
            return;
        }
        cmd_.words.push_back(t->text);
    }

    // Host arguments stay raw words; an unquoted '[' opening a word and an unquoted ']' closing
    // a later one delimit an array, whose inside is split again into its elements.
    void hostArgs() {
        while (has()) {
            const Token& first = peek();
            // Looks at the raw line, not at the token text, so a word written "[a]" in quotes
            // begins with a quote mark and stays a plain argument.
            if (line_[first.begin] != '[') {
                if (line_[first.end - 1] == ']') {
                    fail("']' without '[' in " + quoted(first.text));
                    return;
                }
                cmd_.hostArgs.push_back(HostArg{first.text, first.quoted, false, {}});
                skip();
                continue;
            }
            // The search starts at the opening word itself, since "[1]" opens and closes in a
            // single token.
            std::size_t last = pos_;
            while (last < toks_.size() &&
                   !(line_[toks_[last].end - 1] == ']' && toks_[last].end - 1 > first.begin)) {
                ++last;
            }
            if (last == toks_.size()) {
                fail("array without closing ']'");
                return;
            }
            // In the line host go [1 2] the '[' is at 8 and the ']' at 12, so the inside runs from
            // 9 up to 12 and is "1 2".
            const std::size_t innerBegin = first.begin + 1;
            const std::size_t innerEnd = toks_[last].end - 1;
            const std::string inner = line_.substr(innerBegin, innerEnd - innerBegin);
            std::string err;
            // Comments are off, so that in [#2] the element "#2", which now starts a word, is not
            // taken for a comment.
            std::vector<Token> items = tokenize(inner, false, err);
            if (!err.empty()) {
                fail(err);
                return;
            }
            for (Token& item : items) {
                // Tests raw characters again: [[1]] is refused, but a bracket inside a quoted
                // element is allowed.
                if (inner[item.begin] == '[' || inner[item.end - 1] == ']') {
                    fail("nested brackets in array " + quoted(item.text));
                    return;
                }
                // Moves the offsets from the inside back to the whole line: the 2 of host go [1 2]
                // goes from 2..3 to 11..12, so items index the same string as the other tokens.
                item.begin += innerBegin;
                item.end += innerBegin;
            }
            HostArg arg;
            // Keeps the array as written, brackets and quotes included. For [] the items stay
            // empty and `array` is what tells it from a plain word.
            arg.text = line_.substr(first.begin, toks_[last].end - first.begin);
            arg.array = true;
            arg.items = std::move(items);
            cmd_.hostArgs.push_back(std::move(arg));
            // Jumps past every token the array covered; skip() would leave its later words to be
            // read again.
            pos_ = last + 1;
        }
    }

private:
    const std::string& line_;
    const std::vector<Token>& toks_;
    Command& cmd_;
    std::string usage_;
    std::string error_;
    // Index of the next unread word. It may equal the size of the token list, which means that
    // nothing is left.
    std::size_t pos_ = 0;
};

constexpr std::uint64_t kU32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

void noArgs(Args& a) { a.end(); }
// Does not call end(), so a command such as hold can read more words after the point.
void point(Args& a) {
    a.coordinate("X");
    a.coordinate("Y");
}
void optionalPoint(Args& a) {
    // One word is enough to ask for a whole point, so "release 5" fails for its missing Y.
    if (a.has()) point(a);
    a.end();
}
void positiveSize(Args& a) {
    // The limit stands in the message as text and has to change with kMaxPixels.
    a.integer("W", 1, kMaxPixels, "a positive whole number", "16384 pixels");
    a.integer("H", 1, kMaxPixels, "a positive whole number", "16384 pixels");
}

// One thing "expect" can check. `args` begins with a space because it is joined straight to the
// name in the usage line, and `parse` reads only the check's own arguments, leaving "within" and
// "for" to expect().
struct CheckForm {
    const char* what;
    const char* args;  // placeholders for the usage line
    bool event;        // looks at the journal after the cursor
    void (*parse)(Args&);
};

// The names are also listed in the "unknown check" message of expect(), so a new row needs adding
// there. The parse lambdas must not capture, as they are stored as plain function pointers.
const CheckForm kChecks[] = {
    {"screen", " NAME", true, [](Args& a) { a.word("NAME"); }},
    {"scene", " CLASS", false, [](Args& a) { a.word("CLASS"); }},
    {"sound", " FILE", true, [](Args& a) { a.word("FILE"); }},
    {"stopped", " FILE", true, [](Args& a) { a.word("FILE"); }},
    {"music", " FILE", true, [](Args& a) { a.word("FILE"); }},
    {"url", "", true, [](Args&) {}},
    {"particles", " FILE", true, [](Args& a) { a.word("FILE"); }},
    {"host", " CLASS.METHOD", true, [](Args& a) { a.classMethod(); }},
    // An animation set on, or come up on, a track of a skeleton of that file.
    {"animation", " SKELETON NAME", true,
     [](Args& a) {
         a.word("SKELETON");
         a.word("NAME");
     }},
    {"global", " NAME VALUE", false,
     [](Args& a) {
         a.word("NAME");
         // Taken through next() rather than word(), so that an empty VALUE, written "", is
         // accepted.
         if (const Token* v = a.next("VALUE")) a.cmd().words.push_back(v->text);
     }},
    {"setting", " KEY VALUE", false,
     [](Args& a) {
         a.word("KEY");
         if (const Token* v = a.next("VALUE")) {
             a.cmd().words.push_back(v->text);
             // Only the bare word means that the key is absent; "absent" in quotes is the literal
             // value. The word is stored in both cases.
             a.cmd().absent = !v->quoted && v->text == "absent";
         }
     }},
    {"node", " SEL", false, [](Args& a) { a.selector("SEL"); }},
    {"volume", " music|effects V", false,
     [](Args& a) {
         const Token* ch = a.next("music|effects");
         if (!ch) return;
         if (ch->text != "music" && ch->text != "effects") {
             a.fail("volume is of music or effects, not " + quoted(ch->text));
             return;
         }
         a.cmd().words.push_back(ch->text);
         a.real("V");
     }},
};

// Reads the optional "no", the check with its own arguments, then the time clause. "expect no
// sound a.wav for 2" sets negated, what to "sound", words to a.wav and forSeconds to 2.
void expect(Args& a) {
    Command& cmd = a.cmd();
    a.setUsage("expect [no] WHAT ...");
    if (a.peekKeyword("no")) {
        cmd.negated = true;
        a.skip();
    }
    const Token* what = a.next("what to check");
    if (!what) return;
    const CheckForm* form = nullptr;
    for (const CheckForm& c : kChecks) {
        if (what->text == c.what) form = &c;
    }
    if (!form) {
        a.fail(
            "unknown check " + quoted(what->text) +
            " (screen, scene, sound, stopped, music, url, particles, host, animation, global, setting, node, "
            "volume)");
        return;
    }
    cmd.what = form->what;
    // That an event did not happen can only be said of a span of time, so this form requires "for
    // S". "expect no node" looks at state and takes "within" like the positive checks.
    const bool forForm = cmd.negated && form->event;
    if (cmd.negated && !form->event && cmd.what != "node") {
        a.fail("there is no \"expect no " + cmd.what + "\"; 'no' goes with event checks and node");
        return;
    }
    // Kept without its time clause, because the messages below add the one that fits.
    std::string usage = std::string("expect ") + (cmd.negated ? "no " : "") + cmd.what + form->args;
    a.setUsage(usage + (forForm ? " for S" : " [within S]"));
    form->parse(a);
    if (!a.ok()) return;

    double s = 0;
    // Looked at only after the check has read its arguments, so in "expect scene within" the last
    // word is the class.
    if (a.peekKeyword("within")) {
        a.skip();
        if (forForm) {
            a.fail("takes 'for S', not 'within' (usage: " + usage + " for S)");
            return;
        }
        // Tested before readReal so that the message explains the clause instead of only naming a
        // missing S.
        if (!a.has()) {
            a.fail("'within' needs S, the seconds to wait (usage: " + usage + " [within S])");
            return;
        }
        if (!a.readReal("S", Args::Real::Seconds, s)) return;
        cmd.within = s;
    } else if (a.peekKeyword("for")) {
        a.skip();
        if (!forForm) {
            a.fail("'for S' goes only with expect no and an event check (usage: " + usage + " [within S])");
            return;
        }
        if (!a.has()) {
            a.fail("'for' needs S, the seconds to watch (usage: " + usage + " for S)");
            return;
        }
        if (!a.readReal("S", Args::Real::Seconds, s)) return;
        cmd.forSeconds = s;
    } else if (forForm && !a.has()) {
        // Only for a line that ends here. In "expect no sound a.wav 2" a word is left, and end()
        // reports it as unexpected.
        a.fail("missing 'for S' (usage: " + usage + " for S)");
        return;
    }
    a.end();
}

// One script command: the word that selects it, the usage shown in its errors, and the function
// that reads its arguments.
struct CommandForm {
    const char* name;
    const char* usage;
    void (*parse)(Args&);
};

// A parse function must use up every word or finish with end(), or extra words would pass
// unnoticed. host and random need no end() because their loops run until has() is false.
const CommandForm kCommands[] = {
    {"launch", "launch", noArgs},
    {"relaunch", "relaunch", noArgs},
    {"wait", "wait S",
     [](Args& a) {
         a.seconds("S");
         a.end();
     }},
    {"frames", "frames N",
     [](Args& a) {
         a.integer("N", 0, kMaxFrames, "a whole number of 0 or more", "5184000 (a day of frames)");
         a.end();
     }},
    {"background", "background", noArgs},
    {"foreground", "foreground", noArgs},
    {"tap", "tap X Y",
     [](Args& a) {
         point(a);
         a.end();
     }},
    {"press", "press X Y",
     [](Args& a) {
         point(a);
         a.end();
     }},
    {"move", "move X Y",
     [](Args& a) {
         point(a);
         a.end();
     }},
    {"release", "release [X Y]", optionalPoint},
    {"cancel", "cancel [X Y]", optionalPoint},
    {"drag", "drag X1 Y1 X2 Y2 [S]",
     [](Args& a) {
         a.coordinate("X1");
         a.coordinate("Y1");
         a.coordinate("X2");
         a.coordinate("Y2");
         a.optionalSeconds();
         a.end();
     }},
    {"hold", "hold X Y S",
     [](Args& a) {
         point(a);
         a.seconds("S");
         a.end();
     }},
    {"capture", "capture NAME SEL",
     [](Args& a) {
         a.word("NAME");
         a.selector("SEL");
         a.end();
     }},
    {"tap-node", "tap-node SEL",
     [](Args& a) {
         a.selector("SEL");
         a.end();
     }},
    {"drag-node", "drag-node SEL SEL [S]",
     [](Args& a) {
         // Both go into sels in the order written, the first SEL at index 0.
         a.selector("SEL");
         a.selector("SEL");
         a.optionalSeconds();
         a.end();
     }},
    {"press-node", "press-node SEL",
     [](Args& a) {
         a.selector("SEL");
         a.end();
     }},
    {"move-node", "move-node SEL [S]",
     [](Args& a) {
         a.selector("SEL");
         a.optionalSeconds();
         a.end();
     }},
    {"release-node", "release-node SEL",
     [](Args& a) {
         a.selector("SEL");
         a.end();
     }},
    {"move-by", "move-by DX DY [S]",
     [](Args& a) {
         // Offsets, not positions, but held to the same limit in either direction.
         a.coordinate("DX");
         a.coordinate("DY");
         a.optionalSeconds();
         a.end();
     }},
    {"back", "back", noArgs},
    {"host", "host ENTRY [ARGS]",
     [](Args& a) {
         a.entryName();
         a.hostArgs();
     }},
    {"host-lacks", "host-lacks CLASS.METHOD",
     [](Args& a) {
         a.classMethod();
         a.end();
     }},
    {"seed", "seed N",
     [](Args& a) {
         a.integer("N", 0, kU64Max, "a 64-bit unsigned value (decimal or 0x hex)");
         a.end();
     }},
    {"random", "random V...",
     [](Args& a) {
         // Runs at least once, so "random" alone reports a missing V. A bad value makes has()
         // false and ends the loop.
         do {
             a.integer("V", 0, kU32Max, "a 32-bit unsigned value (decimal or 0x hex)");
         } while (a.has());
     }},
    {"frame-size", "frame-size W H",
     [](Args& a) {
         positiveSize(a);
         a.end();
     }},
    {"image", "image PATH W H",
     [](Args& a) {
         a.word("PATH");
         positiveSize(a);
         a.end();
     }},
    {"expect", "expect [no] WHAT ...", expect},
    {"journal", "journal", noArgs},
    {"tree", "tree", noArgs},
    {"snapshot", "snapshot FILE.svg",
     [](Args& a) {
         a.word("FILE.svg");
         a.end();
     }},
};

}  // namespace

std::string Selector::text() const {
    // Indexed by `kind`, so the order must match the values of Selector::Kind.
    static const char* const kPrefix[] = {"image:", "skeleton:", "label:"};
    std::string s = kPrefix[kind] + value;
    // An index of 1 is left out unless the value itself ends like an index. The value "Level#3"
    // with index 1 gives "label:Level#3#1"; without the "#1" parseSelector would read it as the
    // third "Level".
    if (index != 1 || indexSuffix(value) != std::string::npos) s += "#" + std::to_string(index);
    return s;
}

std::string formatError(const ParseError& e) {
    // A line of 0 marks a problem of the whole script, such as a file that cannot be read.
    if (e.line <= 0) return e.file + ": " + e.message;
    return e.file + ":" + std::to_string(e.line) + ": " + e.message;
}

std::vector<Token> tokenizeLine(const std::string& line, std::string& error) {
    return tokenize(line, true, error);
}

std::string quoteWord(const std::string& word) {
    // Stays bare only if tokenizing would give the same word back as a plain argument: a leading
    // '#' would start a comment, and brackets at the ends would mark an array. A backslash needs
    // no quotes, since it escapes only inside them.
    bool plain = !word.empty() && word.front() != '#' && word.front() != '[' && word.back() != ']';
    for (char c : word) plain = plain && !isBlank(c) && c != '\n' && c != '"';
    if (plain) return word;
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

namespace {

// At most `max` bytes of `text`, control and non-ASCII bytes as \xNN; for a quoted form, quotes
// and backslashes escaped too.
std::string escapeBytes(const std::string& text, std::size_t max, bool quoting) {
    // `max` counts bytes of the input, so the result can be up to four times as long.
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < max; ++i) {
        // Must be unsigned: a negative char would fail the range test and index kHex out of
        // bounds. Byte 0x1b gives digits 1 and b, shown as \x1b.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (quoting && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string cutNote(const std::string& text, std::size_t max) {
    // Gives the full size, not the part left out: 100 bytes cut at 80 are noted as "... (100
    // bytes)".
    return text.size() > max ? "... (" + std::to_string(text.size()) + " bytes)" : std::string();
}

}  // namespace

std::string quotedExcerpt(const std::string& word, std::size_t max) {
    // The note stands after the closing quote, so it cannot be taken for part of the word.
    return "\"" + escapeBytes(word, max, true) + "\"" + cutNote(word, max);
}

std::string printable(const std::string& text, std::size_t max) {
    return escapeBytes(text, max, false) + cutNote(text, max);
}

// A word of up to 80 printable ASCII bytes comes out as it could be typed in a script, in quotes
// only if it needs them. Anything else is escaped and cut at 80 bytes.
std::string excerpt(const std::string& word) {
    constexpr std::size_t kShort = 80;
    bool plain = word.size() <= kShort;
    for (char c : word) plain = plain && c >= 0x20 && c < 0x7f;
    return plain ? quoteWord(word) : quotedExcerpt(word, kShort);
}

// "image:btn.png#2" gives kind Image, value "btn.png" and index 2. On success `error` is cleared;
// otherwise it says why nothing is returned.
std::optional<Selector> parseSelector(const std::string& word, std::string& error) {
    static const struct {
        const char* prefix;
        Selector::Kind kind;
    } kKinds[] = {
        {"image:", Selector::Image}, {"skeleton:", Selector::Skeleton}, {"label:", Selector::Label}};
    Selector sel;
    std::string rest;
    bool known = false;
    for (const auto& k : kKinds) {
        const std::string prefix = k.prefix;
        // compare() clamps the length to the word, so a word shorter than the prefix is simply
        // unequal.
        if (word.compare(0, prefix.size(), prefix) == 0) {
            sel.kind = k.kind;
            rest = word.substr(prefix.size());
            known = true;
        }
    }
    if (!known) {
        error = "bad selector " + quoted(word) + " (image:FILE, skeleton:NAME or label:TEXT, then #N)";
        return std::nullopt;
    }
    std::size_t hash = indexSuffix(rest);
    if (hash != std::string::npos) {
        const std::string digits = rest.substr(hash + 1);
        long long n = 0;
        for (char c : digits) {
            n = n * 10 + (c - '0');
            // Stops at the first value past int, so a long run of digits cannot overflow n. The
            // test below then refuses it, as it does "#0".
            if (n > std::numeric_limits<int>::max()) break;
        }
        if (n < 1 || n > std::numeric_limits<int>::max()) {
            error = "selector index must be a whole number from 1 in " + quoted(word);
            return std::nullopt;
        }
        sel.index = static_cast<int>(n);
        rest.resize(hash);
    }
    // Tested after the index is cut off, so "image:#2" is refused as well as "image:".
    if (rest.empty()) {
        error = "selector " + quoted(word) + " names nothing";
        return std::nullopt;
    }
    if (sel.kind == Selector::Skeleton && endsWith(rest, ".json")) {
        error = "skeleton selector takes the name without \".json\": " + quoted(word);
        return std::nullopt;
    }
    sel.value = rest;
    error.clear();
    return sel;
}

std::optional<double> parseReal(const std::string& word) {
    // Plain notation only: no "inf", "nan", hex or surrounding blanks, whatever strtod allows.
    std::size_t i = 0;
    const std::size_t n = word.size();
    if (i < n && (word[i] == '+' || word[i] == '-')) ++i;
    const std::size_t mantissa = i;
    // Counts the digits on both sides of the dot, so "5." and ".5" pass this scan while "." does
    // not.
    std::size_t digits = 0;
    while (i < n && isDigit(word[i])) ++i, ++digits;
    if (i < n && word[i] == '.') {
        ++i;
        while (i < n && isDigit(word[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < n && (word[i] == '+' || word[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < n && isDigit(word[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    // from_chars takes no '+'; the sign is put back afterwards.
    double v = 0;
    const char* first = word.data() + mantissa;
    auto res = std::from_chars(first, word.data() + n, v);
    // The scan checked only the form; a number too large for a double, such as 1e999, is refused
    // here.
    if (res.ec != std::errc() || res.ptr != word.data() + n || !std::isfinite(v)) return std::nullopt;
    // "-0" comes back as negative zero, which readReal relies on to refuse it as a time.
    return mantissa > 0 && word[0] == '-' ? -v : v;
}

std::optional<std::uint64_t> parseUnsigned(const std::string& word) {
    int base = 10;
    std::size_t start = 0;
    // "0x" alone is too short for the hex form and fails as decimal at its 'x'. A leading zero
    // does not mean octal: "010" is ten.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        start = 2;
    }
    if (start >= word.size()) return std::nullopt;
    for (std::size_t i = start; i < word.size(); ++i) {
        if (base == 16 ? !isHexDigit(word[i]) : !isDigit(word[i])) return std::nullopt;
    }
    std::uint64_t v = 0;
    auto res = std::from_chars(word.data() + start, word.data() + word.size(), v, base);
    // The digits are known to be good by now, so this catches overflow: 18446744073709551616 is
    // one too many for 64 bits.
    if (res.ec != std::errc() || res.ptr != word.data() + word.size()) return std::nullopt;
    return v;
}

// Returns only the commands that parsed and appends to `errors` without clearing it, so a caller
// has to look at `errors` before running the list.
std::vector<Command> parseScript(const std::string& text, const std::string& fileName,
                                 std::vector<ParseError>& errors) {
    std::vector<Command> commands;
    std::size_t start = 0;
    int lineNo = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(start, nl - start);
        // On the last line this passes the end and stops the loop, so a final newline does not add
        // an empty line.
        start = nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A UTF-8 byte order mark would otherwise stick to the first word and make its command
        // unknown.
        if (lineNo == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);

        auto report = [&](const std::string& message) { errors.push_back({fileName, lineNo, message}); };
        std::string err;
        std::vector<Token> toks = tokenize(line, true, err);
        if (!err.empty()) {
            report(err);
            continue;
        }
        if (toks.empty()) continue;

        const CommandForm* form = nullptr;
        for (const CommandForm& c : kCommands) {
            if (toks[0].text == c.name) form = &c;
        }
        if (!form) {
            report("unknown command " + quoted(toks[0].text));
            continue;
        }
        Command cmd;
        // Set before Args is built, because Args copies the name as its first usage text.
        cmd.name = form->name;
        cmd.line = lineNo;
        cmd.source = line;
        // The command word is left out, but the offsets still count from the start of the whole
        // line, as hostArgs needs.
        cmd.args.assign(toks.begin() + 1, toks.end());
        Args args(line, cmd.args, cmd);
        args.setUsage(form->usage);
        form->parse(args);
        if (!args.ok()) {
            report(args.error());
            continue;
        }
        commands.push_back(std::move(cmd));
    }
    // Skipped when there are errors, since these already explain the empty list.
    if (commands.empty() && errors.empty())
        errors.push_back({fileName, 0, "the script has no command (only blank lines and comments)"});
    return commands;
}

std::vector<Command> parseScriptFile(const std::string& path, std::vector<ParseError>& errors) {
    // Returns an empty list so that each failure below can record its reason and leave in one
    // statement.
    auto fail = [&](const std::string& why) {
        errors.push_back({path, 0, "cannot read the script: " + why});
        return std::vector<Command>{};
    };
    // Non-blocking, so that a FIFO or a device is refused rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    // Closes the descriptor on every way out from here, the early returns included.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the checks apply to the very file
    // that is read.
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a directory");
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
    const std::string limit = "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    if (static_cast<std::uint64_t>(st.st_size) > kMaxScriptBytes) return fail(limit);
    // Read one byte past its size; a file that grew since fstat is read on, up to one byte past
    // the limit.
    std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    // For a file of 100 bytes the buffer has 101: one read may bring 100, and the next finds the
    // end with one byte to spare. A full buffer means that the file grew.
    for (;;) {
        if (got == text.size()) {
            // Already one byte past the limit, which is enough to refuse the file below.
            if (text.size() > kMaxScriptBytes) break;
            text.resize(kMaxScriptBytes + 1, '\0');
        }
        const ssize_t n = ::read(fd, &text[got], text.size() - got);
        // A signal broke in before any data came, so the read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > kMaxScriptBytes) return fail(limit);
    // Cuts off the unused zero bytes, which would otherwise be parsed as script text.
    text.resize(got);
    return parseScript(text, path, errors);
}

}  // namespace runner
