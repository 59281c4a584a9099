/*
 * Keeps ready-made objects of each pool type so that play seldom has to create one. An object
 * waits in AvailableObjects, and handing it out moves it to ActiveObjects until Queue or a game
 * reset brings it back. On waking, the pools are either adopted from holders already in the scene
 * or built anew, and both ways fill PoolHolderType, without which Queue can only deactivate an
 * object.
 */
#include "game/PoolManagerBase.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManagerBase.h"

namespace {

// Indexed by the numeric value of ePoolType, so the order must follow the enum. RebuildLists also
// finds the holders by these names, so a renamed entry no longer matches holders already built in
// a scene.
constexpr std::array<const char*, 10> kTypeNames{
    "CoinUI",        "CollectableUI", "CollectableEarnMessage", "Spark",           "DeathPoof", "CarPartExplosion",
    "CannonExplode", "CannonBall",    "InteractableVFX",        "RollerCannonBall"};

// Built once, so returning an object compares names instead of building one each time.
const std::string& UnnumberedName(ePoolType i_Type) {
    static const auto names = [] {
        std::array<std::string, kTypeNames.size()> n;
        // The trailing space lets a pass number follow directly, as in "Spark Pool 3".
        for (size_t i = 0; i < n.size(); ++i) n[i] = std::string(kTypeNames[i]) + " Pool ";
        return n;
    }();
    static const std::string unknown = "Unknown Pool ";
    const size_t index = size_t(i_Type);
    return index < names.size() ? names[index] : unknown;
}

bool Contains(const PooledObjectList& i_List, const engine::GameObject* i_Object) {
    return std::any_of(i_List.List.begin(), i_List.List.end(), [&](auto& r) { return r.Get() == i_Object; });
}

} // namespace

const char* PoolManagerBase::TypeName(ePoolType i_Type) {
    const size_t index = size_t(i_Type);
    return index < kTypeNames.size() ? kTypeNames[index] : "Unknown";
}

std::string PoolManagerBase::PooledName(ePoolType i_Type) { return UnnumberedName(i_Type); }

std::string PoolManagerBase::PooledName(ePoolType i_Type, int i_Pass) {
    return UnnumberedName(i_Type) + std::to_string(i_Pass);
}

void PoolManagerBase::SetRefs(engine::SetRefsContext& i_Context) {
    if (engine::GameObject* holder = i_Context.Optional(GetGameObject(), "Pool Holder"))
        PoolHolder = holder->GetTransform();
}

void PoolManagerBase::OnAwakeEvent() {
    if (PoolItemsDefinition.empty()) return;
    // Only the number of holders is compared with the definitions, not their names; RebuildLists
    // warns of a name it cannot find.
    if (PoolHolder && PoolHolder->ChildCount() == int(PoolItemsDefinition.size()))
        CreateFromExistingTransforms();
    else
        Prebake();
}

void PoolManagerBase::OnEnable() { GameManagerBase::OnGameReset.Subscribe(this, &PoolManagerBase::OnCoreLoop_Reset); }

void PoolManagerBase::OnDisable() {
    GameManagerBase::OnGameReset.Unsubscribe(this, &PoolManagerBase::OnCoreLoop_Reset);
}

void PoolManagerBase::Prebake() {
    RemoveTransforms();
    CreateTransforms();
}

void PoolManagerBase::CreateFromExistingTransforms() {
    ClearLists();
    RebuildLists();
}

void PoolManagerBase::ClearLists() {
    ActiveObjects.clear();
    AvailableObjects.clear();
    PoolHolderType.clear();
}

void PoolManagerBase::RemoveTransforms() {
    engine::GameObject* self = GetGameObject();
    // Walks backwards because each removal shortens the child list. Every child of this object
    // goes, not just the pool holder, and the lists are then emptied of references to them.
    for (int i = self->ChildCount(); i-- > 0;) engine::DestroyImmediate(self->Child(i));
    ClearLists();
}

engine::GameObject* PoolManagerBase::CreateCopy(const engine::TemplateRef& i_Template, ePoolType i_Type) {
    auto holder = PoolHolderType.find(i_Type);
    engine::Transform* parent = holder != PoolHolderType.end() ? holder->second.Get() : nullptr;
    return engine::Instantiate(i_Template, parent);
}

