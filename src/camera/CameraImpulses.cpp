/*
 * Keeps running impulses in the order they were raised and sums their signals on demand, each
 * timed on the clock its definition names. Raising and reading both drop finished ones first.
 */
#include "camera/CameraImpulses.h"

CameraImpulses::CameraImpulses(engine::Scene& i_Scene) : m_Scene(i_Scene) { m_Impulses.reserve(kCapacity); }

CameraImpulses& CameraImpulses::Current() { return engine::Scene::Current()->Module<CameraImpulses>(); }

double CameraImpulses::Now(const CameraImpulseDefinition& i_Definition) const {
    return i_Definition.IgnoreTimeScale ? m_Scene.Clock().UnscaledTime : m_Scene.Clock().Time;
}

void CameraImpulses::Raise(const CameraImpulseDefinition& i_Definition, engine::Vector3 i_Position,
                           engine::Vector3 i_Velocity) {
    DropFinished();
    // The front is the oldest, and removing it keeps the vector within its reserved room.
    if (int(m_Impulses.size()) >= kCapacity) m_Impulses.erase(m_Impulses.begin());
    m_Impulses.push_back({i_Definition, i_Position, i_Velocity, Now(i_Definition)});
}

engine::Vector3 CameraImpulses::Displacement() {
    DropFinished();
    engine::Vector3 sum;
    // Subtracting as doubles before narrowing keeps short times exact however long the scene has
    // run.
    for (const Impulse& i : m_Impulses) sum += i.Definition.Signal(i.Velocity, float(Now(i.Definition) - i.StartTime));
    return sum;
}

void CameraImpulses::DropFinished() {
    std::erase_if(m_Impulses,
                  [this](const Impulse& i) { return Now(i.Definition) - i.StartTime >= i.Definition.Duration; });
}
