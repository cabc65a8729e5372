#pragma once
// Swaps a sprite's image at a point of a chain and holds the chain for its duration.
#include <string>

#include "engine/Action.h"

class ImageChangeAction : public eng::ActionInterval {
public:
    static ImageChangeAction* create(const std::string& file, float duration);
    static ImageChangeAction* create(const std::string& file);

    void startWithTarget(eng::Node* target) override;

    virtual const std::string& getFileName() const { return fileName_; }
    virtual bool init(const std::string& file, float duration);
    virtual bool init(const std::string& file);
    ImageChangeAction* clone() const override;

private:
    std::string fileName_;
};
