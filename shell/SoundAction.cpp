/*
 * Ties one effect to a timed action: starting it plays the file and keeps the id that came back,
 * and stopping it hands that id to the audio engine.
 */
#include "shell/SoundAction.h"

#include "engine/Audio.h"

SoundAction* SoundAction::create(const std::string& file, float duration, int loop) {
    return eng::makeAutoreleased<SoundAction>(file, duration, loop);
}

bool SoundAction::init(const std::string& file, float duration, int loop) {
    if (!initWithDuration(duration)) return false;
    fileName_ = file;
    loop_ = loop;
    return true;
}

void SoundAction::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    soundId_ = eng::Audio::instance().playEffect(fileName_, loop_ != 0, 1.0f, 0.0f, 1.0f);
}

void SoundAction::stop() {
    ActionInterval::stop();
    eng::Audio::instance().stopEffect(soundId_);
}

SoundAction* SoundAction::clone() const {
    return create(fileName_, static_cast<float>(getDuration()), loop_);
}

// A sound has no backward form here, so the reverse is a plain copy.
SoundAction* SoundAction::reverse() const {
    return create(fileName_, static_cast<float>(getDuration()), loop_);
}
