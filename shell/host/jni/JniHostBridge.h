#pragma once
// Calls out to the host's static methods through the JVM that loaded the library.
#include <jni.h>

#include "shell/host/HostBridge.h"

namespace shell::jni {

class JniHostBridge : public HostBridge {
public:
    explicit JniHostBridge(JavaVM* vm) : vm_(vm) {}

    // Only static void methods whose parameters are all strings can be called; any other
    // signature, a missing class or method, or a method that throws, leaves no exception pending.
    bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& stringArgs) override;

    // The calling thread's environment, attaching the thread (until it ends) if it is not yet.
    JNIEnv* env() const;

private:
    JavaVM* vm_;
};

// "(Ljava/lang/String;Ljava/lang/String;)V" -> 2; -1 when the signature is anything else.
int stringParameterCount(const std::string& signature);

}  // namespace shell::jni
