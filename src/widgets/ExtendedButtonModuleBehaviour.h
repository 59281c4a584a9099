// A graphic module on a child graphic of an extended button: gives that graphic the button's disabled look by
// tinting its colours, setting them from a colour block, or swapping its sprite.
#pragma once
#include <memory>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "widgets/eButtonState.h"
#include "widgets/eExtendedButtonModuleType.h"

namespace engine {
class Image;
class Material;
class Sprite;
class Text;
} // namespace engine

class ExtendedButtonModuleBehaviour : public engine::Behaviour {
public:
    /// Binds the graphics on the module's own object and remembers the image's authored sprite and colours.
    void SetRefs(engine::SetRefsContext& i_Context) override;

    /// Gives the image the button's material and takes the button's colour block, as the copy flags allow.
    void SetData(std::shared_ptr<engine::Material> i_Material, const engine::ColorBlock& i_ColorBlock);
    /// Applies the normal or the disabled look.
    void SetState(eButtonState i_ButtonState);
    /// Whether the module's own colour block matters (the authoring tool shows it only then).
    bool m_ShowColorStates() const {
        return !m_CopyColorStatesFromParent && m_Type != eExtendedButtonModuleType::SpriteSwap;
    }

    eButtonState CurrState() const { return m_CurrState; }
    eExtendedButtonModuleType Type() const { return m_Type; }
    const engine::ColorBlock& ColorStates() const { return m_ColorStates; }

    static void Reflect(engine::FieldList<ExtendedButtonModuleBehaviour>& f);

private:
    eButtonState m_CurrState = eButtonState::Normal;
    eExtendedButtonModuleType m_Type = eExtendedButtonModuleType::ColorMultiply;
    bool m_CopyColorStatesFromParent = true;
    engine::ColorBlock m_ColorStates;
    engine::SpriteState m_SpriteState;
    bool m_CopyImageMaterialFromParent = true;
    engine::Ref<engine::Image> m_Image;
    engine::Color m_ImageOriginalColor = engine::Color::White();
    std::shared_ptr<engine::Sprite> m_ImageOriginalSprite;
    engine::Ref<engine::Text> m_Text;
    engine::Color m_TextOriginalColor = engine::Color::White();
    engine::Ref<engine::Text> m_FormattedText;
    engine::Color m_FormattedTextOriginalColor = engine::Color::White();
    engine::Color m_FormattedTextOutlineOriginalColor = engine::Color::Black();
};
