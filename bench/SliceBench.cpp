// The cost of cutting a 500-triangle mesh by a plane: the geometry alone (both closed halves with their caps, into
// reused pieces), and the whole cut of a scene object (the halves built as objects with meshes, convex colliders
// and bodies, the original put away). allocs_per_cut shows what each reuses.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/slicing/Slicer.h"

namespace {

/// A sphere of 504 triangles (18 segments, 15 rings).
std::shared_ptr<engine::Mesh> Ball() { return engine::ProceduralMesh::Sphere(0.5f, 18, 15); }

int Triangles(const engine::Mesh& i_Mesh) {
    size_t n = 0;
    for (int s = 0; s < i_Mesh.SubMeshCount(); ++s) n += i_Mesh.Triangles(s).size();
    return int(n / 3);
}

void BM_MeshSlice_500Triangles(benchmark::State& state) {
    const auto mesh = Ball();
    engine::MeshSlicer slicer;
    engine::MeshPiece positive, negative;
    const engine::SlicePlane plane({0.3f, 1.0f, 0.2f}, 0.05f);
    slicer.Cut(*mesh, plane, positive, negative); // warm the scratch arrays
    const uint64_t before = engine_bench::AllocCount();
    for (auto _ : state) {
        positive.Clear();
        negative.Clear();
        benchmark::DoNotOptimize(slicer.Cut(*mesh, plane, positive, negative));
    }
    state.counters["triangles"] = Triangles(*mesh);
    state.counters["allocs_per_cut"] =
        double(engine_bench::AllocCount() - before) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_MeshSlice_500Triangles);

class Target final : public engine::Sliceable {
public:
    engine::SliceRequest PrepareData(const engine::SlicePlane& i_Plane) override {
        engine::SliceRequest r;
        r.Plane = i_Plane;
        r.Components = engine::SliceComponentManager(GetGameObject(), i_Plane);
        return r;
    }
    bool Slice(const engine::SlicePlane& i_Plane, int, engine::SliceCallback i_CallBack) override {
        return SliceObject(i_Plane, std::move(i_CallBack));
    }
};

void BM_SliceObject_500Triangles(benchmark::State& state) {
    engine::Scene scene;
    const auto mesh = Ball();
    engine::GameObject* ball = scene.CreateInactiveGameObject("Ball");
    ball->AddComponent<engine::MeshFilter>(mesh);
    ball->AddComponent<engine::MeshRenderer>();
    ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<engine::Rigidbody>()->SetIsKinematic(true); // stays where the plane cuts it
    ball->AddComponent<Target>();
    ball->SetActive(true);
    const engine::SlicePlane plane({0.3f, 1.0f, 0.2f}, 0.05f);
    engine::Slicer& slicer = scene.Module<engine::Slicer>();
    const engine::SliceRequest request = ball->GetComponent<Target>()->PrepareData(plane);
    uint64_t allocs = 0;
    for (auto _ : state) {
        const uint64_t before = engine_bench::AllocCount();
        const engine::SliceResult result = slicer.SliceNow(request);
        allocs += engine_bench::AllocCount() - before;
        if (!result.Sliced) {
            state.SkipWithError("the plane missed the ball");
            break;
        }
        state.PauseTiming();
        scene.DestroyImmediate(result.Positive.Get());
        scene.DestroyImmediate(result.Negative.Get());
        ball->SetActive(true);
        scene.Step(1.0f / 60.0f); // frees the destroyed halves
        state.ResumeTiming();
    }
    state.counters["triangles"] = Triangles(*mesh);
    state.counters["allocs_per_cut"] = double(allocs) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_SliceObject_500Triangles);

} // namespace
