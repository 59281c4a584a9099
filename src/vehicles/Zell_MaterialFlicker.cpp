/*
 * Flashes a renderer between its initial colour and a flicker colour for a set time, then switches
 * its own object off. Start must run first, as it finds the renderer, records the initial colour
 * and sets the flag without which the flash ends at once. Colour changes go through SetColor,
 * which picks the way to write them from PropertyType.
 */
#include "vehicles/Zell_MaterialFlicker.h"

#include "core/ConfigFields.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace {

constexpr const char* kMainColor = "_Color";

} // namespace

Zell_MaterialFlicker::Zell_MaterialFlicker() = default;
Zell_MaterialFlicker::~Zell_MaterialFlicker() = default;

// The flag is set last, so a missing renderer, material or property leaves it false.
void Zell_MaterialFlicker::Start() {
    m_PropertyFound = false;
    if (!TargetRenderer) TargetRenderer = GetComponentInChildren<engine::Renderer>(true);
    engine::Renderer* renderer = TargetRenderer.Get();
    if (!renderer) return;
    const std::shared_ptr<engine::Material>& material = renderer->GetSharedMaterial();
    if (!material || !material->HasProperty(PropertyName)) return;
    if (PropertyType == ::PropertyType::PropertyName) {
        m_PropertyID = 0;
        m_InitialFlickerColor = material->GetColor(PropertyName);
    } else {
        m_InitialFlickerColor = material->GetColor(kMainColor);
    }
    m_PropertyFound = true;
}

void Zell_MaterialFlicker::StartFlicker() {
    if (engine::Renderer* renderer = TargetRenderer.Get())
        StartRoutine(Flicker(renderer, m_InitialFlickerColor, FlickerColor, FlickerSpeed, FlickerDuration));
}

void Zell_MaterialFlicker::ResetColor() {
    if (engine::Renderer* renderer = TargetRenderer.Get()) SetColor(renderer, m_InitialFlickerColor);
}

// Only the end of the flash is measured on this clock; the waits between colours do not use it.
double Zell_MaterialFlicker::Clock() const {
    return timeScaling == TimeScaling::Unscaled ? double(engine::Time::UnscaledTime())
                                                : double(engine::Time::CurrentTime());
}

engine::Routine Zell_MaterialFlicker::Flicker(engine::Renderer* i_Renderer, engine::Color i_InitialColor,
                                              engine::Color i_FlickerColor, float i_FlickerSpeed,
                                              float i_FlickerDuration) {
    // A platform that cannot flash (no renderer, no property, or a flash of its own colour) stays where it is.
    engine::Ref<engine::Renderer> renderer(i_Renderer);
    if (!renderer || !m_PropertyFound || i_InitialColor == i_FlickerColor) co_return;
    m_Flickering = true;
    const double stop = Clock() + double(i_FlickerDuration);
    // The time is checked only between full cycles, so the flash can overrun. With a duration of
    // 1, a FlickerSpeed of 0.3 and both on the same time scale, checks fall at about 0, 0.6 and
    // 1.2, giving two cycles. FlickerSpeed is a wait in seconds, so a larger value flashes more
    // slowly.
    while (Clock() < stop) {
        SetColor(renderer.Get(), i_FlickerColor);
        co_await engine::WaitForSeconds{i_FlickerSpeed};
        SetColor(renderer.Get(), i_InitialColor);
        co_await engine::WaitForSeconds{i_FlickerSpeed};
    }
    // Also covers a duration of zero, where the loop never runs.
    SetColor(renderer.Get(), i_InitialColor);
    m_Flickering = false;
    GetGameObject()->SetActive(false);
}

// In PropertyName mode the colour goes into a property block, made on first use and then reused,
// which overrides the value for this renderer without editing the material. Otherwise the main
// colour is written to the renderer's material, if it has one.
void Zell_MaterialFlicker::SetColor(engine::Renderer* i_Renderer, engine::Color i_Color) {
    if (!i_Renderer) return;
    if (PropertyType == ::PropertyType::PropertyName) {
        if (!m_PropertyFound) return;
        if (!m_PropBlock) m_PropBlock = std::make_unique<engine::MaterialPropertyBlock>();
        m_PropBlock->SetColor(PropertyName, i_Color);
        i_Renderer->SetPropertyBlock(*m_PropBlock);
    } else if (engine::Material* material = i_Renderer->GetMaterial(); material && material->HasProperty(kMainColor)) {
        material->SetColor(kMainColor, i_Color);
    }
}

void Zell_MaterialFlicker::Reflect(engine::FieldList<Zell_MaterialFlicker>& f) {
    using T = Zell_MaterialFlicker;
    Fields(f)("PropertyType", &T::PropertyType)("timeScaling", &T::timeScaling)("PropertyName", &T::PropertyName)(
        "FlickerDuration", &T::FlickerDuration)("FlickerSpeed", &T::FlickerSpeed)("FlickerColor", &T::FlickerColor);
}
