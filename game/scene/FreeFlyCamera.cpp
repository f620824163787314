/*
 * Moves and turns its object from keyboard and mouse. The view is kept as yaw and pitch and
 * rebuilt from them each frame, so no roll creeps in.
 */
#include "game/scene/FreeFlyCamera.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"

using namespace engine;

void FreeFlyCamera::Start() {
    const Vec3 e = transform().EulerAngles();
    yaw_ = e.y;
    // Signed, so that a tilt given as 350 degrees counts as -10 and the clamp in Update does not
    // throw the view to 89.
    pitch_ = Mathf::SignedAngle(e.x);
}

void FreeFlyCamera::Update() {
    if (Input::GetMouseButton(0) || Input::GetMouseButton(1)) {
        // "Mouse X/Y" are a tenth of the pixels moved this frame.
        yaw_ += Input::GetAxis("Mouse X") * 10.0f * degreesPerPixel;
        // Stops short of straight up or down. A drag of 50 pixels turns 50 * 0.2 = 10 degrees.
        pitch_ = Mathf::Clamp(pitch_ - Input::GetAxis("Mouse Y") * 10.0f * degreesPerPixel, -89.0f, 89.0f);
    }
    transform().SetRotation(EulerToQuat({pitch_, yaw_, 0.0f}));

    // Opposite keys cancel out, and two keys for the same direction count once.
    auto axis = [](Key plus, Key plusToo, Key minus, Key minusToo) {
        return (Input::GetKey(plus) || Input::GetKey(plusToo) ? 1.0f : 0.0f) -
               (Input::GetKey(minus) || Input::GetKey(minusToo) ? 1.0f : 0.0f);
    };
    const float forward = axis(Key::W, Key::UpArrow, Key::S, Key::DownArrow);
    const float right = axis(Key::D, Key::RightArrow, Key::A, Key::LeftArrow);
    const float up = axis(Key::E, Key::E, Key::Q, Key::Q);
    const float fast = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift) ? 4.0f : 1.0f;
    const Vec3 move = transform().Forward() * forward + transform().Right() * right + kUp * up;
    transform().SetPosition(transform().Position() + move * (speed * fast * Time::unscaledDeltaTime()));
}
