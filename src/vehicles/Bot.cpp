/*
 * Drives an enemy car from two loops. The frame update looks for obstacles in range and records
 * the result in m_IsNearObstacle; the fixed step reads that flag and either swerves or lets
 * BotBehaviour chase, search or wander. Chasing and wandering share the same drive and steer steps
 * and leave their heading in m_DirectionToTarget, which the frame update turns into an angle.
 * SetRefs must have filled the target registry and the obstacle list for searching and swerving to
 * have any effect.
 */
#include "vehicles/Bot.h"

#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "core/ConfigFields.h"
#include "core/ITargetIndicator.h"
#include "core/TargetRuntimeSet.h"
#include "engine/core/Random.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "vehicles/CharacterTarget.h"
#include "vehicles/Level.h"
#include "vehicles/PartsManager.h"
#include "vehicles/eTags.h"

using engine::Vector3;

namespace {

const BotParameter& Bots() { return GameConfig::Instance()->GamePlay.BotParamters; }
const GeneralParameter& General() { return GameConfig::Instance()->GamePlay.GeneralParameters; }

// Wander destinations: probed from this high above the candidate point, this far down; a destination nearer than
// the minimum distance is not worth driving to, and one within the arrival distance is reached.
constexpr float kProbeHeight = 5.0f;
constexpr float kProbeLength = 200.0f;
constexpr float kMinDestinationDistance = 10.0f;
constexpr float kArrivalDistance = 1.0f;

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

} // namespace

DriveParameters Bot::Drive() {
    const BotParameter& b = Bots();
    const GeneralParameter& g = General();
    DriveParameters d;
    d.MovementSpeed = b.MovementSpeed;
    d.MovementSpeedMultiplier = b.MovementSpeedMultiplier;
    d.DotThreshold = b.DotThreshold;
    d.TorqueForce = b.TorqueForce;
    // The config gives a reduction, while the drive step takes a factor: a SpeedReduction of 0.2
    // becomes 0.8.
    d.ExtraFactor = 1.0f - b.SpeedReduction;
    d.DamagedFactor = g.SpeedReductionWhenDamaged;
    d.CausingDamageFactor = g.SpeedReductionCasuingDamage;
    d.ReceivingDamageFactor = g.SpeedReductionWhenBeingHit;
    return d;
}

void Bot::AssignIndicator(ITargetIndicator* i_Indicator) {
    m_Indicator = i_Indicator;
    // The object reference is kept beside the raw interface pointer because GetIndicator tests it
    // to learn whether the arrow still exists; the pointer alone could not show that.
    m_IndicatorObject = i_Indicator ? i_Indicator->IndicatorObject() : nullptr;
}

void Bot::onLevelLoaded() {
    CharacterBase::onLevelLoaded();
    if (PartsManager* parts = m_PartsManager.Get()) parts->SetRandomPartsAndSkin();
    SetCapsuleSize();
}

void Bot::onLevelStarted() {
    CharacterBase::onLevelStarted();
    if (!m_IsDead)
        if (ITargetIndicator* indicator = GetIndicator()) indicator->ActivateIndicator();
}

void Bot::updater() {
    // Uses the heading left by the latest chase or wander step; Swerve does not update it.
    m_Angle = Vector3::Angle(GetTransform()->Forward(), Flat(m_DirectionToTarget));
    ShowParticleBasedOnAngle();
    CharacterBase::updater();
    CheckObstacles();
}

void Bot::CheckObstacles() {
    if (m_LevelObstacles.empty()) return;
    const Vector3 position = GetTransform()->Position();
    const float range = Bots().ObstacleDodgeRange;
    for (size_t i = 0; i < m_LevelObstacles.size(); ++i) {
        engine::GameObject* obstacle = m_LevelObstacles[i].Get();
        // The first obstacle in list order that is within range wins, not the nearest. With a
        // range of 10 and obstacles at 8 and then 3, the one at 8 is dodged.
        if (obstacle && Vector3::Distance(obstacle->GetTransform()->Position(), position) < range) {
            m_IsNearObstacle = true;
            m_ObstalceIndex = int(i);
            // Replaced in every frame spent near an obstacle, so a wander already under way
            // resumes towards a different point.
            m_RandomDestination = RandomArenaPoint();
            return;
        }
        m_IsNearObstacle = false;
    }
}

