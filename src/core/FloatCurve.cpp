#include "core/FloatCurve.h"

#include <algorithm>

#include "engine/assets/ComponentTypes.h"

// Outside the keyed range the end values hold, which also guarantees that the search below finds a
// key on both sides. Keys must be in time order.
float FloatCurve::Evaluate(float i_Time) const {
    if (Keys.empty()) return 0.0f;
    if (i_Time <= Keys.front().Time) return Keys.front().Value;
    if (i_Time >= Keys.back().Time) return Keys.back().Value;
    // The first key after the time; the one before it starts the segment.
    auto next = std::upper_bound(Keys.begin(), Keys.end(), i_Time, [](float t, const Key& k) { return t < k.Time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.Time - a.Time;
    if (span <= 0.0f) return b.Value;
    // Tangents are slopes per unit of time, so they are scaled by the span to suit t in 0 to 1.
    // With flat keys (0, 0) and (2, 1), time 0.5 gives t = 0.25 and the value 0.15625.
    const float t = (i_Time - a.Time) / span;
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

void FloatCurve::Key::Reflect(engine::FieldList<Key>& f) {
    f.Field("Time", &Key::Time)
        .Field("Value", &Key::Value)
        .Field("InTangent", &Key::InTangent)
        .Field("OutTangent", &Key::OutTangent);
}

// Sorts after reading, since Evaluate searches by time; the stable sort keeps keys of equal time
// in their written order.
void FloatCurve::Reflect(engine::FieldList<FloatCurve>& f) {
    f.Custom("Keys", [](FloatCurve& o, const engine::Json& j, engine::ReadContext& c) {
        engine::ReadValue(j, o.Keys, c);
        std::stable_sort(o.Keys.begin(), o.Keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
    });
}
