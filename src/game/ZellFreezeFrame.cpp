/*
 * Turns a call into a FreezeFrameEvent of the configured duration, which ZellTimeManager answers
 * with a request at scale 0.
 */
#include "game/ZellFreezeFrame.h"

#include "core/ConfigFields.h"
#include "core/TimeScaleEvent.h"

void ZellFreezeFrame::FreezeFrame() { FreezeFrameEvent::Trigger(FreezeFrameDuration); }

void ZellFreezeFrame::Reflect(engine::FieldList<ZellFreezeFrame>& f) {
    using T = ZellFreezeFrame;
    Fields(f)("DontDestroyLoad", &T::DontDestroyLoad)("FreezeFrameDuration", &T::FreezeFrameDuration);
}
