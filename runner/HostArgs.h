#pragma once
// Typing a `host` command's words by the entry point's signature, as the host's bridge would
// pass them.
#include <string>
#include <vector>

#include "engine/Host.h"
#include "runner/Script.h"

namespace runner {

// The parameter descriptors of a "(...)V" signature: "Ljava/lang/String;", "Z", "[I", ...
// False (with `error`) when the signature cannot be read.
bool signatureParams(const std::string& signature, std::vector<std::string>& params, std::string& error);

// Converts the words to the signature's types: "Ljava/lang/String;" any word, "Z" true or
// false, "[Ljava/lang/String;" and "[I" a bracketed array; the last array parameter may also
// take the remaining plain words (`host getMoreAppExtras 5 6`).
bool convertHostArgs(const std::string& signature, const std::vector<HostArg>& words,
                     std::vector<eng::HostArg>& out, std::string& error);

}  // namespace runner
