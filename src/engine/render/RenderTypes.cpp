/*
 * Describes the render components to the JSON field reader: Describe functions tie field names to
 * members, many with an allowed range, and Check functions test what the field readers leave over,
 * such as two values that must agree. RegisterRenderComponents joins them per type, after the
 * enumeration names are registered. Renderer materials and property blocks go through setters
 * instead of being written directly. Failures are reported through the ReadContext, with scopes
 * that point at the field or list index concerned.
 */
#include "engine/render/RenderTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBatch.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/detail/TypeRegistration.h"

namespace engine {

namespace {

using namespace fields;

// Shared upper bound for the clip planes, orthographic sizes, emitter radius and particle
// duration.
constexpr float kFar = 1e6f;

void RegisterEnumNames() {
    EnumNames<eCameraClearFlags>({{"SolidColor", eCameraClearFlags::SolidColor},
                                  {"Depth", eCameraClearFlags::Depth},
                                  {"Nothing", eCameraClearFlags::Nothing}});
    EnumNames<eLightShadows>(
        {{"None", eLightShadows::None}, {"Hard", eLightShadows::Hard}, {"Soft", eLightShadows::Soft}});
    EnumNames<eAmbientMode>({{"Skybox", eAmbientMode::Skybox},
                             {"Trilight", eAmbientMode::Trilight},
                             {"Flat", eAmbientMode::Flat},
                             {"Custom", eAmbientMode::Custom}});
    EnumNames<eParticleShape>(
        {{"Cone", eParticleShape::Cone}, {"Sphere", eParticleShape::Sphere}, {"Point", eParticleShape::Point}});
    EnumNames<eSimulationSpace>({{"Local", eSimulationSpace::Local}, {"World", eSimulationSpace::World}});
}

// Near and far planes of cameras and projectors: the far one beyond the near one.
template <class T> void CheckClipPlanes(T& o, const Json& j, ReadContext& c) {
    (void)j;
    // Compares two fields that each pass their own range: near 10 and far 5 are both allowed alone
    // but fail together. Equal planes fail too, since they would leave no depth between them.
    if (o.FarClipPlane <= o.NearClipPlane) {
        ReadContext::Scope s(c, "FarClipPlane");
        c.Fail("the far clip plane must lie beyond the near one (" + NumberText(o.NearClipPlane) + ")");
    }
}

// The field of view stops short of 0 and 180 degrees, where a perspective projection breaks down,
// and the near plane stays above 0 for the same reason. That the far plane lies beyond the near
// one is left to CheckClipPlanes.
void DescribeCamera(FieldList<Camera>& f) {
    f.Field("Orthographic", &Camera::Orthographic)
        .Custom("FieldOfView", Ranged(&Camera::FieldOfView, 1.0f, 179.0f))
        .Custom("OrthographicSize", Ranged(&Camera::OrthographicSize, 1e-4f, kFar))
        .Custom("NearClipPlane", Ranged(&Camera::NearClipPlane, 1e-4f, kFar))
        .Custom("FarClipPlane", Ranged(&Camera::FarClipPlane, 1e-4f, kFar))
        .Field("ViewportRect", &Camera::ViewportRect)
        .Field("ClearFlags", &Camera::ClearFlags)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("Depth", &Camera::Depth)
        .Custom("CullingMask", LayerMask(&Camera::CullingMask));
    EnabledField(f);
}

void DescribeLight(FieldList<Light>& f) {
    f.Field("Color", &Light::Color)
        .Custom("Intensity", Ranged(&Light::Intensity, 0.0f, 100.0f))
        .Field("Shadows", &Light::Shadows)
        .Custom("ShadowStrength", Ranged(&Light::ShadowStrength, 0.0f, 1.0f));
    EnabledField(f);
}

void DescribeMeshFilter(FieldList<MeshFilter>& f) { f.Field("SharedMesh", &MeshFilter::SharedMesh); }

void DescribeMeshRenderer(FieldList<MeshRenderer>& f) {
    // Both keys go through the renderer's setters, which also clear its mark of owning a private
    // material copy. SharedMaterial replaces slot 0 and keeps any further slots, while
    // SharedMaterials replaces the whole list.
    f.Custom("SharedMaterial", Setter<Renderer>(&Renderer::SetSharedMaterial))
        .Custom("SharedMaterials", Setter<Renderer>(&Renderer::SetSharedMaterials))
        .Custom("PropertyBlock",
                [](MeshRenderer& o, const Json& j, ReadContext& c) {
                    // Merged into what the renderer has, so a nested template's override adds to its base.
                    MaterialPropertyBlock block;
                    // The block is copied out, changed and stored again as a whole, because the
                    // getter fills a copy and changes to that copy alone would not reach the
                    // renderer.
                    o.GetPropertyBlock(block);
                    ReadValue(j, block, c);
                    o.SetPropertyBlock(block);
                })
        .Custom("CastShadows", Member(&Renderer::CastShadows))
        .Custom("ReceiveShadows", Member(&Renderer::ReceiveShadows));
    EnabledField(f);
}

void CheckMeshRenderer(MeshRenderer& o, const Json& j, ReadContext& c) {
    (void)o;
    // The test is on the JSON, not the object: both keys fill the same material list, so the
    // finished renderer cannot show which of them were given.
    Exclusive(j, "SharedMaterial", "SharedMaterials", c);
}

void ReadSeed(ParticleSystem& o, const Json& j, ReadContext& c) {
    // Read as 64 bits so that the range check sees the number as written. Narrowed first,
    // 4294967296 would turn into 0 and -1 into 4294967295, and both would pass.
    int64_t seed = 0;
    ReadValue(j, seed, c);
    CheckRange<int64_t>(seed, 0, 0xFFFFFFFFll, c);
    o.RandomSeed = uint32_t(seed);
}

// A factor at birth and at death, [birth, death], not a range to draw from: either may be the larger.
void ReadSizeOverLifetime(ParticleSystem& o, const Json& j, ReadContext& c) {
    if (j.is_number()) {
        float v = 1;
        ReadValue(j, v, c);
        o.SizeOverLifetime = ParticleRange(v);
    } else {
        if (!j.is_array() || j.size() != 2) c.Fail("expected a factor or [at birth, at death]");
        Vector2 v;
        ReadValue(j, v, c);
        // The pair keeps its written order, so [1, 0] stores 1 for birth and 0 for death, a
        // particle that shrinks to nothing.
        o.SizeOverLifetime = ParticleRange(v.x, v.y);
    }
    // Both ends are tested because either may be the smaller: [1, -0.5] fails on its second
    // factor. Zero is allowed.
    if (o.SizeOverLifetime.Min < 0 || o.SizeOverLifetime.Max < 0) c.Fail("size factors must not be negative");
}

void DescribeParticleSystem(FieldList<ParticleSystem>& f) {
    using P = ParticleSystem;
    // The lower bound keeps the duration above 0. Fields given without a range here are either
    // free, such as StartSpeed, which may be negative, or tested afterwards in
    // CheckParticleSystem, as StartLifetime and StartSize are.
    f.Custom("Duration", Ranged(&P::Duration, 1e-3f, kFar))
        .Field("Looping", &P::Looping)
        .Field("PlayOnAwake", &P::PlayOnAwake)
        .Field("StartLifetime", &P::StartLifetime)
        .Field("StartSpeed", &P::StartSpeed)
        .Field("StartSize", &P::StartSize)
        .Field("StartRotation", &P::StartRotation)
        .Field("StartColor", &P::StartColor)
        .Field("RandomStartColor", &P::RandomStartColor)
        .Field("StartColorMax", &P::StartColorMax)
        .Field("GravityModifier", &P::GravityModifier)
        .Field("SimulationSpace", &P::SimulationSpace)
        .Custom("SimulationSpeed", Ranged(&P::SimulationSpeed, 0.0f, 100.0f))
        .Field("UseUnscaledTime", &P::UseUnscaledTime)
        // The buffer is made at once for the whole capacity, so outside data cannot ask for a huge one.
        .Custom("MaxParticles", Ranged(&P::MaxParticles, 1, 100000))
        .Custom("RateOverTime", Ranged(&P::RateOverTime, 0.0f, 100000.0f))
        .Field("Bursts", &P::Bursts)
        .Field("Shape", &P::Shape)
        .Custom("ShapeAngle", Ranged(&P::ShapeAngle, 0.0f, 180.0f))
        .Custom("ShapeRadius", Ranged(&P::ShapeRadius, 0.0f, kFar))
        .Field("ColorOverLifetime", &P::ColorOverLifetime)
        .Custom("SizeOverLifetime", ReadSizeOverLifetime)
        .Custom("RandomSeed", ReadSeed)
        .Field("AutoRandomSeed", &P::AutoRandomSeed)
        .Field("Material", &P::Material);
    EnabledField(f);
}

void CheckParticleSystem(ParticleSystem& o, const Json& j, ReadContext& c) {
    (void)j;
    const struct {
        const char* Name;
        ParticleRange Range;
    } ranges[] = {{"StartLifetime", o.StartLifetime}, {"StartSize", o.StartSize}};
    // Only the lower end is looked at, so a StartSize of [-1, 2] fails for its -1, while 0 passes.
    for (auto& r : ranges)
        if (r.Range.Min < 0) {
            ReadContext::Scope s(c, r.Name);
            c.Fail("must not be negative");
        }
    // Each key is compared with the one before it, so a list of none or one passes. Equal times
    // are allowed: 0, 0.5, 0.5, 1 passes, while 0, 0.6, 0.4 fails at index 2.
    for (size_t i = 1; i < o.ColorOverLifetime.size(); ++i)
        if (o.ColorOverLifetime[i].Time < o.ColorOverLifetime[i - 1].Time) {
            ReadContext::Scope s(c, "ColorOverLifetime"), k(c, i);
            c.Fail("colour keys go in time order");
        }
}

// Unlike a camera, a projector may have its near plane at 0. Its far plane must still lie beyond
// it, by the same check that cameras use.
void DescribeProjector(FieldList<Projector>& f) {
    f.Custom("OrthographicSize", Ranged(&Projector::OrthographicSize, 1e-4f, kFar))
        .Custom("AspectRatio", Ranged(&Projector::AspectRatio, 1e-4f, 1e4f))
        .Custom("NearClipPlane", Ranged(&Projector::NearClipPlane, 0.0f, kFar))
        .Custom("FarClipPlane", Ranged(&Projector::FarClipPlane, 1e-4f, kFar))
        .Custom("IgnoreLayers", LayerMask(&Projector::IgnoreLayers))
        .Field("Material", &Projector::Material);
    EnabledField(f);
}

void DescribeAnimation(FieldList<Animation>& f) {
    f.Field("Clips", &Animation::Clips)
        .Field("DefaultClip", &Animation::DefaultClip)
        .Field("PlayAutomatically", &Animation::PlayAutomatically)
        .Field("Speed", &Animation::Speed);
    EnabledField(f);
}

void CheckAnimation(Animation& o, const Json& j, ReadContext& c) {
    (void)j;
    // Each clip is compared with those before it, so the later of two equal names is reported:
    // Spin, Idle, Spin fails at index 2. Null entries are skipped.
    for (size_t i = 0; i < o.Clips.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (o.Clips[i] && o.Clips[k] && o.Clips[i]->Name == o.Clips[k]->Name) {
                ReadContext::Scope s(c, "Clips"), n(c, i);
                c.Fail("a second clip named \"" + o.Clips[i]->Name + "\" (clips are played by name)");
            }
    // An empty DefaultClip passes as no choice. Otherwise the name must be found among this
    // component's own clips, by the clip's Name and not by its file name.
    if (!o.DefaultClip.empty() && !o.GetClip(o.DefaultClip)) {
        ReadContext::Scope s(c, "DefaultClip");
        c.Fail("no clip named \"" + o.DefaultClip + "\" in Clips");
    }
}

void DescribeAnimator(FieldList<Animator>& f) {
    f.Field("Controller", &Animator::Controller)
        .Field("Speed", &Animator::Speed)
        .Field("UseUnscaledTime", &Animator::UseUnscaledTime);
    EnabledField(f);
}

} // namespace

void RegisterRenderComponents() {
    RegisterEnumNames();
    Register<Camera>("Camera", DescribeCamera, CheckClipPlanes<Camera>);
    Register<Light>("Light", DescribeLight);
    Register<MeshFilter>("MeshFilter", DescribeMeshFilter);
    Register<MeshRenderer>("MeshRenderer", DescribeMeshRenderer, CheckMeshRenderer);
    // Registered with no fields at all, not even the enabled one, so a template can add this
    // component but sets nothing on it here.
    Register<MeshBatch>("MeshBatch", [](FieldList<MeshBatch>&) {});
    Register<ParticleSystem>("ParticleSystem", DescribeParticleSystem, CheckParticleSystem);
    Register<Projector>("Projector", DescribeProjector, CheckClipPlanes<Projector>);
    Register<Animation>("Animation", DescribeAnimation, CheckAnimation);
    Register<Animator>("Animator", DescribeAnimator);
}

} // namespace engine
