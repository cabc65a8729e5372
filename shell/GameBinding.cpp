#include "shell/GameBinding.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Scene.h"

namespace shell {

namespace {
// Until the shell lands: a launch that runs an empty first scene.
class PlaceholderApp : public eng::Application {
public:
    bool onLaunch() override {
        auto& d = eng::Director::instance();
        if (!d.getView()) d.createView();
        d.getView()->setDesignResolutionSize(1024, 768);
        d.runWithScene(eng::Scene::create());
        return true;
    }
};
PlaceholderApp* g_app = nullptr;
}  // namespace

void installGame() {
    eng::GameBinding b;
    b.startProcess = [] {
        delete g_app;
        g_app = new PlaceholderApp();
    };
    b.resetProcess = [] {};
    b.readGlobal = [](const std::string&, std::string&) { return false; };
    eng::setGameBinding(b);
}

}  // namespace shell