void PoolManagerBase::CreateTransforms() {
    engine::Scene* scene = GetGameObject()->GetScene();
    PoolHolder = scene->CreateGameObject("Pool Holder", GetTransform())->GetTransform();
    for (const auto& entry : PoolItemsDefinition) {
        const ePoolType type = entry.first;
        const PoolConfig& config = entry.second;
        // Stored before any copy is made, since CreateCopy looks up its parent here.
        PoolHolderType[type] = scene->CreateGameObject(TypeName(type), PoolHolder.Get())->GetTransform();
        PooledObjectList list;
        auto add = [&](const engine::TemplateRef& i_Template, int i_Pass) {
            if (!i_Template.IsSet()) return;
            engine::GameObject* copy = CreateCopy(i_Template, type);
            copy->SetActive(false);
            copy->SetName(PooledName(type, i_Pass));
            list.List.emplace_back(copy);
        };
        // The quantity counts per template: 3 with a list of 4 templates makes 12 copies, fewer if
        // some templates are not set.
        for (int n = 0; n < config.InitialQuantity; ++n) {
            if (!config.UseList)
                add(config.Template, n);
            else
                for (const engine::TemplateRef& t : config.TemplateList) add(t, n);
        }
        AvailableObjects[type] = std::move(list);
        ActiveObjects[type] = PooledObjectList();
        // Has to follow both assignments: it sizes the active list by the reserve just stored.
        ReserveActive(type);
    }
}

void PoolManagerBase::RebuildLists() {
    for (const auto& [type, config] : PoolItemsDefinition) {
        engine::GameObject* holder = GetGameObject()->FindDescendant(TypeName(type));
        if (!holder) {
            engine::Log::Warning("pool holder \"{}\" is missing; that pool stays empty", TypeName(type));
            continue;
        }
        PoolHolderType[type] = holder->GetTransform();
        PooledObjectList list;
        // Each child is adopted as it stands, whatever its name or active state.
        for (int i = 0; i < holder->ChildCount(); ++i) list.List.emplace_back(holder->Child(i));
        AvailableObjects[type] = std::move(list);
        ActiveObjects[type] = PooledObjectList();
        ReserveActive(type);
    }
}

void PoolManagerBase::ReserveActive(ePoolType i_Type) {
    // Room for the whole reserve handed out at once, so handing it out does not grow the list.
    ActiveObjects[i_Type].List.reserve(AvailableObjects[i_Type].List.size());
}

// Takes from the reserve first, then reclaims a finished effect, and creates a copy only as a last
// resort. The caller activates the result, which lets it be placed beforehand. Null means no such
// pool, or no usable template to grow from.
engine::GameObject* PoolManagerBase::DequeueObject(ePoolType i_type) {
    auto available = AvailableObjects.find(i_type);
    auto config = PoolItemsDefinition.find(i_type);
    if (available == AvailableObjects.end() || config == PoolItemsDefinition.end()) {
        engine::Log::Warning("no pool of type {} is configured", TypeName(i_type));
        return nullptr;
    }
    // A reference to the list itself, so an effect that ReclaimFinishedEffect puts back is found
    // here on the second pass.
    auto& reserve = available->second.List;
    const PoolConfig& c = config->second;
    engine::GameObject* object = nullptr;
    // A reserve object destroyed by someone else is dropped rather than handed out.
    for (int pass = 0; pass < 2 && !object; ++pass) {
        while (!object && !reserve.empty()) {
            // A pool of several templates draws at random. Otherwise the last entry is taken,
            // which needs no shifting on removal and reuses the latest return first.
            const size_t index = c.UseList ? size_t(engine::Random::Range(0, int(reserve.size()))) : reserve.size() - 1;
            object = reserve[index].Get();
            reserve.erase(reserve.begin() + long(index));
        }
        // Before the pool grows, an effect handed out earlier that has finished playing comes back.
        // (Not for a pool of several templates: which template comes out there is the pool's random draw.)
        if (!object && (pass > 0 || c.UseList || !ReclaimFinishedEffect(i_type))) break;
    }
    if (!object) {
        const engine::TemplateRef* source = &c.Template;
        if (c.UseList) {
            if (c.TemplateList.empty()) return nullptr;
            source = &c.TemplateList[size_t(engine::Random::Range(0, int(c.TemplateList.size())))];
        }
        if (!source->IsSet()) return nullptr;
        object = CreateCopy(*source, i_type);
        if (!object) return nullptr;
        // A copy made here carries no number. It joins the reserve when returned, so the pool
        // stays larger from then on.
        object->SetName(PooledName(i_type));
    }
    ActiveObjects[i_type].List.emplace_back(object);
    return object;
}

