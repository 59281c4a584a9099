// The physics set-up of the game from config/PhysicsLayers.json: gravity, the fixed step, the named layers and
// which of them meet. Every car has a slot with a layer for its parts and one for its saws; a saw meets the parts
// of every slot but its own, so a car's weapon never touches the car itself.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ReflectFwd.h"
#include "core/SingletonScriptableObject.h"
#include "engine/core/Math.h"

namespace engine {
class PhysicsWorld;
struct PhysicsSettings;
} // namespace engine

/// The layer numbers of the named layers (0 to 31).
struct LayerNames {
    int Default = 0;
    int Ground = 8;
    int CarBody = 9;
    int Debris = 10;
    int Ragdoll = 11;
    int Hazard = 12;
    int Pickup = 13;
    int OutOfBounds = 14;

    static void Reflect(engine::FieldList<LayerNames>& f);
};

/// Where the per-car layers start and how many cars have one.
struct CarSlotLayers {
    int FirstPartLayer = 16;
    int FirstSawLayer = 24;
    int Count = 8;

    static void Reflect(engine::FieldList<CarSlotLayers>& f);
};

class PhysicsLayers : public SingletonScriptableObject<PhysicsLayers> {
public:
    static constexpr const char* kAssetName = "config/PhysicsLayers.json";

    engine::Vector3 Gravity{0.0f, -9.81f, 0.0f};
    /// Seconds per physics step.
    float FixedDeltaTime = 0.02f;
    int SolverIterations = 10;
    LayerNames Layers;
    CarSlotLayers CarSlots;
    /// Pairs of named layers that meet; every pair not listed (and not a car-slot rule) passes through.
    std::vector<std::pair<std::string, std::string>> Collisions = DefaultCollisions();
    /// Named layers that every car's part layer meets, and that every car's saw layer meets.
    std::vector<std::string> PartsMeet{"Hazard"};
    std::vector<std::string> SawsMeet{"Pickup"};

    /// The layer of a name; -1 when the name is not one of the layers.
    int LayerOf(std::string_view i_Name) const;
    /// The layer of a car slot's parts, and of its saws (slots wrap around the configured count).
    int PartLayer(int i_Slot) const;
    int SawLayer(int i_Slot) const;
    /// The world settings these values describe.
    void Fill(engine::PhysicsSettings& o_Settings) const;
    /// Applies them to the world (and its scene's fixed step).
    void Apply(engine::PhysicsWorld& i_World) const;

    static std::vector<std::pair<std::string, std::string>> DefaultCollisions();
    /// Reads config/PhysicsLayers.json; anything wrong is an AssetError naming the file and path.
    static std::unique_ptr<PhysicsLayers> LoadAsset();
    static std::unique_ptr<PhysicsLayers> FromText(std::string_view i_Text, const std::string& i_File);
    static void Reflect(engine::FieldList<PhysicsLayers>& f);
};
