#pragma once
// Conversions between the core's UTF-8 strings and the JVM's, null-safe: a null string or array
// reads as empty, a null array element as an empty string.
#include <jni.h>

#include <string>
#include <vector>

namespace shell::jni {

std::string toStd(JNIEnv* env, jstring s);
std::vector<std::string> toStd(JNIEnv* env, jobjectArray strings);
std::vector<int> toStd(JNIEnv* env, jintArray values);

// A new local reference, or null (with a pending exception) when the JVM is out of memory.
// Text that is not valid UTF-8 gets U+FFFD for each bad byte.
jstring toJava(JNIEnv* env, const std::string& s);

}  // namespace shell::jni
