// Position, rotation and scale of a scene object, local to its parent, with world-space views and conversions.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SourceLocation.h"

namespace engine {

enum class eSpace { World, Self };

/// Every GameObject has exactly one; it cannot be removed. The hierarchy itself lives on the GameObject.
class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vector3 i_Position);
    Quaternion LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quaternion i_Rotation);
    Vector3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 i_Scale);
    /// Local rotation as Euler angles in degrees.
    Vector3 LocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 i_Degrees) { SetLocalRotation(Quaternion::Euler(i_Degrees)); }

    /// World position and rotation. Kept from the last read until this transform or an ancestor moves (or the
    /// object is activated), so repeated reads of a resting object cost nothing.
    Vector3 Position() const;
    void SetPosition(Vector3 i_Position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion i_Rotation);
    /// Both at once: the hierarchy below is marked moved once.
    void SetPositionAndRotation(Vector3 i_Position, Quaternion i_Rotation);
    /// Position() and Rotation() at once, to the same bits, with one walk up the hierarchy for both.
    void GetPositionAndRotation(Vector3& o_Position, Quaternion& o_Rotation) const;
    /// World rotation as Euler angles in degrees.
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 i_Degrees) { SetRotation(Quaternion::Euler(i_Degrees)); }
    /// Product of the scales up the hierarchy (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    /// Turns the object so its forward is the direction.
    void SetForward(Vector3 i_Direction) { SetRotation(Quaternion::LookRotation(i_Direction)); }
    void LookAt(Vector3 i_WorldPoint, Vector3 i_WorldUp = Vector3::Up());
    /// Rotates by Euler angles in degrees, about local or world axes.
    void Rotate(Vector3 i_EulerDegrees, eSpace i_Space = eSpace::Self);
    void RotateAround(Vector3 i_Point, Vector3 i_Axis, float i_Degrees);
    void Translate(Vector3 i_Offset, eSpace i_Space = eSpace::Self);

    Vector3 TransformPoint(Vector3 i_Local) const;
    Vector3 InverseTransformPoint(Vector3 i_World) const;
    /// Direction only: rotation, no scale.
    Vector3 TransformDirection(Vector3 i_Local) const { return Rotation() * i_Local; }
    Vector3 InverseTransformDirection(Vector3 i_World) const { return Quaternion::Inverse(Rotation()) * i_World; }
    /// Vector: rotation and scale, no translation.
    Vector3 TransformVector(Vector3 i_Local) const;
    Vector3 InverseTransformVector(Vector3 i_World) const;
    /// Kept like Position(), and built on the parent's kept matrix.
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    Transform* Parent() const;
    /// Moves under a new parent (null for the scene root); keeps the world pose unless told otherwise. A parent
    /// that is this transform or below it would make a cycle: the call is ignored (with a development warning).
    void SetParent(Transform* i_Parent, bool i_WorldPositionStays = true,
                   engine::SourceLocation i_Site = engine::SourceLocation::current());
    int ChildCount() const;
    Transform* GetChild(int i_Index) const;
    /// The direct child of that name, or a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view i_Path) const;
    Transform* Root() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i_Index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* i_Parent) const;

    /// Set whenever this transform or an ancestor moves while it is active, and when it becomes active; readers
    /// (physics) clear it.
    bool HasChanged() const { return m_HasChanged; }
    void SetHasChanged(bool i_Changed) {
        m_HasChanged = i_Changed;
        if (!i_Changed) Unmark();
    }

    /// For an object carried by a moving ancestor (a car part under its car): Position() and Rotation() keep the
    /// part of their walk below `i_Carrier` while nothing on it is written or re-parented, and walk only the
    /// carrier and what is above it, to the same bits as the whole walk. Null (or a carrier that is no longer an
    /// ancestor) walks the whole way, as without it.
    void SetCarrier(const Transform* i_Carrier);

    /// Counts the writes to this transform's own local position, rotation and scale and its re-parentings (not
    /// moves of its ancestors): equal counts mean it still sits the same way in its parent.
    uint32_t LocalVersion() const { return m_LocalVersion; }

private:
    friend class Scene;
    /// Ancestors InverseTransformPoint walks without recursing.
    static constexpr int kChainRoom = 32;
    /// Sets HasChanged and forgets the kept world poses of this transform and its active descendants, stopping at
    /// a subtree that is still marked from before.
    void MarkChanged();
    /// This subtree no longer counts as marked: this transform or one below it keeps a pose or was cleared.
    /// Marked subtrees nest (a marked one has only marked active children; activation and re-parenting keep it
    /// so), so the walk up stops at the first unmarked one.
    void Unmark() const {
        if (m_SubtreeMarked) UnmarkUp();
    }
    void UnmarkUp() const;
    /// Forgets the kept world pose of this transform alone (activation: ancestors may have moved meanwhile).
    void ForgetWorldPose() {
        m_KeptPosition = m_KeptRotation = m_KeptMatrix = false;
        // An object switched on under a marked parent is not marked itself, so the parent no longer counts either.
        m_SubtreeMarked = false;
        if (Transform* parent = Parent()) parent->Unmark();
    }
    /// The walk of Position() and Rotation() below the carrier, brought up to date; false without a carrier above.
    bool KeepBelowCarrier() const;
    /// Carries a pose up from the level of `i_From` to just below `i_Stop` (null: to the world): each level adds its
    /// whole pose to the point and its turn to the rotation, the same steps in the same order for every walk.
    static void CarryUp(const Transform* i_From, const Transform* i_Stop, Vector3& io_Position,
                        Quaternion& io_Rotation);
    /// The kept world pose is used only while the object is active: moves of an inactive object's ancestors do
    /// not reach it.
    bool MayKeep() const;
    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale = Vector3::One();
    uint32_t m_LocalVersion = 0;
    bool m_HasChanged = true;
    // Set once MarkChanged has marked this transform and every active one below it, none of which has kept a world
    // pose or been cleared since: marking it again would change nothing.
    mutable bool m_SubtreeMarked = false;
    mutable bool m_KeptPosition = false;
    mutable bool m_KeptRotation = false;
    mutable bool m_KeptMatrix = false;
    mutable Vector3 m_WorldPosition;
    mutable Quaternion m_WorldRotation;
    mutable Matrix4x4 m_WorldMatrix;
    // The walk below the carrier: the point and rotation reached just under it, valid while the scene's hierarchy
    // version and the sum of the local versions on the way are those they were made at.
    const Transform* m_Carrier = nullptr;
    mutable bool m_BelowKnown = false;
    mutable uint32_t m_BelowVersions = 0;
    mutable uint64_t m_BelowHierarchy = 0;
    mutable Vector3 m_BelowPosition;
    mutable Quaternion m_BelowRotation;
};

} // namespace engine
