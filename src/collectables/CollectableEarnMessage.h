// A pooled "+amount" message in the world: an icon, the amount and a burst of particles that rises, fades and
// returns to its pool. Shown through CollectableManager::ShowEarnMessage.
#pragma once
#include <string>

#include "config/CollectableAnimTypes.h"
#include "core/ReflectFwd.h"
#include "core/eCollectableType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class ParticleSystem;
class Text;
} // namespace engine

namespace QuorvelSDKSlim::Collectable {

class CollectableEarnMessage : public engine::Behaviour {
public:
    bool m_IsUseTextFormat = true;
    bool m_IsHideBigNumbers = true;

    /// Binds the group (on "Content"), "Background", "Text", "Icon" and "Earn Particles".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Shows the amount rising at the world position, facing the main camera.
    void ShowMessage(eCollectableType i_Type, int i_Amount, eCollectableEarnMessageAnimType i_AnimType,
                     engine::Vector3 i_WorldPosition);
    /// How many particles the first burst emits for an amount.
    static int ParticleCount(int i_Amount, float i_ItemCost, float i_MaxAmount);

    engine::Text* GetText() const { return m_Text.Get(); }
    engine::TweenHandle AnimSequence() const { return m_AnimSequence; }

    static void Reflect(engine::FieldList<CollectableEarnMessage>& f);

private:
    void StartParticles(eCollectableType i_Type, int i_Amount, eCollectableEarnMessageAnimType i_AnimType);
    void ReturnToPool();

    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::Image> m_Panel;
    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::Image> m_Icon;
    engine::Ref<engine::ParticleSystem> m_EarnParticles;
    int m_EarnAmount = 0;
    engine::Vector3 m_SpawnPosition;
    eCollectableEarnMessageAnimType m_AnimType = eCollectableEarnMessageAnimType::Default;
    eCollectableType m_CollectableType = eCollectableType::Coin;
    std::string m_TextFormat;
    std::string m_AuthoredText;
    engine::TweenHandle m_AnimSequence;
    engine::TweenHandle m_ParticleDelay;
};

} // namespace QuorvelSDKSlim::Collectable
