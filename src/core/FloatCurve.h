// A curve of float keys with tangents, evaluated by cubic Hermite interpolation between neighbouring keys; values
// outside the keyed range are those of the first and last key. Shake strengths over a lifetime use it.
#pragma once
#include <initializer_list>
#include <vector>

#include "core/ReflectFwd.h"

class FloatCurve {
public:
    struct Key {
        float Time = 0.0f;
        float Value = 0.0f;
        /// Slopes (value per unit of time) arriving at and leaving the key.
        float InTangent = 0.0f;
        float OutTangent = 0.0f;

        static void Reflect(engine::FieldList<Key>& f);
    };

    /// In time order.
    std::vector<Key> Keys;

    FloatCurve() = default;
    FloatCurve(std::initializer_list<Key> i_Keys) : Keys(i_Keys) {}

    /// The value at `i_Time`; 0 for a curve without keys.
    float Evaluate(float i_Time) const;

    static void Reflect(engine::FieldList<FloatCurve>& f);
};
