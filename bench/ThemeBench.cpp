// Cost of applying a colour theme as a level load does: the shipped scheme stepping to its next playable theme over
// a scene holding level 15 (its two lights and every object drawn with the shared arena materials). A theme is
// applied once per level load, never per frame.
#include <benchmark/benchmark.h>

#include "app/GameTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "themes/ColorSchemeScriptableObject.h"

namespace {

void BM_ApplyNextTheme(benchmark::State& state) {
    static const bool registered = [] {
        RegisterGameTypes();
        return true;
    }();
    (void)registered;
    engine::Assets::SetRoot(GEARSAW_SOURCE_ASSETS);
    engine::Scene scene(1);
    engine::Instantiate(engine::TemplateRef{"levels/Level15.json"});
    scene.Step(1.0f / 60.0f);
    auto* scheme = QuorvelSDKSlim::ColorSchemes::ColorSchemeScriptableObject::Instance();
    scheme->ApplyFirstTheme();
    for (auto _ : state) scheme->ApplyNextTheme();
    state.counters["themes"] = double(scheme->Themes.size());
}
BENCHMARK(BM_ApplyNextTheme)->Unit(benchmark::kMicrosecond);

} // namespace
