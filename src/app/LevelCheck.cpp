/*
 * Checks a loaded level in two passes and collects the broken rules as lines of text. The first
 * pass reduces cars, pickups and spikes to boxes, tests cars and pickups against the ground and
 * compares the boxes in pairs. It also stores each car's health and the coin balance. The second
 * pass, run while the level still waits for its start, compares the present state with those
 * stored values, so it depends on the first having run. A fault does not end a pass, so one run
 * can report several.
 */
#include "app/LevelCheck.h"

#include <algorithm>
#include <cstdio>

#include "cannons/CannonManager.h"
#include "cannons/Canoon.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/GameManager.h"
#include "game/PoolManager.h"
#include "storage/StorageManager.h"
#include "vehicles/CarParts.h"
#include "vehicles/CharacterBase.h"
#include "vehicles/Interactables.h"
#include "vehicles/Level.h"
#include "vehicles/PartsManager.h"
#include "vehicles/Spike.h"
#include "vehicles/eTags.h"

using engine::Bounds;
using engine::Vector3;

namespace {

// How far apart footprints must stay (metres), so a car does not start in a saw's or a spike's reach.
constexpr float kClearance = 0.15f;
// A footprint corner counts as on ground when a ground top lies this close below the object's base (metres).
constexpr float kGroundReach = 0.35f;

constexpr auto kCoin = QuorvelSDKSlim::Collectable::eCollectableType::Coin;

/// The box around every active, enabled collider of the object and its children: the car with its weapon, the
/// pickup, the spike field.
bool Footprint(const engine::GameObject* i_Object, Bounds& o_Box) {
    // Returns false and leaves the box untouched when no enabled collider is found, so callers
    // must test the result before using the box.
    std::vector<engine::Collider*> colliders;
    i_Object->GetComponentsInChildren(colliders);
    bool any = false;
    for (const engine::Collider* c : colliders) {
        if (!c->Enabled()) continue;
        const Bounds b = c->WorldBounds();
        // The first collider replaces whatever the box held. Callers reuse one variable for many
        // objects, and growing it straight away would drag in the previous object's box.
        if (!any)
            o_Box = b;
        else
            o_Box.Encapsulate(b);
        any = true;
    }
    return any;
}

bool Overlap(Bounds i_A, const Bounds& i_B) {
    // Works on a copy, so the caller's box keeps its size. Only one box of the pair grows: 0.3 m
    // in all, 0.15 m on either side, which is the clearance wanted between the two.
    i_A.Expand(kClearance * 2.0f);
    return i_A.Intersects(i_B);
}

std::string At(Vector3 i_Position) {
    char text[64];
    std::snprintf(text, sizeof text, "at (%.2f, %.2f, %.2f)", i_Position.x, i_Position.y, i_Position.z);
    return text;
}

/// Every corner of the box's ground plan lies over the top of some ground box just below its base.
bool OnGround(const Bounds& i_Box, const std::vector<Bounds>& i_Ground) {
    const Vector3 lo = i_Box.Min(), hi = i_Box.Max();
    // Different ground boxes may carry different corners, so a car standing across two tiles
    // passes. The height may differ either way: over a top at 0, a corner at 0.3 or -0.3 passes
    // and one at 0.4 fails. With no ground at all the first corner already fails.
    for (Vector3 corner :
         {Vector3(lo.x, lo.y, lo.z), Vector3(hi.x, lo.y, lo.z), Vector3(lo.x, lo.y, hi.z), Vector3(hi.x, lo.y, hi.z)}) {
        const bool supported = std::any_of(i_Ground.begin(), i_Ground.end(), [&](const Bounds& g) {
            return corner.x >= g.Min().x && corner.x <= g.Max().x && corner.z >= g.Min().z && corner.z <= g.Max().z &&
                   corner.y >= g.Max().y - kGroundReach && corner.y <= g.Max().y + kGroundReach;
        });
        if (!supported) return false;
    }
    return true;
}

float PartHealth(const CharacterBase* i_Car) {
    std::vector<CarParts*> parts;
    i_Car->GetComponentsInChildren(parts);
    float total = 0.0f;
    // A destroyed part counts as zero whatever health it still reports, so losing a part lowers
    // the sum just as damage does.
    for (const CarParts* p : parts) total += p->IsPartDestroyed() ? 0.0f : p->GetPartHealth();
    return total;
}

struct Placed {
    std::string Name;
    Bounds Box;
};

} // namespace

void LevelCheck::Fault(const std::string& i_Rule, const std::string& i_Object, const std::string& i_Detail) {
    m_Faults.push_back(m_Level + ": " + i_Rule + ": " + i_Object + (i_Detail.empty() ? "" : " " + i_Detail));
}

