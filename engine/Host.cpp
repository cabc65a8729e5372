/*
 * Keeps two name tables between the core and its host: methods the core may call, and entry points
 * the host invokes. Outgoing calls look the name up, leave a journal line whether it is found or
 * not, and then run the effect if there is one, while incoming ones go straight to the registered
 * function. A separate copy of the installed methods lets removals be undone.
 */
#include "engine/Host.h"

#include "engine/Journal.h"

namespace eng {

HostRegistry& HostRegistry::instance() {
    static HostRegistry r;
    return r;
}

void HostRegistry::install(std::map<std::string, MethodEffect> methods) {
    installed_ = std::move(methods);
    methods_ = installed_;
}

bool HostRegistry::has(const std::string& cls, const std::string& method) const {
    return methods_.count(cls + "." + method) != 0;
}

void HostRegistry::remove(const std::string& clsDotMethod) { methods_.erase(clsDotMethod); }

void HostRegistry::restoreDefaults() { methods_ = installed_; }

bool HostRegistry::call(const std::string& cls, const std::string& method, const std::string& signature,
                        const std::vector<std::string>& args) {
    // With signature (I)V and one argument 5 the text becomes (I)V "5".
    std::string extra = signature;
    for (const auto& a : args) extra += " \"" + a + "\"";
    if (!has(cls, method)) {
        Journal::instance().record("host miss", cls + "." + method, extra);
        return false;
    }
    Journal::instance().record("host call", cls + "." + method, extra);
    // Copied: an effect may change the table.
    const MethodEffect effect = methods_.find(cls + "." + method)->second;
    // The journal line is already written, so events the effect records follow it; a method
    // without an effect still counts as called.
    if (effect) effect();
    return true;
}

void HostRegistry::registerEntry(const std::string& name, std::string signature, EntryPoint fn) {
    entries_[name] = {std::move(signature), std::move(fn)};
}

bool HostRegistry::invoke(const std::string& name, const std::vector<HostArg>& args) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return false;
    it->second.fn(args);
    return true;
}

std::string HostRegistry::entrySignature(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? std::string() : it->second.signature;
}

std::vector<std::string> HostRegistry::entryNames() const {
    std::vector<std::string> out;
    for (const auto& [n, e] : entries_) out.push_back(n);
    return out;
}

}  // namespace eng
