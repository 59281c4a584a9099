/*
 * Shows or hides the variant by switching its whole object on or off, and gives that object the
 * item's name during authoring.
 */
#include "vehicles/Skin.h"

#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"

namespace QuorvelSDKSlim::Shop {

void Skin::Activate() { GetGameObject()->SetActive(true); }

void Skin::Deactivate() { GetGameObject()->SetActive(false); }

void Skin::SetRefs(engine::SetRefsContext& i_Context) {
    (void)i_Context;
    // A skin without an item name leaves its object's name as it is.
    if (!m_ItemName.empty()) GetGameObject()->SetName(m_ItemName);
}

void Skin::Reflect(engine::FieldList<Skin>& f) {
    Fields(f)("m_Type", &Skin::m_Type)("m_ItemName", &Skin::m_ItemName)("m_IsReassignArmature",
                                                                        &Skin::m_IsReassignArmature);
}

} // namespace QuorvelSDKSlim::Shop
