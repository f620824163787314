#version 300 es
precision highp float;

in vec2 v_ndc;
uniform mat4 u_inverseViewProjection; // of the camera's rotation only
uniform vec3 u_topColor;
uniform vec3 u_horizonColor;
uniform vec3 u_groundColor;
uniform float u_exponent;
uniform float u_sunSize;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
out vec4 o_color;

void main() {
    vec4 p = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w);
    vec3 color;
    if (dir.y >= 0.0)
        color = mix(u_horizonColor, u_topColor, 1.0 - pow(1.0 - dir.y, max(u_exponent, 0.01)));
    else
        color = mix(u_horizonColor, u_groundColor, 1.0 - pow(1.0 + dir.y, 8.0));
    float towardSun = max(dot(dir, u_toSun), 0.0);
    float disc = smoothstep(1.0 - u_sunSize * u_sunSize, 1.0 - u_sunSize * u_sunSize * 0.5, towardSun);
    color += u_sunColor * (disc + 0.2 * pow(towardSun, 48.0));
    o_color = vec4(color, 1.0);
}
