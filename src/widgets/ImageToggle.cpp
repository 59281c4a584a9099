/*
 * Binds the two images by name, leaving one already assigned as it is, and shows a state by
 * switching their objects on and off; an unbound image is skipped.
 */
#include "widgets/ImageToggle.h"

#include "engine/core/SetRefs.h"
#include "engine/ui/Image.h"

void ImageToggle::SetRefs(engine::SetRefsContext& i_Context) {
    if (!OnImage) OnImage = i_Context.Require<engine::Image>(GetGameObject(), "OnImage");
    if (!OffImage) OffImage = i_Context.Require<engine::Image>(GetGameObject(), "OffImage");
}

void ImageToggle::Set(bool i_State) {
    m_State = i_State;
    if (engine::Image* off = OffImage.Get()) off->GetGameObject()->SetActive(!i_State);
    if (engine::Image* on = OnImage.Get()) on->GetGameObject()->SetActive(i_State);
}
