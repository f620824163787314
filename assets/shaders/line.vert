#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec4 v_color;
out vec3 v_worldPosition;

void main() {
    v_color = a_color;
    v_worldPosition = a_position;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
