/*
 * Copies strings and arrays across the JNI border by way of UTF-16 units. JNI's own UTF functions
 * use a modified UTF-8, which writes characters beyond U+FFFF and the zero character differently,
 * so they are not used here.
 */
#include "shell/host/jni/JniStrings.h"

#include "shell/host/Utf16.h"

namespace shell::jni {

std::string toStd(JNIEnv* env, jstring s) {
    if (!s) return {};
    const jsize n = env->GetStringLength(s);
    std::vector<jchar> units(static_cast<size_t>(n));
    if (n > 0) env->GetStringRegion(s, 0, n, units.data());
    return utf16ToUtf8(std::u16string(units.begin(), units.end()));
}

std::vector<std::string> toStd(JNIEnv* env, jobjectArray strings) {
    std::vector<std::string> out;
    if (!strings) return out;
    const jsize n = env->GetArrayLength(strings);
    out.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(strings, i));
        out.push_back(toStd(env, item));
        // Frees each element's reference at once, so a long array cannot fill the local reference
        // table.
        if (item) env->DeleteLocalRef(item);
    }
    return out;
}

std::vector<int> toStd(JNIEnv* env, jintArray values) {
    std::vector<int> out;
    if (!values) return out;
    const jsize n = env->GetArrayLength(values);
    std::vector<jint> raw(static_cast<size_t>(n));
    if (n > 0) env->GetIntArrayRegion(values, 0, n, raw.data());
    out.assign(raw.begin(), raw.end());
    return out;
}

jstring toJava(JNIEnv* env, const std::string& s) {
    const std::u16string text = utf8ToUtf16(s);
    const std::vector<jchar> units(text.begin(), text.end());
    // The length is passed explicitly, so a zero character inside the text does not end it.
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

}  // namespace shell::jni
