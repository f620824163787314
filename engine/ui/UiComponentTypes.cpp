/*
 * Teaches the component registry how to fill UI components from named fields. Each registration
 * pairs a type name with a function that receives a component and a FieldReader and copies fields
 * into its members. Plain public members are read in place; state kept behind setters is read into
 * a local first and then handed over, usually as the last step so that the other fields are
 * already loaded. Parts shared by several components, such as graphics, selectables, anchors and
 * bindings, go through the helpers ahead of the registration function. The quoted names are the
 * data format: renaming a C++ member is harmless to content, renaming its string is not.
 */
#include "engine/ui/UiComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLine.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

// Serves Label's alignment, Text3D's anchor and VerticalLayoutGroup's childAlignment, so one
// spelling of the nine positions holds for them all. A position added to TextAnchor needs a row
// here before content can name it.
void ReadAnchor(FieldReader& r, std::string_view key, TextAnchor& out) {
    r.ReadEnum(key, out,
               {{"UpperLeft", TextAnchor::UpperLeft},
                {"UpperCenter", TextAnchor::UpperCenter},
                {"UpperRight", TextAnchor::UpperRight},
                {"MiddleLeft", TextAnchor::MiddleLeft},
                {"MiddleCenter", TextAnchor::MiddleCenter},
                {"MiddleRight", TextAnchor::MiddleRight},
                {"LowerLeft", TextAnchor::LowerLeft},
                {"LowerCenter", TextAnchor::LowerCenter},
                {"LowerRight", TextAnchor::LowerRight}});
}

// Reads the members that Image, UiLine and Label inherit from Graphic. A new graphic type should
// call it from its own reader, or its colour and raycastTarget cannot be set from data.
void ReadGraphic(Graphic& g, FieldReader& r) {
    r.Read("color", g.color);
    r.Read("raycastTarget", g.raycastTarget);
}

// The common part of Button, Toggle, Slider, InputField and Dropdown, which call it before reading
// their own fields.
void ReadSelectable(Selectable& s, FieldReader& r) {
    r.Read("interactable", s.interactable);
    r.ReadRef("targetGraphic", s.targetGraphic);
    // The four tint colours sit in a nested object, so they are read through that object's reader
    // t; asking r for "normal" would look one level too high.
    r.ReadObject("tint", [&](FieldReader& t) {
        t.Read("normal", s.tint.normal);
        t.Read("highlighted", s.tint.highlighted);
        t.Read("pressed", s.tint.pressed);
        t.Read("disabled", s.tint.disabled);
    });
}

// Bindings name their objects, so copies keep them as they are: only content adds to out.
void ReadBindings(FieldReader& r, std::string_view key, std::vector<OperationBinding>& out) {
    // The callback runs for the elements of the list with a reader of their own. The binding is
    // built afresh inside it, so an argument given by one element cannot carry over to the next.
    r.ReadList(key, [&](FieldReader& b) {
        OperationBinding binding;
        // Object and operation are both required. The argument is not checked for, so a binding
        // may leave it out.
        if (!b.Has("object") || !b.Has("operation")) b.Fail("object", "a binding names an object and an operation");
        b.Read("object", binding.object);
        b.Read("operation", binding.operation);
        b.Read("argument", binding.argument);
        out.push_back(std::move(binding));
    });
}

void ReadFit(FieldReader& r, std::string_view key, FitMode& out) {
    r.ReadEnum(key, out, {{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}});
}

} // namespace

