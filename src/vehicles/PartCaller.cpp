/*
 * Looks up the enclosing car part at binding time, so contacts need no ancestor search.
 */
#include "vehicles/PartCaller.h"

#include "engine/core/SetRefs.h"
#include "vehicles/CarParts.h"

void PartCaller::SetRefs(engine::SetRefsContext& i_Context) {
    m_CarPart = GetComponentInParent<CarParts>(true);
    if (!m_CarPart) i_Context.AddError("part caller \"" + Name() + "\" is not inside a car part");
}
