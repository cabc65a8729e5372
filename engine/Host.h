#pragma once
// The stand-in Java host: the static methods the core may call, and the core's native entry
// points that the host calls by name.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

// One argument of an entry point, as the host passes it.
struct HostArg {
    enum class Kind { String, NullString, Bool, StringArray, IntArray } kind = Kind::String;
    std::string text;
    bool flag = false;
    std::vector<std::string> strings;
    std::vector<int> ints;
};

class HostRegistry {
public:
    static HostRegistry& instance();

    // What a call does besides its journal line (may be empty).
    using MethodEffect = std::function<void()>;
    // The methods the host offers, as "CLASS.METHOD" (class name without its package), with
    // their effects: the game's bridge installs its table; the registry keeps it only.
    void install(std::map<std::string, MethodEffect> methods);
    bool has(const std::string& cls, const std::string& method) const;
    void remove(const std::string& clsDotMethod);
    // Back to the installed table (a fresh process).
    void restoreDefaults();
    // A call from the core: journaled as "host call" when the method exists, else "host miss".
    bool call(const std::string& cls, const std::string& method, const std::string& signature,
              const std::vector<std::string>& args = {});

    // Entry points into the core, registered by the game's bridge.
    using EntryPoint = std::function<void(const std::vector<HostArg>&)>;
    void registerEntry(const std::string& name, std::string signature, EntryPoint fn);
    // Calls the entry point from the host's side; false when there is none by that name.
    bool invoke(const std::string& name, const std::vector<HostArg>& args);
    // "(Ljava/lang/String;)V" style signature of an entry point, empty when unknown.
    std::string entrySignature(const std::string& name) const;
    std::vector<std::string> entryNames() const;

private:
    HostRegistry() = default;
    std::map<std::string, MethodEffect> installed_;
    std::map<std::string, MethodEffect> methods_;
    struct Entry {
        std::string signature;
        EntryPoint fn;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace eng
