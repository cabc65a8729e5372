#pragma once
// Plays one effect for as long as it holds its place in a chain: started when the chain reaches
// it, stopped when the chain moves on. Removal by stopAllActions skips the stop hook, so the
// effect then keeps playing until someone stops all effects.
#include <string>

#include "engine/Action.h"

class SoundAction : public eng::ActionInterval {
public:
    // Any non-zero loop loops the effect.
    static SoundAction* create(const std::string& file, float duration, int loop);

    void startWithTarget(eng::Node* target) override;
    void stop() override;

    virtual const std::string& getFileName() const { return fileName_; }
    virtual unsigned getID() const { return soundId_; }
    virtual int getIDD() const { return loop_; }
    virtual bool init(const std::string& file, float duration, int loop);
    SoundAction* clone() const override;
    virtual SoundAction* reverse() const;

private:
    std::string fileName_;
    unsigned soundId_ = 0;  // valid from start to stop
    int loop_ = 0;
};
