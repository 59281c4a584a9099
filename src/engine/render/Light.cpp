/*
 * Adds the light to its scene's SceneRenderer while it is enabled, and takes its direction from
 * the transform's forward axis.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

Vector3 Light::Direction() const { return GetTransform()->Forward(); }

void Light::OnEnable() { GetGameObject()->GetScene()->Module<SceneRenderer>().Add(this); }

void Light::OnDisable() { GetGameObject()->GetScene()->Module<SceneRenderer>().Remove(this); }

} // namespace engine
