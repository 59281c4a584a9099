// The player section of the game configuration: the player's car driving and its slow-downs.
#pragma once
#include "core/ReflectFwd.h"

class PlayerVariablesEditorBase {};

class PlayerVariablesEditor : public PlayerVariablesEditorBase {
public:
    float MovementSpeed = 200.0f;
    float MovementSpeedMultiplier = 0.0f;
    float RotationSpeed = 20.0f;
    float TorqueForce = 200.0f;
    float DotThreshold = 0.9f;
    float PlayerSlowDownOnTakingDamage = 0.0f;
    float PlayerSlowOnGivingDamage = 0.0f;
    float PlayerSlowDownWhenDamaged = 0.2f;
    float PlayerRotationSlowDownWhenDamaged = 0.2f;
    float PlayerRotationSlowDownWhenGivingDamaged = 0.2f;

    static void Reflect(engine::FieldList<PlayerVariablesEditor>& f);
};
