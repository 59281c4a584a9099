/*
 * Lists the tween's timing fields by name so that data can be read into them.
 */
#include "core/TweenData.h"

#include "engine/assets/ComponentTypes.h"

void TweenData::Reflect(engine::FieldList<TweenData>& f) {
    f.Field("Delay", &TweenData::Delay)
        .Field("Duration", &TweenData::Duration)
        .Field("Ease", &TweenData::Ease)
        .Field("LoopCount", &TweenData::LoopCount);
}
