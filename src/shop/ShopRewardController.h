// A stand-alone reward panel: a simple group, and a new-skin group shown once a skin's fill is complete, with a
// button to let the skin go and one to get it for a rewarded video ("LevelCompleted_ClaimItem"). The level-reward
// screen does its own reward flow; this panel is for screens that want the two groups alone.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"

class ExtendedButton;
class ExtendedButton_RV;

namespace QuorvelSDKSlim::Shop {

class ShopRewardController : public engine::Behaviour {
public:
    static constexpr const char* kPlacement = "LevelCompleted_ClaimItem";

    /// A fill reached `i_Progress` (1 is a whole skin): the new-skin group shows when it is complete.
    void OnFillComplete(float i_Progress);
    bool IsNewSkinShown() const;

    void OnEnable() override;
    void OnDisable() override;
    /// Binds "Simple Group", "New Skin Group", "Lose Button" and "Get Button".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<ShopRewardController>& f);

private:
    void showSimple();
    void showNewSkin();

    engine::Ref<engine::GameObject> m_SimpleGroup;
    engine::Ref<engine::GameObject> m_NewSkinGroup;
    engine::Ref<ExtendedButton> m_LoseButton;
    engine::Ref<ExtendedButton_RV> m_GetButton;
};

} // namespace QuorvelSDKSlim::Shop
