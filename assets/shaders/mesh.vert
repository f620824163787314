#version 300 es
// Instanced meshes: the model matrix and the material's colour come per instance.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_instanceColor;

uniform mat4 u_viewProjection;
uniform vec4 u_mainTexST; // scale in xy, offset in zw

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#ifdef SHADOWS
uniform mat4 u_lightViewProjection;
out vec4 v_shadowPosition;
#endif

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Normals by the inverse transpose of rotation times scale: each column over its squared length.
    mat3 m = mat3(model);
    vec3 inverseScale2 = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_normal = m * (a_normal * inverseScale2);
    v_worldPosition = world.xyz;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    v_color = a_color * a_instanceColor;
#ifdef SHADOWS
    v_shadowPosition = u_lightViewProjection * world;
#endif
    gl_Position = u_viewProjection * world;
}
