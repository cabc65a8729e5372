/*
 * Builds sprites and keeps the image name and the content size in step: setImage takes the size
 * from the texture cache's entry for the file, setTexture from the texture it is given. A null
 * texture empties both and leaves a 0 x 0 sprite.
 */
#include "engine/Sprite.h"

namespace eng {

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::createWithTexture(const Texture* texture) {
    auto* s = create();
    s->setTexture(texture);
    return s;
}

bool Sprite::init() {
    className_ = "Sprite";
    anchor_ = {0.5f, 0.5f};
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    init();
    setImage(file);
    return true;
}

void Sprite::setImage(const std::string& file) {
    image_ = file;
    setContentSize(TextureCache::instance().addImage(file)->size);
}

void Sprite::setTexture(const Texture* texture) {
    if (!texture) {
        image_.clear();
        setContentSize({});
        return;
    }
    // Only the name is kept, so the sprite holds no pointer to the texture after this call.
    image_ = texture->name;
    setContentSize(texture->size);
}

}  // namespace eng
