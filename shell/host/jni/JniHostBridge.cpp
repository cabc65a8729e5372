/*
 * Calls a static void Java method by name, with strings as its only arguments. callStatic checks
 * the signature against the argument count, gets the thread's JNIEnv from env(), looks up class
 * and method, converts the arguments and makes the call. False means the call was not made; an
 * exception thrown by the method itself is cleared and still gives true.
 */
#include "shell/host/jni/JniHostBridge.h"

#include "shell/host/jni/JniStrings.h"

namespace shell::jni {

namespace {

// Detaches a thread that the bridge attached, when that thread ends.
struct AttachedThread {
    JavaVM* vm = nullptr;
    // vm is set only by env() after it attached the thread, so Java's own threads are not detached
    // here.
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

int stringParameterCount(const std::string& signature) {
    static const std::string kString = "Ljava/lang/String;";
    if (signature.empty() || signature[0] != '(') return -1;
    size_t pos = 1;
    int count = 0;
    while (signature.compare(pos, kString.size(), kString) == 0) {
        pos += kString.size();
        ++count;
    }
    // Whatever follows the string parameters must be exactly the end of a void signature: "()V"
    // gives 0, while "(I)V" stops at "I)V" and gives -1.
    return signature.compare(pos, std::string::npos, ")V") == 0 ? count : -1;
}

JNIEnv* JniHostBridge::env() const {
    JNIEnv* env = nullptr;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    t_attached.vm = vm_;
    return env;
}

bool JniHostBridge::callStatic(const std::string& classPath, const std::string& method,
                               const std::string& signature, const std::vector<std::string>& stringArgs) {
    if (stringParameterCount(signature) != static_cast<int>(stringArgs.size())) return false;
    JNIEnv* e = env();
    // An exception that is not ours is left for its owner; no JNI call may run under it.
    if (!e || e->ExceptionCheck()) return false;

    jclass cls = e->FindClass(classPath.c_str());
    if (!cls) {
        clearPendingException(e);
        return false;
    }
    jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        clearPendingException(e);
        e->DeleteLocalRef(cls);
        return false;
    }

    std::vector<jvalue> args(stringArgs.size());
    size_t made = 0;
    for (; made < stringArgs.size(); ++made) {
        jstring s = toJava(e, stringArgs[made]);
        // A failed conversion leaves made at the number of references that exist, so the cleanup
        // below frees just those.
        if (!s) break;
        args[made].l = s;
    }
    const bool ready = made == stringArgs.size();
    if (ready) {
        e->CallStaticVoidMethodA(cls, id, args.data());
    }
    // What the host's method throws stays on the host's side.
    clearPendingException(e);
    // A thread attached from native code has no return to Java that would free its local
    // references, so they are deleted by hand.
    for (size_t i = 0; i < made; ++i) e->DeleteLocalRef(args[i].l);
    e->DeleteLocalRef(cls);
    return ready;
}

}  // namespace shell::jni
