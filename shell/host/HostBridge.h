#pragma once
// Calls from the core out to the host's static methods. The active bridge is either the
// in-process stand-in (the default: headless runner and tests) or the JVM one that the native
// library installs when the JVM loads it.
#include <string>
#include <vector>

namespace shell {

// The host classes the core calls, by full class path inside the host's package.
namespace hostclass {
inline constexpr char kPackage[] = "org/pelvaro/host/";
inline constexpr char AppActivity[] = "org/pelvaro/host/AppActivity";
inline constexpr char ZyvActivity[] = "org/pelvaro/host/ZyvActivity";
inline constexpr char HostSurfaceView[] = "org/pelvaro/host/HostSurfaceView";
inline constexpr char MediaManager[] = "org/pelvaro/host/MediaManager";
inline constexpr char AndroidJNI[] = "org/pelvaro/host/AndroidJNI";
}  // namespace hostclass

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // Calls a static method of a host class; a missing class or method does nothing and
    // returns false. Every argument is a string, converted to the host's string type.
    virtual bool callStatic(const std::string& classPath, const std::string& method,
                            const std::string& signature, const std::vector<std::string>& stringArgs) = 0;
};

// Forwards to the stand-in host registry under the class name without its package.
class InProcessHostBridge : public HostBridge {
public:
    bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& stringArgs) override;
};

// The bridge in use. Never null: without an installed one it is the in-process bridge.
HostBridge& hostBridge();
// Installs a bridge (not owned; it must outlive its use); nullptr goes back to the in-process one.
void setHostBridge(HostBridge* bridge);

// "org/pelvaro/host/AppActivity" -> "AppActivity".
std::string hostClassName(const std::string& classPath);

}  // namespace shell
