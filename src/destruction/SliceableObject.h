// Objects a cut may be carried out on: each keeps a gate (a blow's identifier is accepted once, an anonymous blow
// only after a pause, and nothing while a cut is still being carried out) and builds the request for the slicer.
// The three kinds behave alike and differ only in the references they hold.
#pragma once
#include <limits>

#include "core/ReflectFwd.h"
#include "engine/slicing/Slicer.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

class CharacterBase;

/// Attached to every request; nothing reads it back.
struct ResultData : engine::SliceAdditionalData {
    int VertexCount = 0;
    engine::Ref<engine::GameObject> ResultObjectPos, ResultObjectNeg;
};

class SliceableObject : public engine::Sliceable {
public:
    /// The request: a fresh ResultData, the object with every collider below it, and the plane.
    engine::SliceRequest PrepareData(const engine::SlicePlane& i_Plane) override;
    /// Does nothing: the caller's callback reacts to the result.
    void OnSliceFinished(const engine::SliceResult& i_Result) override;
    /// Asks for a cut unless the gate refuses it (see the file comment); `i_SlicdId` 0 is an anonymous blow.
    bool Slice(const engine::SlicePlane& i_Plane, int i_SlicdId, engine::SliceCallback i_CallBack) override;

    /// Number of cuts accepted.
    int SliceCount() const { return m_MaxSlices; }
    int LastSliceId() const { return m_SlideID; }
    float DelayBetweenSlices() const { return m_DelayBetweenSlices; }

    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<SliceableObject>& f);

protected:
    /// Seconds an anonymous blow waits after the last accepted cut.
    float m_DelayBetweenSlices = 1.0f;
    engine::Ref<engine::Collider> m_Col;
    int m_SlideID = 0;
    float m_LastSliceTime = std::numeric_limits<float>::lowest();
    int m_MaxSlices = 0;
};

/// A pickup or prop that may be cut.
class SliceableObjectInteractable : public SliceableObject {
public:
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<SliceableObjectInteractable>& f);

private:
    engine::Ref<engine::Rigidbody> m_Body;
};

/// A car's part body that may be cut; its pieces stay in the car's level when the part has been thrown off.
class SliceableObjectVehicle : public SliceableObject {
public:
    engine::SliceRequest PrepareData(const engine::SlicePlane& i_Plane) override;
    CharacterBase* Character() const { return m_Character.Get(); }
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<SliceableObjectVehicle>& f);

private:
    engine::Ref<engine::Rigidbody> m_Body;
    engine::Ref<CharacterBase> m_Character;
};