void LevelCheck::CheckPlacements(engine::Scene& i_Scene) {
    // Set before the first fault, since Fault puts this name at the front of every line. Without a
    // current level the earlier name stays.
    if (const Level* level = GameManager::Instance()->CurrentLevel.Get()) m_Level = level->Name();
    std::vector<engine::Collider*> colliders;
    i_Scene.FindObjectsOfType(colliders);
    std::vector<Bounds> ground;
    // Triggers are left out because they hold nothing up, even if they carry the ground tag.
    for (const engine::Collider* c : colliders)
        if (!c->IsTrigger() && c->GetGameObject()->CompareTag(TagName(eTags::Ground)))
            ground.push_back(c->WorldBounds());

    std::vector<CharacterBase*> carList;
    std::vector<Interactables*> pickupList;
    std::vector<Spike*> spikeList;
    i_Scene.FindObjectsOfType(carList);
    i_Scene.FindObjectsOfType(pickupList);
    i_Scene.FindObjectsOfType(spikeList);
    if (carList.size() < 2)
        Fault("a level needs the player's car and an enemy", std::to_string(carList.size()) + " cars");

    std::vector<Placed> cars, pickups, spikes;
    Bounds box;
    for (CharacterBase* car : carList) {
        // Stored before the footprint test, so a car without enabled colliders still gets its
        // health compared later. The name is the key, so cars need distinct names.
        m_StartHealth[car->Name()] = PartHealth(car);
        if (!Footprint(car->GetGameObject(), box)) continue;
        cars.push_back({car->Name(), box});
        // The body alone stands on the ground; the weapon may reach out over an edge.
        Bounds body = box;
        // Without a main collider the ground test falls back to the whole footprint, weapon
        // included. The comparisons in pairs below use the whole footprint in either case.
        if (const engine::Collider* main = car->MainCollider()) body = main->WorldBounds();
        if (!OnGround(body, ground))
            Fault("a car starts off the ground", car->Name(), At(car->GetTransform()->Position()));
    }
    for (Interactables* pickup : pickupList) {
        if (!Footprint(pickup->GetGameObject(), box)) continue;
        pickups.push_back({pickup->Name(), box});
        if (!OnGround(box, ground))
            Fault("a pickup starts off the ground", pickup->Name(), At(pickup->GetTransform()->Position()));
    }
    // Spikes are collected just as obstacles for cars and pickups: they get no ground test and are
    // not compared with each other.
    for (Spike* spike : spikeList)
        if (Footprint(spike->GetGameObject(), box)) spikes.push_back({spike->Name(), box});

    // The inner loop starts after i, so a pair is reported once and no car meets itself: three
    // cars give 0-1, 0-2 and 1-2. Car against pickup is settled here, so the pickup loop below
    // leaves cars out.
    for (size_t i = 0; i < cars.size(); ++i) {
        for (size_t j = i + 1; j < cars.size(); ++j)
            if (Overlap(cars[i].Box, cars[j].Box))
                Fault("a car starts inside another car", cars[i].Name, "and " + cars[j].Name);
        for (const Placed& s : spikes)
            if (Overlap(cars[i].Box, s.Box)) Fault("a car starts touching spikes", cars[i].Name, "and " + s.Name);
        for (const Placed& p : pickups)
            if (Overlap(cars[i].Box, p.Box)) Fault("a car starts touching a pickup", cars[i].Name, "and " + p.Name);
    }
    for (size_t i = 0; i < pickups.size(); ++i) {
        for (size_t j = i + 1; j < pickups.size(); ++j)
            if (Overlap(pickups[i].Box, pickups[j].Box))
                Fault("a pickup starts inside another pickup", pickups[i].Name, "and " + pickups[j].Name);
        for (const Placed& s : spikes)
            if (Overlap(pickups[i].Box, s.Box)) Fault("a pickup starts on spikes", pickups[i].Name, "and " + s.Name);
    }
    // The balance from which CheckWelcomeHold works out what was paid.
    m_StartCoins = StorageManager::Instance()->GetCollectable(kCoin);
}

// Needs CheckPlacements to have run on the same level. Without it no start health is known, so no
// car could be found hurt, and the whole coin balance would count as paid.
void LevelCheck::CheckWelcomeHold(engine::Scene& i_Scene) {
    if (GameManager::Instance()->GameState != eGameState::Idle)
        Fault("the level left the welcome screen by itself", "the game state");
    std::vector<CharacterBase*> cars;
    i_Scene.FindObjectsOfType(cars, true);
    for (const CharacterBase* car : cars) {
        if (car->IsDead()) {
            Fault("a car died on the welcome screen", car->Name(), At(car->GetTransform()->Position()));
            // A dead car has its fault already; going on could report the same car as hurt too.
            continue;
        }
        const auto start = m_StartHealth.find(car->Name());
        // A car with no stored health is passed over. Only a drop counts, so equal or higher
        // health is no fault.
        if (start != m_StartHealth.end() && PartHealth(car) < start->second)
            Fault("a car was hurt on the welcome screen", car->Name(), At(car->GetTransform()->Position()));
    }
    std::vector<Interactables*> pickups;
    i_Scene.FindObjectsOfType(pickups, true);
    for (const Interactables* pickup : pickups)
        if (pickup->IsTriggered()) Fault("a pickup broke on the welcome screen", pickup->Name());
    const int paid = StorageManager::Instance()->GetCollectable(kCoin) - m_StartCoins;
    // A change in either direction is a fault: going from 100 to 95 coins is reported as "-5
    // coins".
    if (paid != 0) Fault("coins were paid on the welcome screen", std::to_string(paid) + " coins");
    std::vector<Canoon*> mortars;
    i_Scene.FindObjectsOfType(mortars, true);
    for (const Canoon* mortar : mortars)
        if (mortar->IsActive() || mortar->HasFired()) Fault("a cannon fired on the welcome screen", mortar->Name());
    PoolManager* pools = PoolManager::Instance();
    // Looks for the balls themselves, besides the state of the cannons above. A pool type with no
    // entry, or with an empty list, has nothing in flight. Each type gives at most one fault, with
    // the number of balls in its detail.
    for (ePoolType balls : {ePoolType::CannonBall, ePoolType::RollerCannonBall}) {
        const auto out = pools->ActiveObjects.find(balls);
        if (out != pools->ActiveObjects.end() && !out->second.List.empty())
            Fault("a cannon fired on the welcome screen", PoolManagerBase::TypeName(balls),
                  std::to_string(out->second.List.size()) + " in flight");
    }
}