void Bot::fixedupdater() {
    if (!Bots().ShoutBotMove) return;
    // While the bot swerves, BotBehaviour does not run, so the chase timer and the search delay
    // both stand still.
    if (m_IsNearObstacle)
        Swerve();
    else
        BotBehaviour();
}

void Bot::Swerve() {
    // The cast turns a negative index into a huge one, so a single comparison covers both ends of
    // the range. A bad index or a vanished obstacle makes this step do nothing.
    engine::GameObject* obstacle =
        size_t(m_ObstalceIndex) < m_LevelObstacles.size() ? m_LevelObstacles[size_t(m_ObstalceIndex)].Get() : nullptr;
    if (!obstacle) return;
    const Vector3 direction = (obstacle->GetTransform()->Position() - GetTransform()->Position()).Normalized();
    move();
    rotate(Flat(-direction));
}

void Bot::BotBehaviour() {
    if (m_HasTarget) {
        ChaseTarget();
        return;
    }
    // The step that brings the delay to zero or below still wanders; the search comes one step
    // later. A delay of 0.05 with steps of 0.02 gives three wandering steps, then a search.
    if (m_FindTargetDelay <= 0.0f) {
        FindTarget();
    } else {
        m_FindTargetDelay -= engine::Time::FixedDeltaTime();
        MoveToRandomDestination();
    }
}

void Bot::ChaseTarget() {
    CharacterTarget* target = m_ActiveTarget.Get();
    if (target && !target->IsDead()) {
        move();
        const Vector3 toTarget = target->GetTransform()->Position() - m_Body->Position();
        // Height is removed before normalising, so the heading keeps unit length even when the
        // target is higher or lower.
        const Vector3 direction = Flat(toTarget).Normalized();
        m_DirectionToTarget = direction;
        testRotate(direction);
        m_TargetChaseTimer += engine::Time::FixedDeltaTime();
        if (m_TargetChaseTimer >= Bots().ChaseTargetMaxTime) {
            // The target stays referenced but is no longer chased.
            m_TargetChaseTimer = 0.0f;
            m_HasTarget = false;
            m_FindTargetDelay = Bots().FindTargetDelay;
        }
        return;
    }
    // A dead or vanished target is forgotten altogether, unlike one given up on time, which stays
    // in m_ActiveTarget.
    m_TargetChaseTimer = 0.0f;
    m_HasTarget = false;
    m_ActiveTarget = nullptr;
    m_FindTargetDelay = Bots().FindTargetDelay;
}

void Bot::FindTarget() {
    // With nothing registered, the delay is left as it is, so the search is repeated in the next
    // step.
    if (!m_Targets || m_Targets->GetItemslength() == 0) return;
    const int index = engine::Random::Range(0, m_Targets->GetItemslength());
    m_ActiveTarget = m_Targets->GetItemsIndex(index);
    // The draw can return the bot's own target. That counts as a miss and costs a full delay of
    // wandering before the next draw.
    if (m_ActiveTarget.Get() == m_CharacterTarget.Get()) {
        m_ActiveTarget = nullptr;
        m_HasTarget = false;
    } else {
        m_HasTarget = m_ActiveTarget && !m_ActiveTarget->IsDead();
    }
    m_FindTargetDelay = Bots().FindTargetDelay;
}

Vector3 Bot::RandomArenaPoint() {
    // ArenaSize acts as half extents around the world origin, with its y used for world z: an x of
    // 30 spans -30 to 30.
    const engine::Vector2 arena = General().ArenaSize;
    const float x = engine::Random::Range(-arena.x, arena.x);
    const float z = engine::Random::Range(-arena.y, arena.y);
    return {x, 0.0f, z};
}

