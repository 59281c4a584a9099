// The colour flicker that announces a falling platform: the renderer flashes between its own colour and the flash
// colour for a while, then the object is deactivated.
#pragma once
#include <memory>
#include <string>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class MaterialPropertyBlock;
class Renderer;
} // namespace engine

enum class PropertyType : int { Color = 0, PropertyName = 1 };
enum class TimeScaling : int { Scaled = 0, Unscaled = 1 };

class Zell_MaterialFlicker : public engine::Behaviour {
public:
    Zell_MaterialFlicker();
    ~Zell_MaterialFlicker() override;

    engine::Ref<engine::Renderer> TargetRenderer;
    ::PropertyType PropertyType = ::PropertyType::Color;
    TimeScaling timeScaling = TimeScaling::Scaled;
    std::string PropertyName = "_Color";
    /// Seconds the flicker lasts in all.
    float FlickerDuration = 0.2f;
    /// Seconds of each colour phase.
    float FlickerSpeed = 0.04f;
    engine::Color FlickerColor{1, 0, 0, 1};

    /// Starts the flicker, after which the object is deactivated.
    void StartFlicker();
    /// The colour back to the one read at start.
    void ResetColor();
    bool IsFlickering() const { return m_Flickering; }
    bool IsPropertyFound() const { return m_PropertyFound; }
    engine::Color InitialColor() const { return m_InitialFlickerColor; }

    void Start() override;
    static void Reflect(engine::FieldList<Zell_MaterialFlicker>& f);

private:
    engine::Routine Flicker(engine::Renderer* i_Renderer, engine::Color i_InitialColor, engine::Color i_FlickerColor,
                            float i_FlickerSpeed, float i_FlickerDuration);
    void SetColor(engine::Renderer* i_Renderer, engine::Color i_Color);
    double Clock() const;

    engine::Color m_InitialFlickerColor;
    int m_PropertyID = -1;
    bool m_PropertyFound = false;
    bool m_Flickering = false;
    std::unique_ptr<engine::MaterialPropertyBlock> m_PropBlock;
};
