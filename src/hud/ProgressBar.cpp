/*
 * Binds one fill image and writes progress straight into its fill amount, so the bar stores no
 * progress of its own.
 */
#include "hud/ProgressBar.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Image.h"

void ProgressBar::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* go = GetGameObject();
    ProgressBarImage = i_Context.Optional<engine::Image>(go, "Fill");
    if (!ProgressBarImage) ProgressBarImage = go->GetComponent<engine::Image>();
    if (!ProgressBarImage)
        i_Context.AddError("\"" + go->Name() + "\": a progress bar needs an image named \"Fill\" or one of its own");
}

void ProgressBar::Open() { GetGameObject()->SetActive(true); }

void ProgressBar::Close() { GetGameObject()->SetActive(false); }

void ProgressBar::SetProgress(float i_Progress) {
    // Without an image the call does nothing. The value is passed on as given: 0.25 fills a
    // quarter of a normal bar and 0.75 of an inverted one.
    if (engine::Image* image = ProgressBarImage.Get())
        image->FillAmount = InvertProgress ? 1.0f - i_Progress : i_Progress;
}

void ProgressBar::Reflect(engine::FieldList<ProgressBar>& f) {
    f.Field("InvertProgress", &ProgressBar::InvertProgress);
}
