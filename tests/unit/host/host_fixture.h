/*
 * Common ground for the host tests: a process reset before and after each test, a way to start a
 * scene, a filter over the journal, and builders for the arguments that HostRegistry::invoke
 * takes. Tests build arguments, make their call, step frames and compare what events() returns.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Host.h"
#include "engine/Journal.h"
#include "engine/Log.h"
#include "shell/globals.h"
#include "shell/host/AndroidJNI.h"
#include "shell/host/HostBridge.h"

// A fresh process with the entry points registered and no scene running.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override { fresh(); }

    // The bridge goes first, so the resets after it can't reach one that a test left installed.
    // Journal and log are cleared after newProcess and resetGlobals, which drops anything those
    // two may have written.
    static void fresh() {
        shell::setHostBridge(nullptr);
        eng::newProcess(1);
        shell::resetGlobals();
        eng::Journal::instance().clear();
        eng::Log::instance().clear();
        shell::registerHostEntryPoints();
    }

    // The extra frame lets the scene start before the test goes on.
    static void runScene() {
        eng::Director::instance().runWithScene(eng::Scene::create());
        eng::stepFrames(1);
    }

    // Journal events of one kind, as "SUBJECT EXTRA".
    static std::vector<std::string> events(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& e : eng::Journal::instance().events()) {
            if (e.kind == kind) out.push_back(e.extra.empty() ? e.subject : e.subject + " " + e.extra);
        }
        return out;
    }

    static eng::HostArg str(std::string s) {
        eng::HostArg a;
        a.kind = eng::HostArg::Kind::String;
        a.text = std::move(s);
        return a;
    }
    // Has a kind of its own and no text, so a null string stays distinct from an empty one.
    static eng::HostArg nullStr() {
        eng::HostArg a;
        a.kind = eng::HostArg::Kind::NullString;
        return a;
    }
    static eng::HostArg boolean(bool b) {
        eng::HostArg a;
        a.kind = eng::HostArg::Kind::Bool;
        a.flag = b;
        return a;
    }
    static eng::HostArg strings(std::vector<std::string> v) {
        eng::HostArg a;
        a.kind = eng::HostArg::Kind::StringArray;
        a.strings = std::move(v);
        return a;
    }
    static eng::HostArg ints(std::vector<int> v) {
        eng::HostArg a;
        a.kind = eng::HostArg::Kind::IntArray;
        a.ints = std::move(v);
        return a;
    }
};
