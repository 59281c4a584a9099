/*
 * Describes to the component registry how templates fill in UI components. Each Describe function
 * lists a type's JSON keys with the member, setter or custom reader behind them, and
 * RegisterUiComponents hands these to the registry together with the names of the enumerations.
 * Values that depend on each other need more than a field list: RectTransform has a reader of its
 * own that gathers the whole object first, and Image has a check that settles the fill origin
 * against the fill method.
 */
#include "engine/ui/UiTypes.h"

#include "engine/physics/PhysicsRegistration.h"

#include <memory>
#include <string>

#include "engine/platform/AudioTypes.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/detail/TypeRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"

namespace engine {

namespace {

using namespace fields;

void RegisterEnumNames() {
    EnumNames<eRenderMode>({{"ScreenSpaceOverlay", eRenderMode::ScreenSpaceOverlay},
                            {"ScreenSpaceCamera", eRenderMode::ScreenSpaceCamera},
                            {"WorldSpace", eRenderMode::WorldSpace}});
    EnumNames<eScaleMode>({{"ConstantPixelSize", eScaleMode::ConstantPixelSize},
                           {"ScaleWithScreenSize", eScaleMode::ScaleWithScreenSize}});
    EnumNames<eImageType>(
        {{"Simple", eImageType::Simple}, {"Sliced", eImageType::Sliced}, {"Filled", eImageType::Filled}});
    EnumNames<eFillMethod>({{"Horizontal", eFillMethod::Horizontal},
                            {"Vertical", eFillMethod::Vertical},
                            {"Radial360", eFillMethod::Radial360}});
    EnumNames<eTextAlignment>({{"TopLeft", eTextAlignment::TopLeft},
                               {"Top", eTextAlignment::Top},
                               {"TopRight", eTextAlignment::TopRight},
                               {"Left", eTextAlignment::Left},
                               {"Center", eTextAlignment::Center},
                               {"Right", eTextAlignment::Right},
                               {"BottomLeft", eTextAlignment::BottomLeft},
                               {"Bottom", eTextAlignment::Bottom},
                               {"BottomRight", eTextAlignment::BottomRight}});
    EnumNames<eFontStyle>({{"Normal", eFontStyle::Normal}, {"Bold", eFontStyle::Bold}});
}

void DescribeCanvas(FieldList<Canvas>& f) {
    f.Field("RenderMode", &Canvas::RenderMode).Field("SortOrder", &Canvas::SortOrder);
    EnabledField(f);
}

void DescribeCanvasScaler(FieldList<CanvasScaler>& f) {
    f.Field("ScaleMode", &CanvasScaler::ScaleMode)
        .Custom("ReferenceResolution",
                [](CanvasScaler& o, const Json& j, ReadContext& c) {
                    // Read into a local first, so a rejected resolution never reaches the scaler.
                    // Zero is refused as well as negative sizes.
                    Vector2 v;
                    ReadValue(j, v, c);
                    if (v.x <= 0 || v.y <= 0) c.Fail("the reference resolution is pixels, above 0");
                    o.ReferenceResolution = v;
                })
        .Custom("MatchWidthOrHeight", Ranged(&CanvasScaler::MatchWidthOrHeight, 0.0f, 1.0f))
        .Custom("ScaleFactor", Ranged(&CanvasScaler::ScaleFactor, 1e-3f, 1000.0f));
    EnabledField(f);
}

// ---- RectTransform: read whole, then applied in one order (anchors, pivot, size, position, offsets), so the
// outcome never depends on the order keys are written in.

struct RectLayout {
    // One bit per key, so that several can be tested at once: both anchors given make 1 | 2 = 3,
    // both offsets 32 | 64 = 96.
    enum : unsigned {
        kAnchorMin = 1,
        kAnchorMax = 2,
        kPivot = 4,
        kAnchoredPosition = 8,
        kSizeDelta = 16,
        kOffsetMin = 32,
        kOffsetMax = 64
    };
    Vector2 AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta, OffsetMin, OffsetMax;
    // The keys that were present. A vector above means something only while its bit is set here;
    // otherwise the transform's own value has to stand.
    unsigned Given = 0;
};

// Makes the reader for one key: it stores the vector and then marks it as given. The flag and the
// member are passed separately, so each line of the table below must pair the two that belong
// together.
template <unsigned Flag> auto RectField(Vector2 RectLayout::*i_Member) {
    return [i_Member](RectLayout& o, const Json& j, ReadContext& c) {
        ReadValue(j, o.*i_Member, c);
        o.Given |= Flag;
    };
}

const FieldList<RectLayout>& RectFields() {
    static const FieldList<RectLayout> fields = [] {
        FieldList<RectLayout> f;
        f.Custom("AnchorMin", RectField<RectLayout::kAnchorMin>(&RectLayout::AnchorMin))
            .Custom("AnchorMax", RectField<RectLayout::kAnchorMax>(&RectLayout::AnchorMax))
            .Custom("Pivot", RectField<RectLayout::kPivot>(&RectLayout::Pivot))
            .Custom("AnchoredPosition", RectField<RectLayout::kAnchoredPosition>(&RectLayout::AnchoredPosition))
            .Custom("SizeDelta", RectField<RectLayout::kSizeDelta>(&RectLayout::SizeDelta))
            .Custom("OffsetMin", RectField<RectLayout::kOffsetMin>(&RectLayout::OffsetMin))
            .Custom("OffsetMax", RectField<RectLayout::kOffsetMax>(&RectLayout::OffsetMax));
        return f;
    }();
    return fields;
}

// Expects a component that really is a RectTransform, since the cast is unchecked. All checks come
// before the first setter, so a rejected layout leaves the transform as it was. Keys that are
// absent cause no setter call.
void ReadRectTransform(Component* i_Component, const Json& j, ReadContext& c) {
    auto& rt = *static_cast<RectTransform*>(i_Component);
    // A null-terminated list of keys for the field reader to pass over: "type" names the component
    // and is no layout field.
    static const char* const skip[] = {"type", nullptr};
    RectLayout s;
    RectFields().Read(s, j, c, skip);
    // Offsets and position with size are two ways to state the same rectangle. Mixing them is
    // refused, even one key of each such as OffsetMin with SizeDelta, because the later setter
    // would override part of the earlier one.
    const bool offsets = s.Given & (RectLayout::kOffsetMin | RectLayout::kOffsetMax);
    if (offsets && (s.Given & (RectLayout::kAnchoredPosition | RectLayout::kSizeDelta))) {
        ReadContext::Scope key(c, s.Given & RectLayout::kOffsetMin ? "OffsetMin" : "OffsetMax");
        c.Fail("offsets place the corners themselves: give OffsetMin and OffsetMax, or AnchoredPosition and "
               "SizeDelta, not both");
    }
    // A missing anchor is taken from the transform, so the order is checked on the pair that will
    // result. If only AnchorMin is given with x 0.5 and the current AnchorMax has x 0.25, this
    // fails. Equal anchors pass.
    const Vector2 min = s.Given & RectLayout::kAnchorMin ? s.AnchorMin : rt.AnchorMin();
    const Vector2 max = s.Given & RectLayout::kAnchorMax ? s.AnchorMax : rt.AnchorMax();
    if (min.x > max.x || min.y > max.y) {
        ReadContext::Scope key(c, s.Given & RectLayout::kAnchorMax ? "AnchorMax" : "AnchorMin");
        c.Fail("AnchorMax must not lie left of or below AnchorMin");
    }
    // Both anchors are set in one call, so the transform is never given a new minimum with an old
    // maximum that lies below it.
    if (s.Given & (RectLayout::kAnchorMin | RectLayout::kAnchorMax)) rt.SetAnchors(min, max);
    if (s.Given & RectLayout::kPivot) rt.SetPivot(s.Pivot);
    if (s.Given & RectLayout::kSizeDelta) rt.SetSizeDelta(s.SizeDelta);
    if (s.Given & RectLayout::kAnchoredPosition) rt.SetAnchoredPosition(s.AnchoredPosition);
    if (s.Given & RectLayout::kOffsetMin) rt.SetOffsetMin(s.OffsetMin);
    if (s.Given & RectLayout::kOffsetMax) rt.SetOffsetMax(s.OffsetMax);
}

// Goes to the registry directly with three functions: one that supplies the component, one that
// reads it and one that recognises it. Registering by hand lets the first return an existing
// rectangle and the second see the whole object at once.
void RegisterRectTransform() {
    ComponentRegistry::Add(
        "RectTransform",
        // Graphics and canvases add their rectangle themselves; a listed one is then the same rectangle.
        [](GameObject* i_Object) -> Component* { return EnsureRectTransform(i_Object); }, ReadRectTransform,
        [](const Component* i_Component) { return dynamic_cast<const RectTransform*>(i_Component) != nullptr; });
}

void DescribeCanvasGroup(FieldList<CanvasGroup>& f) {
    f.Custom("Alpha", Setter(&CanvasGroup::SetAlpha, 0.0f, 1.0f))
        .Custom("Interactable", Setter(&CanvasGroup::SetInteractable))
        .Custom("BlocksRaycasts", Setter(&CanvasGroup::SetBlocksRaycasts))
        .Custom("IgnoreParentGroups", Setter(&CanvasGroup::SetIgnoreParentGroups));
    EnabledField(f);
}

// What every graphic has: colour, material, whether pointers hit it, and the enabled flag.
template <class T> void GraphicFields(FieldList<T>& f) {
    // T is Image or Text, but these setters belong to their base, so Graphic is named explicitly.
    f.Custom("Color", Setter<Graphic>(&Graphic::SetColor))
        .Custom("Material", Setter<Graphic>(&Graphic::SetMaterial))
        .Custom("RaycastTarget", Member(&Graphic::RaycastTarget));
    EnabledField(f);
}

// Where a fill starts, by number or by name; the names depend on the fill method.
struct FillOriginName {
    const char* Name;
    eFillMethod Method;
    int Value;
};
// The same word can occur under several methods with its own constant: "Top" is one entry for
// Vertical and another for Radial360. A lookup must therefore match both method and name.
constexpr FillOriginName kFillOrigins[] = {
    {"Left", eFillMethod::Horizontal, kFillOriginLeft},
    {"Right", eFillMethod::Horizontal, kFillOriginRight},
    {"Bottom", eFillMethod::Vertical, kFillOriginBottom},
    {"Top", eFillMethod::Vertical, kFillOriginTop},
    {"Bottom", eFillMethod::Radial360, kFillOriginRadialBottom},
    {"Right", eFillMethod::Radial360, kFillOriginRadialRight},
    {"Top", eFillMethod::Radial360, kFillOriginRadialTop},
    {"Left", eFillMethod::Radial360, kFillOriginRadialLeft},
};

const char* MethodName(eFillMethod i_Method) { return EnumTable<eFillMethod>::NameOf(i_Method); }

void DescribeImage(FieldList<Image>& f) {
    GraphicFields(f);
    f.Custom("Sprite", Setter(&Image::SetSprite))
        .Field("Type", &Image::Type)
        .Field("FillMethod", &Image::FillMethod)
        .Custom("FillAmount", Ranged(&Image::FillAmount, 0.0f, 1.0f))
        .Custom("FillOrigin",
                [](Image& o, const Json& j, ReadContext& c) {
                    // Names are resolved once the fill method is known (CheckImage).
                    if (j.is_string()) return;
                    // Only the number is stored here. Its upper limit depends on the fill method,
                    // which may be written later in the same object, so CheckImage tests the
                    // range.
                    ReadValue(j, o.FillOrigin, c);
                })
        .Field("FillClockwise", &Image::FillClockwise)
        .Custom("BorderScale", Ranged(&Image::BorderScale, 1e-3f, 1000.0f));
}

// Settles FillOrigin once the image's other fields are in place. A name is searched among the
// origins of the final fill method: "Top" works for Vertical and Radial360, while for Horizontal
// it fails and the message offers "Left, Right".
void CheckImage(Image& o, const Json& j, ReadContext& c) {
    auto origin = j.find("FillOrigin");
    if (origin != j.end() && origin->is_string()) {
        ReadContext::Scope s(c, "FillOrigin");
        const std::string& name = origin->get_ref<const std::string&>();
        std::string names;
        for (const FillOriginName& n : kFillOrigins)
            if (n.Method == o.FillMethod) {
                if (name == n.Name) {
                    // The table holds valid values for its method, so a resolved name skips the
                    // range check below.
                    o.FillOrigin = n.Value;
                    return;
                }
                // Gathers the names that would have been accepted, for the error after the loop.
                names += (names.empty() ? "" : ", ") + std::string(n.Name);
            }
        c.Fail("unknown origin \"" + name + "\" of a " + MethodName(o.FillMethod) + " fill (expected one of: " + names +
               ")");
    }
    // Radial fills have four origins, 0 to 3, and the straight ones two, 0 and 1. This also runs
    // when the JSON gives no origin, so an image that already has origin 3 is rejected if its
    // method becomes Horizontal.
    const int last = o.FillMethod == eFillMethod::Radial360 ? 3 : 1;
    if (o.FillOrigin < 0 || o.FillOrigin > last) {
        ReadContext::Scope s(c, "FillOrigin");
        c.Fail("a " + std::string(MethodName(o.FillMethod)) + " fill starts at 0 to " + std::to_string(last));
    }
}

void DescribeText(FieldList<Text>& f) {
    GraphicFields(f);
    f.Custom("Text",
             [](Text& o, const Json& j, ReadContext& c) {
                 std::string text;
                 ReadValue(j, text, c);
                 // The string goes through the setter, unlike the fields below that are written
                 // straight to their members.
                 o.SetText(text);
             })
        .Custom("FontSize", Ranged(&Text::FontSize, 1.0f, 2000.0f))
        .Field("Alignment", &Text::Alignment)
        .Field("FontStyle", &Text::FontStyle)
        .Field("Wrap", &Text::Wrap)
        .Field("RichText", &Text::RichText)
        .Custom("LineSpacing", Ranged(&Text::LineSpacing, 0.0f, 100.0f))
        .Field("OutlineColor", &Text::OutlineColor)
        .Custom("OutlineWidth", Ranged(&Text::OutlineWidth, 0.0f, 1000.0f));
}

// Finds the graphic by object name, with null clearing the target. A missing object and an object
// without a graphic are separate errors, so the designer can tell a wrong name from a missing
// component.
void ReadTargetGraphic(Button& o, const Json& j, ReadContext& c) {
    if (j.is_null()) {
        o.TargetGraphic = nullptr;
        return;
    }
    std::string name;
    ReadValue(j, name, c);
    // A template's children are built before its components are read, so the descendants exist here; the
    // object's own graphic must be listed before the button.
    GameObject* self = o.GetGameObject();
    // The button's own object is tried first, so it wins over a descendant of the same name.
    GameObject* target = self->Name() == name ? self : self->FindDescendant(name);
    if (!target)
        c.Fail("no object \"" + name + "\" below \"" + self->Name() +
               "\" (the target graphic is the button's own or one of its descendants')");
    // Asks for the base class, so an Image or a Text will do.
    Graphic* graphic = target->GetComponent<Graphic>();
    if (!graphic) c.Fail("object \"" + name + "\" has no Image or Text");
    o.TargetGraphic = graphic;
}

// Interactable goes through its setter, while Colors is read as a nested record in which absent
// entries keep their values.
void DescribeButton(FieldList<Button>& f) {
    f.Custom("Interactable", Setter(&Button::SetInteractable))
        .Field("Colors", &Button::Colors)
        .Custom("TargetGraphic", ReadTargetGraphic);
    EnabledField(f);
}

} // namespace

// Image is the only type here registered with a check to follow its fields, because its fill
// origin cannot be judged key by key. The strings are the type names templates use, so renaming
// one breaks the templates that mention it.
void RegisterUiComponents() {
    RegisterEnumNames();
    Register<Canvas>("Canvas", DescribeCanvas);
    Register<CanvasScaler>("CanvasScaler", DescribeCanvasScaler);
    RegisterRectTransform();
    Register<CanvasGroup>("CanvasGroup", DescribeCanvasGroup);
    Register<Image>("Image", DescribeImage, CheckImage);
    Register<Text>("Text", DescribeText);
    Register<Button>("Button", DescribeButton);
}

// Gathers the registration of the separate modules in one call. A new family of components needs
// its own call here before templates can name its types through this entry point.
void RegisterEngineComponents() {
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterPhysicsComponents();
}

} // namespace engine
