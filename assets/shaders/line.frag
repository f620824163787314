#version 300 es
precision highp float;
in vec4 v_color;
in vec3 v_worldPosition;
uniform vec3 u_eye;
uniform vec3 u_fogColor;
uniform vec3 u_fog;
out vec4 o_color;

void main() {
    float distance = length(u_eye - v_worldPosition);
    float clear = clamp((u_fog.y - distance) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
    o_color = vec4(mix(v_color.rgb, mix(u_fogColor, v_color.rgb, clear), u_fog.z), v_color.a);
}
