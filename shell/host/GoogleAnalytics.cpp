/*
 * Passes each reported screen name to the engine's journal, unchanged.
 */
#include "shell/host/GoogleAnalytics.h"

#include "engine/Journal.h"

void GoogleAnalytics::sendScreen(const std::string& name) { eng::Journal::instance().record("screen", name); }
