/*
 * Plays one pooled world message from start to finish. ShowMessage stops what is left of an
 * earlier show, fills in text and sprite, sets the start pose and starts two independent
 * timelines: the appear, move and disappear sequence, and an optional delayed particle burst that
 * reads the type, amount and position from members. When the sequence completes, ReturnToPool
 * cancels a burst still waiting and queues the object for reuse.
 */
#include "collectables/CollectableEarnMessage.h"

#include <algorithm>
#include <cmath>

#include "animators/UiTweens.h"
#include "collectables/CollectableSprites.h"
#include "collectables/CollectableText.h"
#include "config/AnimationData.h"
#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PoolManager.h"

namespace QuorvelSDKSlim::Collectable {

void CollectableEarnMessage::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_CanvasGroup = root->GetComponentInChildren<engine::CanvasGroup>(true);
    m_Panel = i_Context.Optional<engine::Image>(root, "Background");
    m_Text = i_Context.Require<engine::Text>(root, "Text");
    if (m_Text) m_AuthoredText = m_Text->GetText();
    m_Icon = i_Context.Optional<engine::Image>(root, "Icon");
    m_EarnParticles = i_Context.Optional<engine::ParticleSystem>(root, "Earn Particles");
    if (!m_CanvasGroup) i_Context.AddError("\"" + root->Name() + "\": an earn message needs a CanvasGroup below it");
}

int CollectableEarnMessage::ParticleCount(int i_Amount, float i_ItemCost, float i_MaxAmount) {
    // A cost of zero or less can't divide, so the amount itself becomes the count.
    const float per = i_ItemCost > 0.0f ? float(i_Amount) / i_ItemCost : float(i_Amount);
    // At 10 per item and a maximum of 20, an amount of 45 gives 4.5 and emits 4, 3 is raised to
    // one particle and 500 is cut to 20. The inner max keeps the upper bound at 1 or more, since
    // std::clamp needs its lower bound not to exceed the upper.
    return int(std::trunc(std::clamp(per, 1.0f, std::max(1.0f, i_MaxAmount))));
}

void CollectableEarnMessage::ShowMessage(eCollectableType i_Type, int i_Amount,
                                         eCollectableEarnMessageAnimType i_AnimType, engine::Vector3 i_WorldPosition) {
    const EarnMessageAnimData& data = AnimationData::Current().GetEarnMessageAnim(i_AnimType);
    const SimpleTextAnimData& a = data.SimpleTextAnimMode;
    m_EarnAmount = i_Amount;
    m_SpawnPosition = i_WorldPosition;
    m_AnimType = i_AnimType;
    m_CollectableType = i_Type;
    // An old sequence left running would fight over the transform and queue the object in the
    // middle of the new show.
    m_AnimSequence.Kill();
    m_ParticleDelay.Kill();

    engine::Transform* self = GetTransform();
    engine::CanvasGroup* group = m_CanvasGroup.Get();
    // The size multiplier sits on the group's transform because the root's scale is overwritten
    // and tweened below.
    if (group) group->GetTransform()->SetLocalScale(engine::Vector3::One() * data.SizeMultiplier);
    self->SetLocalScale(engine::Vector3::Zero());
    self->SetPosition(i_WorldPosition);
    if (engine::Camera* camera = engine::Camera::Main()) self->SetRotation(camera->GetTransform()->Rotation());
    if (engine::Image* icon = m_Icon.Get())
        if (auto sprite = CollectableSprite(i_Type)) icon->SetSprite(std::move(sprite));

    if (engine::Text* text = m_Text.Get()) {
        if (m_IsUseTextFormat) {
            text->SetText(CounterText(i_Amount, true, m_IsHideBigNumbers, m_TextFormat, m_AuthoredText));
        } else {
            std::string plus = "+{0}";
            text->SetText(CounterText(i_Amount, true, m_IsHideBigNumbers, plus, plus));
        }
    }
    if (engine::Image* panel = m_Panel.Get()) {
        panel->GetGameObject()->SetActive(a.IsShowPanel);
        if (a.IsShowPanel) panel->SetColor(a.PanelColor);
    }
    // A visible panel brings the text and icon with it, even with IsShowText off.
    const bool showText = a.IsShowPanel || a.IsShowText;
    if (m_Text) m_Text->GetGameObject()->SetActive(showText);
    if (m_Icon) m_Icon->GetGameObject()->SetActive(showText);

    if (group) group->SetAlpha(a.StartFade);
    self->SetLocalScale(engine::Vector3::One() * a.StartScale);
    self->SetPosition(self->Position() + engine::Vector3::Up() * a.StartOffset);
    if (data.IsSpawnParticles)
        m_ParticleDelay = engine::Tween::DelayedCall(
                              data.Particles.SpawnDelay,
                              [this] { StartParticles(m_CollectableType, m_EarnAmount, m_AnimType); }, true)
                              .SetTarget(this);

    engine::TweenHandle seq = engine::Tween::Sequence().SetTarget(this);
    struct Phase {
        float Duration, Scale, Fade, Offset;
        engine::eEase Ease;
    };
    const Phase phases[] = {
        {a.AppearDuration, a.AppearScale, a.AppearFade, a.AppearOffset, a.AppearEase},
        {a.MoveDuration, a.MoveScale, a.MoveFade, a.MoveOffset, a.MoveEase},
        {a.DisappearDuration, a.DisappearScale, a.DisappearFade, a.DisappearOffset, a.DisappearEase}};
    for (const Phase& p : phases) {
        // Append starts a phase once the one before has ended, and Join runs fade and movement
        // beside the scale.
        seq.Append(engine::DOScale(self, p.Scale, p.Duration).SetEase(p.Ease));
        if (group) seq.Join(ui::DOFade(group, p.Fade, p.Duration).SetEase(p.Ease));
        // Scale and fade are absolute targets, but movement is relative and adds up: offsets of
        // 0.5, 1 and 0.5 end 2 units above the start position.
        seq.Join(engine::DOMove(self, engine::Vector3::Up() * p.Offset, p.Duration).SetRelative().SetEase(p.Ease));
    }
    m_AnimSequence = seq.OnComplete([this] { ReturnToPool(); });
}

