// Blinks a text's colour towards a second colour (usually looping back and forth), and back to the first on reset.
#pragma once
#include "animators/AnimatorBase.h"
#include "core/ReflectFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class TextBlinker : public AnimatorBase {
public:
    engine::Color Initial = engine::Color::White();
    engine::Color Final = engine::Color::White();
    /// The text tweened; when absent the formatted one. The text on the animator's object when neither is set.
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Text> FormattedText;

    void SetRefs(engine::SetRefsContext& i_Context) override;
    void StartAnimation() override;
    void ResetValues() override;

    static void Reflect(engine::FieldList<TextBlinker>& f);

private:
    engine::Text* Target() const;
};
