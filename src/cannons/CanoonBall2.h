// The roller cannon's ball: pushed out of the muzzle, it rolls on over the ground and explodes on every car and on
// the out-of-bounds volume it meets.
#pragma once
#include "cannons/CannonBall.h"

class CanoonBall2 : public CannonBall {
public:
    /// Zeroes the ball's velocity, then gives it an impulse of `i_Direction` × `i_Force`.
    void Fire(engine::Vector3 i_Direction, float i_Force);

    void OnCollisionEnter(const engine::Collision& i_Collision) override;
    /// The out-of-bounds volume is a trigger: meeting it counts as a collision with it.
    void OnTriggerEnter(engine::Collider* i_Other) override;
    static void Reflect(engine::FieldList<CanoonBall2>& f);

protected:
    bool Rolls() const override { return true; }

private:
    static bool IsBlastTarget(const engine::GameObject* i_Other);
};
