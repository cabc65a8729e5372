/*
 * Forwards launch, background and foreground events to the current application, journalling each
 * before its handler runs. The post functions queue the work on the director; launchNow runs it at
 * once.
 */
#include "engine/Application.h"

#include "engine/Director.h"
#include "engine/Journal.h"

namespace eng {

Application* Application::current_ = nullptr;

// The newest instance becomes current. If A and then B are constructed, destroying A leaves B
// registered.
Application::Application() { current_ = this; }

Application::~Application() {
    if (current_ == this) current_ = nullptr;
}

namespace {
void runLaunch() {
    // Looked up when the work runs, not when posted. Without an application, launch records
    // nothing, whereas background and foreground are still journalled.
    if (Application* app = Application::current()) {
        app->initContextAttributes();
        Journal::instance().record("launch");
        app->onLaunch();
    }
}
}  // namespace

void Application::postLaunch() { Director::instance().post(runLaunch); }

void Application::launchNow() {
    // Stamped with the coming frame's time, as the posted launch would be.
    Journal::instance().setTime(Director::instance().journalTime());
    runLaunch();
}

void Application::postBackground() {
    Director::instance().post([] {
        Journal::instance().record("background");
        if (Application* app = current()) app->onBackground();
    });
}

void Application::postForeground() {
    Director::instance().post([] {
        Journal::instance().record("foreground");
        if (Application* app = current()) app->onForeground();
    });
}

}  // namespace eng
