#include "engine/ui/Text3D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

const std::string& Text3D::Language() const {
    return language.empty() ? UiSystem::Of(gameObject().engine()).TextLanguage() : language;
}

void Text3D::OnEnable() { UiSystem::Of(gameObject().engine()).Add(*this); }
void Text3D::OnDisable() { UiSystem::Of(gameObject().engine()).Remove(*this); }

void Text3D::Draw(UiDrawBatch& batch) const {
    if (text.empty()) return;
    Vec2 size = measured_.Measure(text, fontSize, 0.0f, false, Language());
    const TextAnchor anchor = followsUiDirection && UiSystem::Of(gameObject().engine()).RightToLeft() ? Mirrored(this->anchor) : this->anchor;
    Vec2 origin(-HorizontalFraction(anchor) * size.x, -VerticalFraction(anchor) * size.y);
    UiDrawItem& item = batch.items.emplace_back();
    item.kind = UiDrawItem::Kind::Text;
    // Where its body is drawn: on a moving car the physics pose runs up to a step ahead, and the
    // plate's text would sink into the bodywork.
    item.matrix = glm::scale(RigidBody::RenderMatrix(transform()), Vec3(characterSize));
    item.rect = {origin, origin + size};
    item.color = color;
    item.text = text;
    item.fontSize = fontSize;
    item.alignment = anchor;
    item.wrap = false;
    item.language = Language();
}

} // namespace engine
