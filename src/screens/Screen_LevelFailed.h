// The screen after a level failed for good: one tap anywhere restarts the level.
#pragma once
#include "core/ReflectFwd.h"
#include "menus/MenuScreenBase.h"

namespace engine {
class Text;
}

class Screen_LevelFailed : public MenuScreenBase {
public:
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnTapToRestart();

    ExtendedButton* TapToRestart() const { return m_TapToRestart.Get(); }
    engine::Text* LevelNumber() const { return m_LevelNumber.Get(); }

    static void Reflect(engine::FieldList<Screen_LevelFailed>& f);

private:
    engine::Ref<engine::Text> m_LevelNumber;
    engine::Ref<ExtendedButton> m_TapToRestart;
};
