/*
 * Ties the names used in the data to a shake's settings; renaming a string here cuts existing data
 * off from its field.
 */
#include "camera/ShakeTransformEventData.h"

#include "engine/assets/ComponentTypes.h"

void ShakeTransformEventData::Reflect(engine::FieldList<ShakeTransformEventData>& f) {
    using T = ShakeTransformEventData;
    f.Field("target", &T::target)
        .Field("amplitude", &T::amplitude)
        .Field("frequency", &T::frequency)
        .Field("duration", &T::duration)
        .Field("blendOverLifetime", &T::blendOverLifetime);
}