void RegisterUiComponentTypes() {
    ComponentTypes::Register<RectTransform>("RectTransform", [](RectTransform& rt, FieldReader& r) {
        // The locals start from the component's present values, so whatever Read leaves untouched
        // is written back unchanged. Starting from zeros instead would reset a pivot or size that
        // the data does not mention.
        Vec2 anchorMin = rt.AnchorMin(), anchorMax = rt.AnchorMax(), pivot = rt.Pivot();
        Vec2 sizeDelta = rt.SizeDelta(), position = rt.AnchoredPosition();
        r.Read("anchorMin", anchorMin);
        r.Read("anchorMax", anchorMax);
        r.Read("pivot", pivot);
        r.Read("sizeDelta", sizeDelta);
        r.Read("anchoredPosition", position);
        r.Read("mirror", rt.mirror);
        // Both anchor corners go through one setter, which is why each must be known before the
        // call, even when the data changes only one of them.
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(sizeDelta);
        rt.SetAnchoredPosition(position);
    });
    ComponentTypes::Register<Canvas>("Canvas", [](Canvas& c, FieldReader& r) {
        // Enum values are matched by name rather than by number, so reordering the enumerators
        // does not change what existing content means.
        r.ReadEnum("mode", c.mode, {{"ScreenSpace", CanvasMode::ScreenSpace}, {"WorldSpace", CanvasMode::WorldSpace}});
        r.Read("sortOrder", c.sortOrder);
        r.Read("referenceResolution", c.referenceResolution);
        r.Read("matchWidthOrHeight", c.matchWidthOrHeight);
    });
    ComponentTypes::Register<Image>("Image", [](Image& i, FieldReader& r) {
        // The inherited fields come first, then the image's own; the helper takes a Graphic
        // reference, so it writes straight into this image.
        ReadGraphic(i, r);
        r.Read("sprite", i.sprite);
        r.ReadEnum("fillMethod", i.fillMethod,
                   {{"None", FillMethod::None},
                    {"Horizontal", FillMethod::Horizontal},
                    {"Vertical", FillMethod::Vertical},
                    {"Radial360", FillMethod::Radial360}});
        r.Read("fillAmount", i.fillAmount);
        r.Read("fillOrigin", i.fillOrigin);
        r.Read("fillClockwise", i.fillClockwise);
        r.Read("sliceBorder", i.sliceBorder);
        r.Read("sliceSize", i.sliceSize);
        r.Read("flipWhenMirrored", i.flipWhenMirrored);
    });
    ComponentTypes::Register<UiLine>("UiLine", [](UiLine& l, FieldReader& r) {
        ReadGraphic(l, r);
        r.Read("width", l.width);
    });
    ComponentTypes::Register<Label>("Label", [](Label& l, FieldReader& r) {
        ReadGraphic(l, r);
        r.Read("text", l.text);
        r.Read("fontSize", l.fontSize);
        ReadAnchor(r, "alignment", l.alignment);
        r.Read("wrap", l.wrap);
        r.Read("bestFit", l.bestFit);
        r.Read("minSize", l.minSize);
        r.Read("maxSize", l.maxSize);
        r.Read("language", l.language);
        r.Read("rightToLeftWhenMirrored", l.rightToLeftWhenMirrored);
    });
    ComponentTypes::Register<Text3D>("Text3D", [](Text3D& t, FieldReader& r) {
        r.Read("text", t.text);
        r.Read("fontSize", t.fontSize);
        r.Read("characterSize", t.characterSize);
        ReadAnchor(r, "anchor", t.anchor);
        r.Read("followsUiDirection", t.followsUiDirection);
        r.Read("color", t.color);
        r.Read("language", t.language);
    });
    ComponentTypes::Register<FadeGroup>("FadeGroup", [](FadeGroup& g, FieldReader& r) {
        r.Read("alpha", g.alpha);
        r.Read("interactable", g.interactable);
        r.Read("blocksTouches", g.blocksTouches);
    });
    // RectMask takes no fields, but it still has to be registered for its type name to be known to
    // the registry.
    ComponentTypes::Register<RectMask>("RectMask", [](RectMask&, FieldReader&) {});
    ComponentTypes::Register<Button>("Button", [](Button& b, FieldReader& r) {
        ReadSelectable(b, r);
        // Bindings are collected in the button's own list, in the order the data gives them.
        ReadBindings(r, "onClick", b.bindings);
    });
    ComponentTypes::Register<Toggle>("Toggle", [](Toggle& t, FieldReader& r) {
        ReadSelectable(t, r);
        r.ReadRef("graphic", t.graphic);
        // isOn is private to Toggle, so it is read into a local that starts from the current
        // state. The silent setter then stores it and switches the graphic if that reference
        // resolves, without running onValueChanged handlers during loading.
        bool on = t.IsOn();
        r.Read("isOn", on);
        t.SetIsOnWithoutNotify(on);
    });
    ComponentTypes::Register<Slider>("Slider", [](Slider& s, FieldReader& r) {
        ReadSelectable(s, r);
        r.Read("minValue", s.minValue);
        r.Read("maxValue", s.maxValue);
        r.Read("wholeNumbers", s.wholeNumbers);
        r.ReadEnum("direction", s.direction,
                   {{"LeftToRight", SliderDirection::LeftToRight},
                    {"RightToLeft", SliderDirection::RightToLeft},
                    {"BottomToTop", SliderDirection::BottomToTop},
                    {"TopToBottom", SliderDirection::TopToBottom}});
        r.ReadRef("fillRect", s.fillRect);
        r.ReadRef("handleRect", s.handleRect);
        // The value is handed over last, so the setter runs with the loaded minValue, maxValue and
        // wholeNumbers in place rather than the defaults. Keep new fields that bear on the value
        // above this point.
        float value = s.Value();
        r.Read("value", value);
        s.SetValueWithoutNotify(value);
    });
    ComponentTypes::Register<InputField>("InputField", [](InputField& f, FieldReader& r) {
        ReadSelectable(f, r);
        r.ReadRef("textComponent", f.textComponent);
        r.ReadRef("placeholder", f.placeholder);
        r.Read("characterLimit", f.characterLimit);
        // The text goes in after characterLimit and the two component references, so that SetText
        // finds them already read. The local is moved from, so it must not be used afterwards.
        std::string text = f.Text();
        r.Read("text", text);
        f.SetText(std::move(text));
    });
    ComponentTypes::Register<Dropdown>("Dropdown", [](Dropdown& d, FieldReader& r) {
        ReadSelectable(d, r);
        r.ReadRef("captionText", d.captionText);
        r.Read("options", d.options);
        r.Read("itemHeight", d.itemHeight);
        r.Read("listHeight", d.listHeight);
        r.Read("itemFontSize", d.itemFontSize);
        r.Read("listSprite", d.listSprite);
        r.Read("listColor", d.listColor);
        r.Read("itemColor", d.itemColor);
        r.Read("selectedColor", d.selectedColor);
        r.Read("textColor", d.textColor);
        // The value is applied after options and captionText, because a selection refers to the
        // options; set earlier, it would meet the list from before loading.
        int value = d.Value();
        r.Read("value", value);
        d.SetValueWithoutNotify(value);
    });
    ComponentTypes::Register<ScrollView>("ScrollView", [](ScrollView& s, FieldReader& r) {
        r.ReadRef("content", s.content);
        r.ReadRef("viewport", s.viewport);
        r.Read("horizontal", s.horizontal);
        r.Read("vertical", s.vertical);
        r.Read("clamped", s.clamped);
    });
    ComponentTypes::Register<PointerEventTrigger>("PointerEventTrigger", [](PointerEventTrigger& t, FieldReader& r) {
        // Each event has its own key holding a list of bindings, so one trigger can react to
        // several events and run several operations for each. An event added to PointerEventType
        // needs a pair here to be reachable from data.
        const std::pair<std::string_view, PointerEventType> events[] = {
            {"down", PointerEventType::Down},         {"up", PointerEventType::Up},
            {"click", PointerEventType::Click},       {"beginDrag", PointerEventType::BeginDrag},
            {"drag", PointerEventType::Drag},         {"endDrag", PointerEventType::EndDrag},
            {"enter", PointerEventType::Enter},       {"exit", PointerEventType::Exit}};
        for (auto [key, type] : events) {
            // A fresh list per key keeps the bindings of one event from being bound again to the
            // next. ReadBindings only fills a vector, so the event type is attached here, one Bind
            // per entry.
            std::vector<OperationBinding> bindings;
            ReadBindings(r, key, bindings);
            for (OperationBinding& b : bindings) t.Bind(type, std::move(b));
        }
    });
    ComponentTypes::Register<VerticalLayoutGroup>("VerticalLayoutGroup", [](VerticalLayoutGroup& g, FieldReader& r) {
        // Padding is a nested object with four sides, read through its own reader p, while the
        // remaining fields belong to the group itself.
        r.ReadObject("padding", [&](FieldReader& p) {
            p.Read("left", g.padding.left);
            p.Read("right", g.padding.right);
            p.Read("top", g.padding.top);
            p.Read("bottom", g.padding.bottom);
        });
        r.Read("spacing", g.spacing);
        ReadAnchor(r, "childAlignment", g.childAlignment);
        r.Read("childControlWidth", g.childControlWidth);
        r.Read("childControlHeight", g.childControlHeight);
        r.Read("childForceExpandWidth", g.childForceExpandWidth);
        r.Read("childForceExpandHeight", g.childForceExpandHeight);
    });
    ComponentTypes::Register<ContentSizeFitter>("ContentSizeFitter", [](ContentSizeFitter& f, FieldReader& r) {
        // The two axes are read independently, so a fitter can size its height to the content and
        // leave its width unconstrained.
        ReadFit(r, "horizontalFit", f.horizontalFit);
        ReadFit(r, "verticalFit", f.verticalFit);
    });
}

} // namespace engine
