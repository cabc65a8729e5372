#pragma once
// The core's strings are UTF-8, the JVM's UTF-16. Bad input never fails: each byte that does not
// start a valid UTF-8 sequence, and each lone surrogate, becomes U+FFFD.
#include <string>

namespace shell {

std::u16string utf8ToUtf16(const std::string& s);
std::string utf16ToUtf8(const std::u16string& s);

}  // namespace shell