bool PoolManagerBase::ReclaimFinishedEffect(ePoolType i_Type) {
    auto active = ActiveObjects.find(i_Type);
    if (active == ActiveObjects.end()) return false;
    // Oldest first. Only effects without colliders: a shell whose fragments still fly after its flash is left be.
    for (const engine::Ref<engine::GameObject>& entry : active->second.List) {
        engine::GameObject* object = entry.Get();
        if (!object || !object->ActiveInHierarchy()) continue;
        const auto* particles = object->GetComponent<engine::ParticleSystem>();
        if (!particles || !particles->HasFinished() || object->GetComponentInChildren<engine::Collider>(true)) continue;
        Queue(i_Type, object);
        // Must return straight away: Queue has just erased an entry from the list this loop is
        // walking, so its iterator is no longer valid.
        return true;
    }
    return false;
}

engine::GameObject* PoolManagerBase::Dequeue(ePoolType i_type) {
    engine::GameObject* object = DequeueObject(i_type);
    if (object) object->SetActive(true);
    return object;
}

engine::GameObject* PoolManagerBase::Dequeue(ePoolType i_type, engine::Vector3 i_Position) {
    engine::GameObject* object = DequeueObject(i_type);
    if (!object) return nullptr;
    // Placed before activation, so whatever runs on enabling already sees the final position.
    object->GetTransform()->SetPosition(i_Position);
    object->SetActive(true);
    return object;
}

// Accepts an object that is not on the active list as well, and does not check that it belongs to
// the given type. A null or dead object is ignored.
void PoolManagerBase::Queue(ePoolType i_Type, engine::GameObject* i_Object) {
    if (!i_Object || !i_Object->IsAlive()) return;
    if (auto active = ActiveObjects.find(i_Type); active != ActiveObjects.end()) {
        auto& list = active->second.List;
        if (auto it = std::find_if(list.begin(), list.end(), [&](auto& r) { return r.Get() == i_Object; });
            it != list.end())
            list.erase(it);
    }
    auto available = AvailableObjects.find(i_Type);
    auto holder = PoolHolderType.find(i_Type);
    if (available == AvailableObjects.end() || holder == PoolHolderType.end() || !holder->second) {
        engine::Log::Warning("no pool of type {} is configured; the object is only deactivated", TypeName(i_Type));
        i_Object->SetActive(false);
        return;
    }
    // A second return of the same object ends here; listed twice, it could be handed to two users
    // at once.
    if (Contains(available->second, i_Object)) return;
    available->second.List.emplace_back(i_Object);
    engine::Transform* t = i_Object->GetTransform();
    t->SetParent(holder->second.Get(), true);
    t->SetPositionAndRotation(engine::Vector3::Zero(), engine::Quaternion::Identity());
    // An object built with a number, such as "Spark Pool 3", loses it on its first return; later
    // returns find the name already right and skip the write.
    if (i_Object->Name() != UnnumberedName(i_Type)) i_Object->SetName(UnnumberedName(i_Type));
    i_Object->SetActive(false);
}

void PoolManagerBase::OnCoreLoop_Reset() {
    for (auto& [type, active] : ActiveObjects) {
        auto& list = active.List;
        // Goes backwards because Queue erases the object from this same list.
        for (size_t i = list.size(); i-- > 0;) {
            // Deactivating one object may cause others to be returned, shrinking the list by more
            // than one. If it falls from 3 entries to 1 while index 2 is handled, index 1 is
            // skipped and index 0 comes next.
            if (i >= list.size()) continue;
            engine::GameObject* object = list[i].Get();
            if (object)
                Queue(type, object);
            else
                list.erase(list.begin() + long(i)); // destroyed while handed out
        }
    }
}
