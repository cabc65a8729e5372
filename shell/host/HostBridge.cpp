/*
 * Routes outgoing host calls to the current bridge. hostBridge reads an atomic pointer and falls
 * back to the in-process bridge on null; that one strips the package from the class path before
 * asking the registry.
 */
#include "shell/host/HostBridge.h"

#include <atomic>

#include "engine/Host.h"

namespace shell {

namespace {
InProcessHostBridge& inProcessBridge() {
    static InProcessHostBridge bridge;
    return bridge;
}
// The release store pairs with the acquire load, so a thread that sees a new bridge also sees its
// finished construction.
std::atomic<HostBridge*> g_active{nullptr};
}  // namespace

bool InProcessHostBridge::callStatic(const std::string& classPath, const std::string& method,
                                     const std::string& signature,
                                     const std::vector<std::string>& stringArgs) {
    return eng::HostRegistry::instance().call(hostClassName(classPath), method, signature, stringArgs);
}

HostBridge& hostBridge() {
    HostBridge* b = g_active.load(std::memory_order_acquire);
    return b ? *b : inProcessBridge();
}

void setHostBridge(HostBridge* bridge) { g_active.store(bridge, std::memory_order_release); }

std::string hostClassName(const std::string& classPath) {
    const auto slash = classPath.find_last_of('/');
    return slash == std::string::npos ? classPath : classPath.substr(slash + 1);
}

}  // namespace shell
