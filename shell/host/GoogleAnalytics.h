#pragma once
// The analytics wrapper. Nothing leaves the core: every operation takes its arguments and does
// nothing, except that a reported screen name is journaled for the tests.
#include <string>

class GoogleAnalytics {
public:
    static void setTrackUncaughtExceptions(bool /*track*/) {}
    static void setDispatchInterval(int /*seconds*/) {}
    static void setTrackerWithTrackingId(const std::string& /*trackingId*/) {}
    static void setCustomDimension(int /*index*/, const std::string& /*value*/) {}
    // Journals "screen" with the name exactly as passed.
    static void sendScreen(const std::string& name);
    static void sendEvent(const std::string& /*category*/, const std::string& /*action*/,
                          const std::string& /*label*/, long /*value*/) {}
};
