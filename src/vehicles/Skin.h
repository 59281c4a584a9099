// One selectable visual variant of a car (a driver figure, a front or a rear part), named after the shop item it
// shows.
#pragma once
#include <string>
#include <string_view>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "vehicles/eItemType.h"

namespace QuorvelSDKSlim::Shop {

class Skin : public engine::Component {
public:
    virtual void Activate();
    virtual void Deactivate();
    /// True when this skin shows the item of that name (exact comparison).
    bool IsItemToActivate(std::string_view i_NameToActivate) const { return m_ItemName == i_NameToActivate; }
    void SetType(eItemType i_Type) { m_Type = i_Type; }
    eItemType Type() const { return m_Type; }
    const std::string& Name() const { return m_ItemName; }

    /// Authoring: the object takes the item's name.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<Skin>& f);

private:
    eItemType m_Type = eItemType::Skin;
    std::string m_ItemName;
    bool m_IsReassignArmature = false;
};

} // namespace QuorvelSDKSlim::Shop
