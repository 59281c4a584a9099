// A bar whose fill shows a progress from 0 to 1, optionally running the other way.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

class ProgressBar : public engine::Behaviour {
public:
    /// The fill shows 1 − progress.
    bool InvertProgress = false;
    /// The image whose fill amount shows the progress: the descendant named "Fill", else the bar's own image.
    engine::Ref<engine::Image> ProgressBarImage;

    void Open();
    void Close();
    /// Progress from 0 to 1.
    void SetProgress(float i_Progress);

    void SetRefs(engine::SetRefsContext& i_Context) override;

    static void Reflect(engine::FieldList<ProgressBar>& f);
};
