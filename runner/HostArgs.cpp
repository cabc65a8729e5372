/*
 * Turns the words of a script command into typed engine arguments by walking the parameter
 * descriptors of a Java-style signature. signatureParams() cuts the descriptor list apart, and
 * convertHostArgs() then moves through descriptors and words together, with addItem() filling the
 * array arguments one element at a time. The first word that does not fit stops the conversion
 * with a message in `error`; `out` may then hold the arguments converted before it, so it counts
 * only when the result is true.
 */
#include "runner/HostArgs.h"

#include <cstdint>
#include <limits>

namespace runner {

namespace {

const char* const kString = "Ljava/lang/String;";
const char* const kBool = "Z";
const char* const kStringArray = "[Ljava/lang/String;";
const char* const kIntArray = "[I";

// Takes off a leading minus and leaves the digits to parseUnsigned(), then checks the size before
// narrowing. `out` is written only on success.
bool parseInt(const std::string& word, int& out) {
    const bool negative = !word.empty() && word[0] == '-';
    std::optional<std::uint64_t> u = parseUnsigned(negative ? word.substr(1) : word);
    if (!u) return false;
    // The negative side reaches one further: 2147483648 is refused on its own but accepted after a
    // minus, where it gives -2147483648.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + 1
                                         : static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (*u > limit) return false;
    // The negation is done in 64 bits because 2147483648 does not fit an int until it has its
    // sign.
    out = negative ? static_cast<int>(-static_cast<std::int64_t>(*u)) : static_cast<int>(*u);
    return true;
}

// Appends one element to `arg`, whose kind the caller has already set. Any type other than the
// string array is read as integers, so only the two array descriptors may be passed in.
bool addItem(const std::string& type, const Token& word, eng::HostArg& arg, std::string& error) {
    if (type == kStringArray) {
        arg.strings.push_back(word.text);
        return true;
    }
    int v = 0;
    // Quotes mark a word as text, so a quoted "5" is refused for an int array though its digits
    // would parse.
    if (word.quoted || !parseInt(word.text, v)) {
        error = "not a 32-bit integer: " + excerpt(word.text);
        return false;
    }
    arg.ints.push_back(v);
    return true;
}

}  // namespace

// Cuts "(Z[ILjava/lang/String;)V" into "Z", "[I" and "Ljava/lang/String;". What follows the
// closing bracket is not looked at. On failure `params` may hold the descriptors read so far.
bool signatureParams(const std::string& signature, std::vector<std::string>& params, std::string& error) {
    params.clear();
    if (signature.size() < 2 || signature[0] != '(') {
        error = "unreadable signature \"" + signature + "\"";
        return false;
    }
    std::size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        std::size_t start = i;
        while (i < signature.size() && signature[i] == '[') ++i;
        if (i >= signature.size()) break;
        if (signature[i] == 'L') {
            const std::size_t semi = signature.find(';', i);
            // Leaves i on the 'L', so the check for ')' after the loop reports the signature as
            // unreadable.
            if (semi == std::string::npos) break;
            i = semi + 1;
        } else {
            ++i;
        }
        params.push_back(signature.substr(start, i - start));
    }
    if (i >= signature.size() || signature[i] != ')') {
        error = "unreadable signature \"" + signature + "\"";
        return false;
    }
    return true;
}

bool convertHostArgs(const std::string& signature, const std::vector<HostArg>& words,
                     std::vector<eng::HostArg>& out, std::string& error) {
    out.clear();
    std::vector<std::string> params;
    if (!signatureParams(signature, params, error)) return false;
    // Index of the next word not yet taken; it moves apart from p because an array parameter may
    // take several words or none.
    std::size_t w = 0;
    for (std::size_t p = 0; p < params.size(); ++p) {
        const std::string& type = params[p];
        const bool last = p + 1 == params.size();
        eng::HostArg arg;
        if (type == kString || type == kBool) {
            if (w >= words.size()) {
                error = "missing argument " + std::to_string(p + 1) + " (signature " + signature + ")";
                return false;
            }
            const HostArg& word = words[w++];
            if (word.array) {
                error = "argument " + std::to_string(p + 1) + " takes one word, not an array " +
                        excerpt(word.text);
                return false;
            }
            if (type == kString) {
                arg.kind = eng::HostArg::Kind::String;
                arg.text = word.text;
            } else {
                if (word.quoted || (word.text != "true" && word.text != "false")) {
                    error = "argument " + std::to_string(p + 1) + " must be true or false, not " +
                            excerpt(word.text);
                    return false;
                }
                arg.kind = eng::HostArg::Kind::Bool;
                arg.flag = word.text == "true";
            }
        } else if (type == kStringArray || type == kIntArray) {
            arg.kind = type == kIntArray ? eng::HostArg::Kind::IntArray : eng::HostArg::Kind::StringArray;
            // A bracketed array is one entry in `words`, whatever the number of its items, so w
            // moves by one.
            if (w < words.size() && words[w].array) {
                for (const Token& item : words[w].items) {
                    if (!addItem(type, item, arg, error)) return false;
                }
                ++w;
            } else if (last) {
                // With (Ljava/lang/String;[I)V the words a 5 6 give the text "a" and the ints 5
                // and 6. When no words are left the loop does not run and the array is passed
                // empty, not reported as missing.
                for (; w < words.size(); ++w) {
                    if (words[w].array) {
                        error = "argument " + std::to_string(p + 1) + " mixes words and an array";
                        return false;
                    }
                    Token t;
                    t.text = words[w].text;
                    t.quoted = words[w].quoted;
                    if (!addItem(type, t, arg, error)) return false;
                }
            } else {
                error = "argument " + std::to_string(p + 1) + " must be an array [ ... ] (signature " +
                        signature + ")";
                return false;
            }
        } else {
            error = "parameter type ";
            error += type;
            error += " of ";
            error += signature;
            error += " cannot be given from a script";
            return false;
        }
        out.push_back(std::move(arg));
    }
    // Reached with words left over when no trailing array took them, for instance a second word
    // after a bracketed last array.
    if (w < words.size()) {
        error = "too many arguments (signature " + signature + ")";
        return false;
    }
    return true;
}

}  // namespace runner
