// Field descriptions shared by the registrations of components: the enabled flag and the tween animators' common
// settings. Include only in the .cpp files that register component types (it pulls in the JSON reader).
#pragma once
#include "animators/AnimatorBase.h"
#include "core/ConfigFields.h"
#include "engine/assets/ComponentTypes.h"

/// The authored "Enabled" flag of a behaviour.
template <class T> void EnabledField(engine::FieldList<T>& f) {
    f.Custom("Enabled", [](T& o, const engine::Json& j, engine::ReadContext& c) {
        bool enabled = true;
        engine::ReadValue(j, enabled, c);
        o.SetEnabled(enabled);
    });
}

template <class T> void AnimatorBase::ReflectAnimator(engine::FieldList<T>& f) {
    using B = AnimatorBase;
    Fields(f)("PlayOnEnable", &B::PlayOnEnable)("RandomStartTime", &B::RandomStartTime)("StartTime", &B::StartTime)(
        "UseTweenListID", &B::UseTweenListID)("Id", &B::Id)("TweenListID", &B::TweenListID)("Duration", &B::Duration)(
        "Ease", &B::Ease)("IsRelative", &B::IsRelative)("UpdateType", &B::UpdateType)(
        "UpdateFrameIndependant", &B::UpdateFrameIndependant)("LoopCount", &B::LoopCount)("LoopType", &B::LoopType);
    EnabledField(f);
}
