// The colour-theme components for scene templates: the theme manager and the gradient colour animator.
#include "app/RegisterThemesTypes.h"

#include "app/AnimatorFields.h"
#include "engine/render/RenderAssets.h"
#include "themes/ColorSchemeManager.h"
#include "themes/SpriteColorChanger.h"

void SpriteColorChanger::Reflect(engine::FieldList<SpriteColorChanger>& f) {
    ReflectAnimator(f);
    f.Field("m_Gradient", &SpriteColorChanger::m_Gradient);
}

void RegisterThemesTypes() {
    engine::RegisterComponent<QuorvelSDKSlim::ColorSchemes::ColorSchemeManager>();
    engine::RegisterComponent<SpriteColorChanger>();
}
