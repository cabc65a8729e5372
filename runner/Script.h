#pragma once
// The play-script language: tokenizing and parsing into checked commands. Knows nothing of the
// engine, so scripts can be validated in full before anything runs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// One word of a line. `quoted` tells "absent" from absent, "true" from true, "[a]" from [a].
struct Token {
    std::string text;       // after removing quotes and escapes
    bool quoted = false;    // some part of the word was in double quotes
    std::size_t begin = 0;  // the word's raw extent in the line, [begin, end)
    std::size_t end = 0;
};

struct Selector {
    enum Kind { Image, Skeleton, Label } kind = Image;
    std::string value;  // file, skeleton name (no ".json") or label text
    int index = 1;      // N-th match, 1-based, front-most first
    // The selector as written, e.g. "image:Bag.png#2"; "#1" only when the value needs it.
    std::string text() const;
};

// An argument of `host ENTRY ...`, typed only once the entry's signature is known.
struct HostArg {
    std::string text;          // the word, or for an array its raw source "[a b c]"
    bool quoted = false;       // a quoted word is always a string
    bool array = false;        // written as [ ... ]
    std::vector<Token> items;  // the array's elements
};

constexpr double kDefaultMoveSeconds = 0.5;

// Bounds past which a script is wrong rather than long: a day of game time for any duration
// (wait, within, for, drag, hold, moves) and its frames for `frames N`, points a million off the
// canvas at most, and frame and image sizes a device could have.
constexpr double kMaxSeconds = 86400.0;
constexpr std::uint64_t kMaxFrames = 86400 * 60;
constexpr double kMaxCoordinate = 1e6;
constexpr std::uint64_t kMaxPixels = 16384;
// A script file larger than this is not a script.
constexpr std::size_t kMaxScriptBytes = 1 << 20;

struct Command {
    std::string name;  // the command word: "tap", "expect", "host", ...

    // expect only
    std::string what;              // "screen", "scene", "sound", "stopped", "music", "url",
                                   // "particles", "host", "animation", "global", "setting", "node",
                                   // "volume"
    bool negated = false;          // expect no ...
    std::optional<double> within;  // within S
    double forSeconds = 0.0;       // expect no ... for S
    bool absent = false;           // expect setting KEY absent (unquoted)

    // Every numeric argument in order. Optional durations are filled in with their default, so
    // drag, drag-node, move-node and move-by always carry theirs last.
    std::vector<double> nums;
    // The integer arguments exactly (frames, seed, random, frame-size, image W H); also in nums.
    std::vector<std::uint64_t> ints;
    // Word arguments: names, files, paths, values. host: {ENTRY}; host-lacks and expect host:
    // {CLASS, METHOD}, split at the last dot; volume: {"music"} or {"effects"}; animation:
    // {SKELETON, NAME}.
    std::vector<std::string> words;
    std::vector<Selector> sels;
    std::vector<HostArg> hostArgs;

    std::vector<Token> args;  // every word after the command word, as written
    int line = 0;             // 1-based
    std::string source;       // the raw line
};

struct ParseError {
    std::string file;
    int line = 0;  // 0 when the file itself could not be read
    std::string message;
};

// "FILE:LINE: message", or "FILE: message" without a line.
std::string formatError(const ParseError& e);

// Splits a line into words, dropping its comment. On a malformed line returns what it has and
// sets `error` (empty on success).
std::vector<Token> tokenizeLine(const std::string& line, std::string& error);

// The inverse of tokenizing one word: quotes and escapes only where needed.
std::string quoteWord(const std::string& word);

// A word as a message shows it: in double quotes, with quotes and backslashes escaped, control
// and non-ASCII bytes as \xNN, and cut after `max` bytes with the word's size said.
std::string quotedExcerpt(const std::string& word, std::size_t max = 80);
// quoteWord's form for a short word of plain characters, else quotedExcerpt.
std::string excerpt(const std::string& word);
// A line of text as a terminal can take it: the same escapes and cut, without quotes.
std::string printable(const std::string& text, std::size_t max = 300);

std::optional<Selector> parseSelector(const std::string& word, std::string& error);

// Number forms the language accepts: reals in plain decimal notation (optional sign, fraction,
// exponent); unsigned integers in decimal or 0x hex.
std::optional<double> parseReal(const std::string& word);
std::optional<std::uint64_t> parseUnsigned(const std::string& word);

// Parses a whole script. Lines with errors produce no command; every error is collected. A
// script without a single command is an error: it would pass without having run.
std::vector<Command> parseScript(const std::string& text, const std::string& fileName,
                                 std::vector<ParseError>& errors);
// Reads only a regular file of at most kMaxScriptBytes, never blocking on a FIFO or a device.
std::vector<Command> parseScriptFile(const std::string& path, std::vector<ParseError>& errors);

}  // namespace runner
