#include "engine/Application.h"

#include "engine/Director.h"
#include "engine/Journal.h"

namespace eng {

Application* Application::current_ = nullptr;

Application::Application() { current_ = this; }

Application::~Application() {
    if (current_ == this) current_ = nullptr;
}

void Application::postLaunch() {
    Director::instance().post([] {
        if (Application* app = current()) {
            app->initContextAttributes();
            Journal::instance().record("launch");
            app->onLaunch();
        }
    });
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
