#include "shell/PlaceholderLevel.h"

#include "engine/Journal.h"
#include "engine/Log.h"

namespace shell {

bool PlaceholderLevel::initPlaceholder(const std::string& className) {
    setClassName(className);
    if (!Layer::init()) return false;
    eng::Journal::instance().record("level not built", className);
    eng::logf("%s is not built yet", className.c_str());
    return true;
}

}  // namespace shell
