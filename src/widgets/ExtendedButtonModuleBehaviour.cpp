/*
 * Applies a button's normal or disabled look to the graphics on one object. SetRefs finds the
 * image and text, SetData passes in the button's material and colour block, and SetState then
 * changes sprite or colours according to m_Type. The remembered colours are refreshed only while
 * m_CurrState is Normal, so a disabled tint is never taken for the original.
 */
#include "widgets/ExtendedButtonModuleBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

void ExtendedButtonModuleBehaviour::SetRefs(engine::SetRefsContext&) {
    m_Image = GetComponent<engine::Image>();
    m_Text = m_FormattedText = nullptr;
    if (engine::Text* text = GetComponent<engine::Text>())
        (text->OutlineWidth > 0.0f ? m_FormattedText : m_Text) = text;
    if (engine::Image* image = m_Image.Get()) {
        // Only the first binding stores the sprite, so binding again while the disabled sprite is
        // showing doesn't replace the remembered one.
        if (!m_ImageOriginalSprite) m_ImageOriginalSprite = image->GetSprite();
        m_ImageOriginalColor = image->GetColor();
    }
    if (engine::Text* text = m_Text.Get()) m_TextOriginalColor = text->GetColor();
    if (engine::Text* text = m_FormattedText.Get()) {
        m_FormattedTextOriginalColor = text->GetColor();
        m_FormattedTextOutlineOriginalColor = text->OutlineColor;
    }
}

void ExtendedButtonModuleBehaviour::SetData(std::shared_ptr<engine::Material> i_Material,
                                            const engine::ColorBlock& i_ColorBlock) {
    // The material is shared, not copied: when the button changes the desaturation of its
    // override, this image changes with it.
    if (engine::Image* image = m_Image.Get(); image && m_CopyImageMaterialFromParent)
        image->SetMaterial(std::move(i_Material));
    if (m_CopyColorStatesFromParent) m_ColorStates = i_ColorBlock;
}

void ExtendedButtonModuleBehaviour::SetState(eButtonState i_ButtonState) {
    engine::Image* image = m_Image.Get();
    engine::Text* text = m_Text.Get();
    engine::Text* formatted = m_FormattedText.Get();
    // m_CurrState is still the state being left. Colours changed by other code during the normal
    // look are therefore picked up here, while those set during the disabled look are overwritten.
    if (m_CurrState == eButtonState::Normal) {
        if (image) m_ImageOriginalColor = image->GetColor();
        if (text) m_TextOriginalColor = text->GetColor();
        if (formatted) {
            m_FormattedTextOriginalColor = formatted->GetColor();
            m_FormattedTextOutlineOriginalColor = formatted->OutlineColor;
        }
    }
    const bool disabled = i_ButtonState == eButtonState::Disabled;
    switch (m_Type) {
    case eExtendedButtonModuleType::SpriteSwap:
        if (image) image->SetSprite(disabled ? m_SpriteState.DisabledSprite : m_ImageOriginalSprite);
        break;
    case eExtendedButtonModuleType::ColorSet: {
        // Normal writes the block's NormalColor, not the remembered colour, and a formatted text
        // keeps its outline colour.
        const engine::Color c = disabled ? m_ColorStates.DisabledColor : m_ColorStates.NormalColor;
        if (image) image->SetColor(c);
        if (text) text->SetColor(c);
        if (formatted) formatted->SetColor(c);
        break;
    }
    case eExtendedButtonModuleType::ColorMultiply: {
        // White leaves the remembered colours unchanged, so one formula serves both looks: 0.8
        // with a tint of 0.5 gives 0.4, and with white 0.8 again.
        const engine::Color tint = disabled ? m_ColorStates.DisabledColor : engine::Color::White();
        if (image) image->SetColor(m_ImageOriginalColor * tint);
        if (text) text->SetColor(m_TextOriginalColor * tint);
        if (formatted) {
            formatted->SetColor(m_FormattedTextOriginalColor * tint);
            formatted->OutlineColor = m_FormattedTextOutlineOriginalColor * tint;
        }
        break;
    }
    }
    m_CurrState = i_ButtonState;
}
