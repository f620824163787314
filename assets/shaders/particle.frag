#version 300 es
precision mediump float;

in vec2 v_corner;
in vec4 v_color;
in highp vec3 v_worldPosition;
uniform float u_streak; // 1: soft across the width only
uniform highp vec3 u_eye;
uniform vec3 u_fogColor;
uniform vec3 u_fog;
out vec4 o_color;

void main() {
    float r = u_streak > 0.5 ? max(abs(v_corner.x) * 2.0, smoothstep(0.3, 0.5, abs(v_corner.y))) : length(v_corner) * 2.0;
    float soft = clamp(1.0 - r, 0.0, 1.0);
    float distance = length(u_eye - v_worldPosition);
    float clear = clamp((u_fog.y - distance) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
    vec3 color = mix(v_color.rgb, mix(u_fogColor, v_color.rgb, clear), u_fog.z);
    o_color = vec4(color, v_color.a * soft * soft);
}
