#include "destruction/SliceableObject.h"

#include <memory>
#include <new>
#include <vector>

#include "core/ConfigFields.h"
#include "engine/core/BlockPool.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/CharacterBase.h"

namespace {

// The blocks of the requests' ResultData (with their shared counts) come from a recycled block pool and are handed
// out again once a request has gone: a fresh ResultData for every cut without one allocation per cut. The pool is
// never destroyed, so the blocks it holds stay reachable to the end of the program.
engine::BlockPool& ResultBlocks() {
    static engine::BlockPool* s_Pool = new engine::BlockPool();
    return *s_Pool;
}

template <class T> struct RecycledAllocator {
    using value_type = T;
    static constexpr size_t kAlignment = alignof(T) > 16 ? alignof(T) : 16;
    RecycledAllocator() = default;
    template <class U> RecycledAllocator(const RecycledAllocator<U>&) {}
    T* allocate(size_t i_Count) {
        void* block = ResultBlocks().Allocate(i_Count * sizeof(T), kAlignment);
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* i_Block, size_t) { ResultBlocks().Free(i_Block); }
    template <class U> bool operator==(const RecycledAllocator<U>&) const { return true; }
};

} // namespace

engine::SliceRequest SliceableObject::PrepareData(const engine::SlicePlane& i_Plane) {
    engine::SliceRequest request;
    request.AdditionalData = std::allocate_shared<ResultData>(RecycledAllocator<ResultData>());
    request.Components = engine::SliceComponentManager(GetGameObject(), i_Plane);
    request.Plane = i_Plane;
    return request;
}

void SliceableObject::OnSliceFinished(const engine::SliceResult& i_Result) { (void)i_Result; }

bool SliceableObject::Slice(const engine::SlicePlane& i_Plane, int i_SlicdId, engine::SliceCallback i_CallBack) {
    const float now = engine::Time::CurrentTime();
    // m_LastSliceTime starts at the lowest float: the sum stays far below any clock reading.
    if (i_SlicdId == 0 && now < m_LastSliceTime + m_DelayBetweenSlices) return false;
    if (i_SlicdId != 0 && i_SlicdId == m_SlideID) return false;
    if (IsSlicePending()) return false;
    if (!SliceObject(i_Plane, std::move(i_CallBack))) return false;
    m_SlideID = i_SlicdId;
    m_LastSliceTime = now;
    ++m_MaxSlices;
    return true;
}

void SliceableObject::SetRefs(engine::SetRefsContext& i_Context) {
    (void)i_Context;
    m_Col = GetComponent<engine::Collider>();
}

void SliceableObject::Reflect(engine::FieldList<SliceableObject>& f) {
    Fields(f)("m_DelayBetweenSlices", &SliceableObject::m_DelayBetweenSlices);
}

void SliceableObjectInteractable::SetRefs(engine::SetRefsContext& i_Context) {
    SliceableObject::SetRefs(i_Context);
    m_Body = GetComponent<engine::Rigidbody>();
}

void SliceableObjectInteractable::Reflect(engine::FieldList<SliceableObjectInteractable>& f) {
    Fields(f)("m_DelayBetweenSlices", &SliceableObjectInteractable::m_DelayBetweenSlices);
}

engine::SliceRequest SliceableObjectVehicle::PrepareData(const engine::SlicePlane& i_Plane) {
    engine::SliceRequest request = SliceableObject::PrepareData(i_Plane);
    // A part thrown off the car has been moved to the level already; the centre part still hangs below the car.
    // Either way the pieces belong to the level the car drives in, so they go when it is unloaded.
    if (CharacterBase* car = m_Character.Get()) request.Parent = car->GetTransform()->Parent();
    return request;
}

void SliceableObjectVehicle::SetRefs(engine::SetRefsContext& i_Context) {
    SliceableObject::SetRefs(i_Context);
    m_Body = GetComponent<engine::Rigidbody>();
    m_Character = GetComponentInParent<CharacterBase>(true);
    if (!m_Character) i_Context.AddError("sliceable car part \"" + Name() + "\" is not below a car");
}

void SliceableObjectVehicle::Reflect(engine::FieldList<SliceableObjectVehicle>& f) {
    Fields(f)("m_DelayBetweenSlices", &SliceableObjectVehicle::m_DelayBetweenSlices);
}
