/*
 * Maps a pool definition's JSON keys to its fields, giving InitialQuantity the bounds 0 and 4096.
 */
#include "config/PoolConfig.h"

#include "core/ConfigFields.h"

void PoolConfig::Reflect(engine::FieldList<PoolConfig>& f) {
    using T = PoolConfig;
    Fields(f)("UseList", &T::UseList)("Template", &T::Template)("TemplateList", &T::TemplateList)(
        "InitialQuantity", &T::InitialQuantity, 0, 4096);
}
