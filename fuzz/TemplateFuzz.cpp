// Feeds arbitrary bytes to the template loader: it must answer with an AssetError or a built tree, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/Core.h"
#include "engine/ui/UiTypes.h"

namespace {

// Builds a scene from the input text and steps it one frame, so code that runs after loading is
// exercised too. FuzzComponent has fields of many kinds, so an input that names it reaches the
// readers for numbers, strings, vectors, colours, enums, lists and template references. Setup
// registers the types once, before the first input is loaded.
enum class eFuzzMode { A, B };

class FuzzComponent : public engine::Behaviour {
public:
    float Speed = 0;
    int Count = 0;
    std::string Label;
    engine::Vector3 Offset;
    engine::Color Tint;
    eFuzzMode Mode = eFuzzMode::A;
    std::vector<float> Values;
    engine::TemplateRef Spawn;
    static void Reflect(engine::FieldList<FuzzComponent>& f) {
        f.Field("Speed", &FuzzComponent::Speed)
            .Field("Count", &FuzzComponent::Count)
            .Field("Label", &FuzzComponent::Label)
            .Field("Offset", &FuzzComponent::Offset)
            .Field("Tint", &FuzzComponent::Tint)
            .Field("Mode", &FuzzComponent::Mode)
            .Field("Values", &FuzzComponent::Values)
            .Field("Spawn", &FuzzComponent::Spawn);
    }
};

bool Setup() {
    engine::EnumNames<eFuzzMode>({{"A", eFuzzMode::A}, {"B", eFuzzMode::B}});
    engine::RegisterComponent<FuzzComponent>();
    engine::RegisterEngineComponents();
    engine::Log::SetEnabled(false);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    // Each input gets its own scene, destroyed on return, so nothing built from one input, even
    // partly before an error, is carried into the next.
    engine::Scene scene;
    try {
        engine::InstantiateJson(scene, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
        scene.Step(1.0f / 60.0f);
    } catch (const engine::AssetError&) {
    }
    return 0;
}
