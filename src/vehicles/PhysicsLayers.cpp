/*
 * Turns the JSON layer set-up into the collision masks of the physics world. Reading fills a
 * PhysicsLayers object, then Validate checks what needs the whole object: slot ranges, their
 * overlap and the layer names used in the lists. LayerOf maps names to numbers, PartLayer and
 * SawLayer map car slots to numbers, and Fill combines both into one 32-bit mask per layer. Apply
 * hands the result to a world.
 */
#include "vehicles/PhysicsLayers.h"

#include "core/ConfigFields.h"
#include "engine/assets/Assets.h"
#include "engine/physics/PhysicsWorld.h"

using engine::Json;
using engine::ReadContext;

namespace {

// The order must match the values array in LayerOf, which pairs name and number by index; a new
// name needs an entry in both places.
constexpr const char* kLayerNames[] = {"Default", "Ground", "CarBody", "Debris",
                                       "Ragdoll", "Hazard", "Pickup",  "OutOfBounds"};

// The bound follows from the masks built in Fill: each layer is one bit of a 32-bit row, so 31 is
// the highest usable number.
void ReadLayer(const Json& j, int& o, ReadContext& c) {
    engine::ReadValue(j, o, c);
    if (o < 0 || o > 31) c.Fail("a layer number must be 0 to 31");
}

void CheckName(const PhysicsLayers& i_Layers, const std::string& i_Name, ReadContext& c) {
    if (i_Layers.LayerOf(i_Name) >= 0) return;
    std::string names;
    for (const char* n : kLayerNames) names += (names.empty() ? "" : ", ") + std::string(n);
    c.Fail("unknown layer \"" + i_Name + "\" (expected one of: " + names + ")");
}

// A list of layer names; checked against the layers once the whole file is read.
void ReadNames(const Json& j, std::vector<std::string>& o, ReadContext& c) { engine::ReadValue(j, o, c); }

void ReadPairs(const Json& j, std::vector<std::pair<std::string, std::string>>& o, ReadContext& c) {
    if (!j.is_array()) c.Fail("expected a list of [layer, layer] pairs");
    // The list already holds the default pairs, so it is emptied first: pairs in the file replace
    // the defaults instead of adding to them.
    o.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        std::vector<std::string> pair;
        engine::ReadValue(j[i], pair, c);
        if (pair.size() != 2) c.Fail("expected two layer names");
        o.emplace_back(pair[0], pair[1]);
    }
}

void Validate(const PhysicsLayers& i_Layers, const Json& i_Json, ReadContext& c) {
    const CarSlotLayers& slots = i_Layers.CarSlots;
    {
        ReadContext::Scope s(c, "CarSlots");
        if (slots.Count < 1) c.Fail("at least one car slot is needed");
        // The end is exclusive: a first layer of 24 with 8 slots gives 32, which passes because
        // the last layer used is 31.
        if (slots.FirstPartLayer + slots.Count > 32 || slots.FirstSawLayer + slots.Count > 32)
            c.Fail("the car slots' layers must stay within 0 to 31");
        // Two ranges overlap when each starts before the other ends. With the defaults, 16 is
        // below 32 but 24 is not below 24, so parts on 16 to 23 and saws on 24 to 31 are accepted;
        // a saw start of 23 would fail.
        const bool overlap = slots.FirstPartLayer < slots.FirstSawLayer + slots.Count &&
                             slots.FirstSawLayer < slots.FirstPartLayer + slots.Count;
        if (overlap) c.Fail("the part layers and the saw layers overlap");
    }
    // Names are checked when the file gives the list, so the error path points to a key and index
    // that exist there; the default pairs use known names.
    if (i_Json.contains("Collisions")) {
        ReadContext::Scope s(c, "Collisions");
        for (size_t i = 0; i < i_Layers.Collisions.size(); ++i) {
            ReadContext::Scope k(c, i);
            CheckName(i_Layers, i_Layers.Collisions[i].first, c);
            CheckName(i_Layers, i_Layers.Collisions[i].second, c);
        }
    }
    for (const char* key : {"PartsMeet", "SawsMeet"}) {
        if (!i_Json.contains(key)) continue;
        ReadContext::Scope s(c, key);
        const auto& list = std::string_view(key) == "PartsMeet" ? i_Layers.PartsMeet : i_Layers.SawsMeet;
        for (size_t i = 0; i < list.size(); ++i) {
            ReadContext::Scope k(c, i);
            CheckName(i_Layers, list[i], c);
        }
    }
}

} // namespace

void LayerNames::Reflect(engine::FieldList<LayerNames>& f) {
    using T = LayerNames;
    f.Custom("Default", [](T& o, const Json& j, ReadContext& c) { ReadLayer(j, o.Default, c); })
        .Custom("Ground", [](T& o, const Json& j, ReadContext& c) { ReadLayer(j, o.Ground, c); })
        .Custom("CarBody", [](T& o, const Json& j, ReadContext& c) { ReadLayer(j, o.CarBody, c); })
        .Custom("Debris", [](T& o, const Json& j, ReadContext& c) { ReadLayer(j, o.Debris, c); })
        .Custom("Ragdoll", [](T& o, const Json& j, ReadContext& c) { ReadLayer(j, o.Ragdoll, c); })
        .Custom("Hazard", [](T& o, const Json& j, ReadContext& c) { ReadLayer(j, o.Hazard, c); })
        .Custom("Pickup", [](T& o, const Json& j, ReadContext& c) { ReadLayer(j, o.Pickup, c); })
        .Custom("OutOfBounds", [](T& o, const Json& j, ReadContext& c) { ReadLayer(j, o.OutOfBounds, c); });
}