void CollectableEarnMessage::StartParticles(eCollectableType i_Type, int i_Amount,
                                            eCollectableEarnMessageAnimType i_AnimType) {
    engine::ParticleSystem* particles = m_EarnParticles.Get();
    if (!particles) return;
    const EarnParticlesData& p = AnimationData::Current().GetEarnMessageAnim(i_AnimType).Particles;
    if (auto material = ParticlesMaterial(i_Type)) particles->Material = material;
    particles->StartLifetime = engine::ParticleRange(p.ParticlesLifetime.x, p.ParticlesLifetime.y);
    const auto& table = GameConfig::Instance()->HUD.CollectableData;
    auto it = table.find(i_Type);
    const float typeSize = it == table.end() ? 1.0f : it->second.ParticlesSize.x;
    // One random size is drawn per burst and scaled by the type, so its particles share it,
    // whereas lifetime and speed keep a range.
    const float s = GetGameObject()->GetScene()->Rng().Range(p.ParticlesSize.x, p.ParticlesSize.y);
    particles->StartSize = engine::ParticleRange(s * typeSize);
    particles->StartSpeed = engine::ParticleRange(p.Speed.x, p.Speed.y);
    particles->ShapeAngle = p.SpawnConeAngle;
    particles->ShapeRadius = p.SpawnConeRadius;
    engine::Transform* emitter = particles->GetTransform();
    // Placed from the stored spawn point, since the root has been offset and tweened away from it
    // by now.
    emitter->SetPosition(m_SpawnPosition + p.SpawnParticlesOffset);
    emitter->SetRotation(engine::Quaternion::Identity());
    particles->Emit(ParticleCount(i_Amount, p.ItemCost, p.MaxAmount));
}

void CollectableEarnMessage::ReturnToPool() {
    // The sequence is already completing when it calls this, so its handle is only cleared; a
    // delayed burst is killed, as it would otherwise fire on a pooled message.
    m_AnimSequence = {};
    m_ParticleDelay.Kill();
    PoolManager::Instance()->Queue(ePoolType::CollectableEarnMessage, GetGameObject());
}

void CollectableEarnMessage::Reflect(engine::FieldList<CollectableEarnMessage>& f) {
    Fields(f)("m_IsUseTextFormat", &CollectableEarnMessage::m_IsUseTextFormat)(
        "m_IsHideBigNumbers", &CollectableEarnMessage::m_IsHideBigNumbers);
}

} // namespace QuorvelSDKSlim::Collectable
