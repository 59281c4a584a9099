/*
 * Copies the main camera's rotation rather than aiming at its position; without a main camera the
 * object keeps its rotation.
 */
#include "camera/FaceCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void FaceCamera::OnEnable() { Face(); }

void FaceCamera::FixedUpdate() { Face(); }

void FaceCamera::Face() {
    if (const engine::Camera* camera = engine::Camera::Main())
        GetTransform()->SetRotation(camera->GetTransform()->Rotation());
}
