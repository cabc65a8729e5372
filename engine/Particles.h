#pragma once
// Particle systems: nodes of size 0 that remember whether they emit. Nothing is simulated.
#include <string>

#include "engine/Node.h"

namespace eng {

class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& plist);
    bool init() override;
    NodeKind kind() const override { return NodeKind::Particle; }

    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    int restartCount() const { return restarts_; }
    const std::string& plist() const { return plist_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }  // recorded: nothing finishes

private:
    std::string plist_;
    bool active_ = true;
    int restarts_ = 0;
    bool autoRemove_ = false;
};

}  // namespace eng
