#include "engine/RenderTexture.h"

#include "engine/Director.h"
#include "engine/Journal.h"

namespace eng {

RenderTexture* RenderTexture::create(int w, int h) {
    auto* r = makeAutoreleased<RenderTexture>();
    r->w_ = w;
    r->h_ = h;
    r->sprite_ = Sprite::create();
    r->sprite_->retain();
    r->sprite_->setContentSize({static_cast<float>(w), static_cast<float>(h)});
    r->addChild(r->sprite_);
    return r;
}

RenderTexture::~RenderTexture() {
    if (sprite_) sprite_->release();
}

bool RenderTexture::init() {
    className_ = "RenderTexture";
    return true;
}

// A clear wipes what the texture holds; later drawings add to it until the next clear.
void RenderTexture::clear(float r, float g, float b, float a) {
    clear_ = {r, g, b, a};
    content_.clear();
}

void RenderTexture::begin() { open_ = true; }

void RenderTexture::visit(Node* node) {
    if (!open_ || !node) return;
    // A texture drawn into for ever without a clear keeps only its latest drawings.
    if (content_.size() >= kMaxDraws) content_.erase(content_.begin(), content_.begin() + kMaxDraws / 2);
    auto* s = dynamic_cast<Sprite*>(node);
    content_.push_back(
        {node->className(), s ? s->imageName() : std::string(), node->nodeToParentTransform()});
}

void RenderTexture::end() { open_ = false; }

bool RenderTexture::saveToFile(const std::string& name) {
    const std::string path = Director::instance().getWritablePath() + "/" + name;
    Journal::instance().record("render save", name);
    return writeBlankPng(path, w_, h_);
}

}  // namespace eng
