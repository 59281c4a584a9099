// What the fight tells the rest of the game. Gameplay (cars, saws, pickups, cannons) triggers these channels at the
// moment something happens; presentation listens: the camera and the time effects play impacts, haptics answer
// hits and kills, the coin effects show coins earned, sound plays and places all of it. The fight itself never calls
// the presentation. A listener must not change the fight: what it hears is the same with or without it.
#pragma once
#include "core/EventChannel.h"
#include "engine/core/Math.h"

/// How hard an impact lands on screen.
enum class eImpactKind : int {
    /// A cannon blast anywhere: the camera shakes.
    Blast = 0,
    /// A pickup broken: a freeze frame, then the camera shakes.
    Break = 1,
    /// A part cut off or a car killed by (or with) the player: a freeze frame, the camera shakes, then slow motion.
    Kill = 2,
};

/// An impact worth feeling: its kind.
class ImpactEvent : public EventChannel<ImpactEvent, eImpactKind> {};

/// A car took damage on a physics step: whether it is the player's car.
class CarDamagedEvent : public EventChannel<CarDamagedEvent, bool> {};

/// A saw cut into a car part on a physics step: whether the saw is the player's, and where it bit.
class SawHitEvent : public EventChannel<SawHitEvent, bool, engine::Vector3> {};

/// An enemy car was killed: whether the player killed it.
class EnemyKilledEvent : public EventChannel<EnemyKilledEvent, bool> {};

/// Coins were paid for something that happened at a world point: the amount and the point.
class CoinsEarnedEvent : public EventChannel<CoinsEarnedEvent, int, engine::Vector3> {};

/// A car part broke off: whether the player's saw broke it, and where.
class PartBrokenEvent : public EventChannel<PartBrokenEvent, bool, engine::Vector3> {};

/// A car blew up: whether it is the player's car, and where.
class CarExplodedEvent : public EventChannel<CarExplodedEvent, bool, engine::Vector3> {};

/// A cannon fired a ball: where it was fired from, and the ball's time of flight in seconds.
class CannonFiredEvent : public EventChannel<CannonFiredEvent, engine::Vector3, float> {};

/// A live car in the fight, once a frame: the car (an identity to tell cars apart, never to be used), whether it is
/// the player's, where it is and its speed over the ground in metres per second.
class CarEngineEvent : public EventChannel<CarEngineEvent, const void*, bool, engine::Vector3, float> {};

/// A cannon ball on its way, once a frame: the ball (an identity only), whether it rolls (a roller cannon's) or flies
/// (a mortar's), where it is and its velocity in metres per second.
class BallMovingEvent : public EventChannel<BallMovingEvent, const void*, bool, engine::Vector3, engine::Vector3> {};

/// A cannon ball blew up: where.
class CannonBlastEvent : public EventChannel<CannonBlastEvent, engine::Vector3> {};

/// A spike stabbed a car part on a physics step: where.
class SpikeHitEvent : public EventChannel<SpikeHitEvent, engine::Vector3> {};

/// A pickup was broken open: where.
class PickupBrokenEvent : public EventChannel<PickupBrokenEvent, engine::Vector3> {};
