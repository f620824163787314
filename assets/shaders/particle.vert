#version 300 es
// One quad per particle, facing the camera or stretched along its velocity.
layout(location = 0) in vec2 a_corner;     // -0.5 .. 0.5
layout(location = 1) in vec4 a_centerSize; // world centre, size
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_velocity;   // world velocity, stretch

uniform mat4 u_viewProjection;
uniform vec3 u_eye;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;

out vec2 v_corner;
out vec4 v_color;
out vec3 v_worldPosition;

void main() {
    vec3 center = a_centerSize.xyz;
    float size = a_centerSize.w;
    vec3 right = u_cameraRight;
    vec3 up = u_cameraUp;
    float length_ = size;
    float speed = length(a_velocity.xyz);
    if (a_velocity.w > 0.0 && speed > 1e-4) {
        up = a_velocity.xyz / speed;
        vec3 side = cross(up, u_eye - center);
        right = dot(side, side) > 1e-8 ? normalize(side) : u_cameraRight;
        length_ = size + speed * a_velocity.w;
    }
    vec3 world = center + right * (a_corner.x * size) + up * (a_corner.y * length_);
    v_corner = a_corner;
    v_color = a_color;
    v_worldPosition = world;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
