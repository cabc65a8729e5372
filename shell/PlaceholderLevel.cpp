#include "shell/PlaceholderLevel.h"

#include "engine/Journal.h"
#include "engine/Log.h"
#include "shell/SettingButton.h"
#include "shell/globals.h"

namespace shell {

bool PlaceholderLevel::initPlaceholder(const std::string& className) {
    setClassName(className);
    if (!Layer::init()) return false;
    eng::Journal::instance().record("level not built", className);
    eng::logf("%s is not built yet", className.c_str());
    // The wide layout every level takes; it is what brings the overlay's Menu on screen.
    if (isIphone5) setScaleX(0.8f);
    if (SettingButton* settings = eng::createInline<SettingButton>())
        addChild(settings, SettingButton::kUsualZOrder);
    return true;
}

}  // namespace shell