void Bot::MoveToRandomDestination() {
    engine::Rigidbody* body = m_Body.Get();
    if (m_HasRandomDestination) {
        move();
        // Driving and steering only set velocities and forces: the body stands where it is until the step.
        const Vector3 position = body->Position();
        const Vector3 direction = (m_RandomDestination - position).Normalized();
        m_DirectionToTarget = direction;
        testRotate(Flat(direction));
        if (Vector3::Distance(position, m_RandomDestination) < kArrivalDistance) m_HasRandomDestination = false;
        return;
    }
    m_RandomDestination = RandomArenaPoint();
    const Vector3 down = -GetTransform()->Up();
    // One candidate is tested per step. A failed test leaves m_HasRandomDestination false, so the
    // next step draws a new point.
    if (!engine::Physics::Raycast(m_RandomDestination + Vector3::Up() * kProbeHeight, down, m_RayHit, kProbeLength))
        return;
    const engine::GameObject* hit = m_RayHit.HitCollider ? m_RayHit.HitCollider->GetGameObject() : nullptr;
    if (!hit || hit->CompareTag(TagName(eTags::OutOfBounds))) return;
    if (!hit->CompareTag(TagName(eTags::Ground))) return;
    if (Vector3::Distance(m_RayHit.Point, GetTransform()->Position()) < kMinDestinationDistance) return;
    // The hit point replaces the candidate so that the destination has the ground's height; the
    // arrival test measures distance in all three axes.
    m_RandomDestination = m_RayHit.Point;
    m_HasRandomDestination = true;
}

void Bot::move() { DriveStep(Drive()); }

void Bot::testRotate(Vector3 i_Direction) { SteerStep(i_Direction, Drive()); }

void Bot::rotate(Vector3 i_Direction) {
    engine::Rigidbody* body = m_Body.Get();
    // A zero direction gives no rotation to look along. It occurs when the obstacle is straight
    // above or below the bot and flattening leaves nothing.
    if (!body || !Bots().ShoutBotMove || i_Direction.SqrMagnitude() == 0.0f) return;
    m_RotationSpeed = Bots().RotationSpeed;
    if (m_HasBeenDamaged) m_RotationSpeed *= General().m_RotationReductionWhenDamaged;
    // The last argument is the share of the remaining turn made in this step: a speed of 5 with a
    // step of 0.02 covers a tenth of it, so the turn slows as it nears the goal.
    body->MoveRotation(engine::Quaternion::Slerp(body->Rotation(), engine::Quaternion::LookRotation(i_Direction),
                                                 engine::Time::FixedDeltaTime() * m_RotationSpeed));
}

void Bot::CharacterDeath() {
    CharacterBase::CharacterDeath();
    if (ITargetIndicator* indicator = GetIndicator()) indicator->SetTargetState(true);
}

void Bot::ExplodeVisibleParts() {
    // Kill effects and coins only for a player's kill the player could see; without an arrow the bot counts as
    // seen.
    const ITargetIndicator* indicator = GetIndicator();
    ExplodeParts(m_IsAttackerPlayer && (!indicator || !indicator->IsTargetOffScreen()));
}

void Bot::CharacterDeathCaller() {
    EnemyKilledEvent::Trigger(m_IsAttackerPlayer);
    // A player's kill raises both class-wide events, this one first; other deaths raise just the
    // second.
    if (m_IsAttackerPlayer) onBotDeathByPlayer.Raise();
    onBotDealth.Raise();
}

void Bot::SetRefs(engine::SetRefsContext& i_Context) {
    CharacterBase::SetRefs(i_Context);
    m_Targets = &TargetRuntimeSet::Instance();
    // Emptied first so that binding again does not list the same obstacles twice.
    m_LevelObstacles.clear();
    // The level's obstacles are the children of its "Obstacles" object, if it has one.
    if (const Level* level = GetComponentInParent<Level>(true))
        if (const engine::GameObject* obstacles = i_Context.Optional(level->GetGameObject(), "Obstacles"))
            for (int i = 0; i < obstacles->ChildCount(); ++i) m_LevelObstacles.emplace_back(obstacles->Child(i));
}

void Bot::Reflect(engine::FieldList<Bot>& f) { Fields(f)("m_IsPlayer", &Bot::m_IsPlayer); }
