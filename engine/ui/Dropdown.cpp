/*
 * Keeps a chosen index within the option list and builds the popup for picking another from
 * scratch at each opening. Show puts two branches under the canvas's object: a full-size blocker
 * and the list, whose scrolled content has one button per option. Those buttons call SetValue and
 * then Hide, which tears both branches down; a set list_ is what counts as open. LateUpdate clamps
 * the value again and refreshes the caption, so edits to the options need no call.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

RectTransform* AddRect(GameObject& o, const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot) {
    auto* rt = o.AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(Vec2(0.0f));
    rt->SetAnchoredPosition(Vec2(0.0f));
    return rt;
}

} // namespace

void Dropdown::SetValueWithoutNotify(int value) {
    // With no options the value rests at 0, which is then not a valid index; readers of options
    // must test for empty first, as LateUpdate does.
    value_ = options.empty() ? 0 : Mathf::Clamp(value, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int value) {
    int before = value_;
    SetValueWithoutNotify(value);
    if (value_ == before) return;
    // Iterates over a copy, so a handler may add or remove handlers without invalidating the loop.
    std::vector<std::function<void(int)>> handlers = onValueChanged;
    for (auto& h : handlers) h(value_);
}

void Dropdown::LateUpdate() {
    Selectable::LateUpdate();
    SetValueWithoutNotify(value_); // the options may have changed
    std::string text = options.empty() ? std::string() : options[static_cast<size_t>(value_)];
    // The caption is written only when the text differs from the last one written; shownValid_
    // forces the first write, even of an empty text.
    if (Label* caption = captionText.get(); caption && (!shownValid_ || text != shown_)) {
        caption->text = text;
        shown_ = std::move(text);
        shownValid_ = true;
    }
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    Canvas* canvas = GetComponentInParent<Canvas>();
    RectTransform* self = GetComponent<RectTransform>();
    if (!canvas || !self) return;
    Transform& root = canvas->transform();
    const auto* rootRect = root.gameObject().GetComponent<RectTransform>();
    // The popup hangs under the canvas, not under the dropdown, so its handlers hold a Ref they
    // can test instead of a bare this.
    Ref<Dropdown> me(this);

    // A see-through cover under the list: a tap outside the list closes it.
    GameObject* blocker = GameObject::Create("Dropdown Blocker", &root);
    AddRect(*blocker, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f));
    // Alpha 0 hides the image, but raycastTarget stays true, so it still catches the touches.
    blocker->AddComponent<Image>()->color = Vec4(0.0f);
    blocker->AddComponent<Button>()->onClick.push_back([me] {
        if (me) me->Hide();
    });

    // The list hangs under the dropdown (above it when there is no room below), as wide as it.
    auto corners = self->WorldCorners();
    // Corners go from world space into the canvas's own space, where itemHeight and listHeight are
    // measured. Corner 0 is bottom left, 1 top left and 3 bottom right.
    Vec2 bottomLeft(root.InverseTransformPoint(corners[0])), topLeft(root.InverseTransformPoint(corners[1]));
    float width = glm::distance(bottomLeft, Vec2(root.InverseTransformPoint(corners[3])));
    float contentHeight = itemHeight * static_cast<float>(options.size());
    float height = std::min(contentHeight, listHeight);
    Rect place{bottomLeft - Vec2(0.0f, height), bottomLeft + Vec2(width, 0.0f)};
    // With the canvas's low edge at -540, a dropdown bottom at -300 and a height of 480, the list
    // would reach -780, so it stands on the top edge instead.
    if (rootRect && place.min.y < rootRect->LocalRect().min.y) place = {topLeft, topLeft + Vec2(width, height)};

    // Created after the blocker, so in sibling order it lies above it.
    GameObject* list = GameObject::Create("Dropdown List", &root);
    AddRect(*list, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 1.0f))->SetRectInParent(place);
    auto* background = list->AddComponent<Image>();
    background->sprite = listSprite;
    background->color = listColor;
    list->AddComponent<RectMask>();
    auto* scroll = list->AddComponent<ScrollView>();
    scroll->horizontal = false;

    GameObject* content = GameObject::Create("Content", &list->transform());
    RectTransform* contentRect = AddRect(*content, Vec2(0.0f, 1.0f), Vec2(1.0f), Vec2(0.5f, 1.0f));
    contentRect->SetSizeDelta(Vec2(0.0f, contentHeight));
    // Start scrolled so that the chosen option shows.
    float scrolled = static_cast<float>(value_) * itemHeight - (height - itemHeight) * 0.5f;
    // Centres the chosen row, within the scroll range. For 10 options of 80 in a list of 480,
    // value 7 gives 560 - 200 = 360, cut to 320; value 2 gives -40, raised to 0.
    contentRect->SetAnchoredPosition(Vec2(0.0f, Mathf::Clamp(scrolled, 0.0f, std::max(0.0f, contentHeight - height))));
    scroll->content = contentRect;

    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), &content->transform());
        RectTransform* itemRect = AddRect(*item, Vec2(0.0f, 1.0f), Vec2(1.0f), Vec2(0.5f, 1.0f));
        itemRect->SetSizeDelta(Vec2(0.0f, itemHeight));
        itemRect->SetAnchoredPosition(Vec2(0.0f, -itemHeight * static_cast<float>(i)));
        item->AddComponent<Image>()->color = static_cast<int>(i) == value_ ? selectedColor : itemColor;
        item->AddComponent<Button>()->onClick.push_back([me, i] {
            if (!me) return;
            me->SetValue(static_cast<int>(i));
            me->Hide();
        });
        GameObject* text = GameObject::Create("Label", &item->transform());
        AddRect(*text, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f))->SetSizeDelta(Vec2(-40.0f, 0.0f));
        auto* label = text->AddComponent<Label>();
        label->text = options[i];
        label->fontSize = itemFontSize;
        label->color = textColor;
        label->alignment = TextAnchor::MiddleLeft;
        label->wrap = false;
    }
    blocker_ = blocker;
    list_ = list;
}

void Dropdown::Hide() {
    // Empty refs are skipped, so hiding a closed dropdown does nothing. Deactivating first takes
    // each branch out of use at once.
    for (Ref<GameObject>* part : {&list_, &blocker_}) {
        if (GameObject* o = part->get()) {
            o->SetActive(false);
            Destroy(o);
        }
        *part = nullptr;
    }
}

} // namespace engine