void CarSlotLayers::Reflect(engine::FieldList<CarSlotLayers>& f) {
    using T = CarSlotLayers;
    Fields(f)("FirstPartLayer", &T::FirstPartLayer)("FirstSawLayer", &T::FirstSawLayer)("Count", &T::Count);
}

void PhysicsLayers::Reflect(engine::FieldList<PhysicsLayers>& f) {
    using T = PhysicsLayers;
    Fields(f)("Gravity", &T::Gravity)("FixedDeltaTime", &T::FixedDeltaTime)("SolverIterations", &T::SolverIterations)(
        "Layers", &T::Layers)("CarSlots", &T::CarSlots);
    f.Custom("Collisions", [](T& o, const Json& j, ReadContext& c) { ReadPairs(j, o.Collisions, c); })
        .Custom("PartsMeet", [](T& o, const Json& j, ReadContext& c) { ReadNames(j, o.PartsMeet, c); })
        .Custom("SawsMeet", [](T& o, const Json& j, ReadContext& c) { ReadNames(j, o.SawsMeet, c); });
}

// Hazard and Pickup have no pair here: by default cars reach them through PartsMeet and SawsMeet.
// OutOfBounds is paired with CarBody alone, so debris and ragdolls raise no contact with it.
std::vector<std::pair<std::string, std::string>> PhysicsLayers::DefaultCollisions() {
    return {{"Default", "Default"},    {"Default", "Ground"}, {"Default", "CarBody"}, {"Default", "Debris"},
            {"Default", "Ragdoll"},    {"Ground", "CarBody"}, {"Ground", "Debris"},   {"Ground", "Ragdoll"},
            {"CarBody", "CarBody"},    {"Debris", "Debris"},  {"Debris", "Ragdoll"},  {"Ragdoll", "Ragdoll"},
            {"CarBody", "OutOfBounds"}};
}

int PhysicsLayers::LayerOf(std::string_view i_Name) const {
    const int values[] = {Layers.Default, Layers.Ground, Layers.CarBody, Layers.Debris,
                          Layers.Ragdoll, Layers.Hazard, Layers.Pickup,  Layers.OutOfBounds};
    for (size_t i = 0; i < std::size(kLayerNames); ++i)
        if (i_Name == kLayerNames[i]) return values[i];
    return -1;
}

// The second remainder keeps a negative slot in range: with 8 slots, slot -1 gives -1 + 8 = 7,
// hence layer 23 by default, and slot 9 gives 1, hence layer 17. A count below 1 is treated as 1,
// which avoids dividing by zero.
int PhysicsLayers::PartLayer(int i_Slot) const {
    const int count = CarSlots.Count > 0 ? CarSlots.Count : 1;
    return CarSlots.FirstPartLayer + ((i_Slot % count) + count) % count;
}

int PhysicsLayers::SawLayer(int i_Slot) const {
    const int count = CarSlots.Count > 0 ? CarSlots.Count : 1;
    return CarSlots.FirstSawLayer + ((i_Slot % count) + count) % count;
}

void PhysicsLayers::Fill(engine::PhysicsSettings& o_Settings) const {
    o_Settings.Gravity = Gravity;
    o_Settings.FixedDeltaTime = FixedDeltaTime;
    o_Settings.DefaultSolverIterations = SolverIterations;
    // Starts from empty rows, so masks the world had before do not linger and a pair that no rule
    // names passes through.
    for (uint32_t& row : o_Settings.LayerCollisionMasks) row = 0;
    // Sets the bit in both rows, so the masks stay symmetric; a name that LayerOf does not know
    // comes in as -1 and is skipped before it can serve as an index or a shift.
    auto meet = [&](int a, int b) {
        if (a < 0 || b < 0) return;
        o_Settings.LayerCollisionMasks[a] |= 1u << b;
        o_Settings.LayerCollisionMasks[b] |= 1u << a;
    };
    for (const auto& [a, b] : Collisions) meet(LayerOf(a), LayerOf(b));
    // With the defaults, the saw of slot 0 on layer 24 meets part layers 17 to 23 but not 16, its
    // own.
    for (int k = 0; k < CarSlots.Count; ++k) {
        // A saw meets the parts of every car but its own.
        for (int j = 0; j < CarSlots.Count; ++j)
            if (j != k) meet(SawLayer(k), PartLayer(j));
        for (const std::string& name : PartsMeet) meet(PartLayer(k), LayerOf(name));
        for (const std::string& name : SawsMeet) meet(SawLayer(k), LayerOf(name));
    }
}

// Starts from the world's present settings, so values that Fill does not set are carried over.
void PhysicsLayers::Apply(engine::PhysicsWorld& i_World) const {
    engine::PhysicsSettings settings = i_World.Settings();
    Fill(settings);
    i_World.ApplySettings(settings);
}

std::unique_ptr<PhysicsLayers> PhysicsLayers::FromText(std::string_view i_Text, const std::string& i_File) {
    const Json json = engine::Assets::ParseJson(i_Text, i_File);
    auto layers = std::make_unique<PhysicsLayers>();
    engine::ReadRecord(json, *layers, i_File);
    ReadContext c(i_File);
    Validate(*layers, json, c);
    return layers;
}

std::unique_ptr<PhysicsLayers> PhysicsLayers::LoadAsset() {
    const Json& json = engine::Assets::LoadJson(kAssetName);
    auto layers = std::make_unique<PhysicsLayers>();
    engine::ReadRecord(json, *layers, kAssetName);
    ReadContext c(kAssetName);
    Validate(*layers, json, c);
    return layers;
}
