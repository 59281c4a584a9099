#include "engine/core/Object.h"

namespace engine {

namespace {
int g_NextInstanceId = 1;
}

Object::Object() : m_Handle(new LifeHandle{this, 1}), m_InstanceId(g_NextInstanceId++) {}

Object::~Object() {
    m_Handle->Target = nullptr;
    if (--m_Handle->Count == 0) delete m_Handle;
}

} // namespace engine
