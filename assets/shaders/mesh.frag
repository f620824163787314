#version 300 es
precision highp float;

in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color; // the vertex colour times the instance's material colour

uniform sampler2D u_mainTex;
uniform vec3 u_emission;
uniform float u_glossiness;
uniform float u_reflection;  // how much of the surroundings the surface mirrors (paint, glass)
uniform vec3 u_envTop;       // the surroundings: sky above, horizon, ground below
uniform vec3 u_envHorizon;
uniform vec3 u_envGround;
uniform vec3 u_sunDirection; // the way the light travels
uniform vec3 u_sunColor;     // colour times intensity
uniform vec3 u_ambient;
uniform vec3 u_eye;
uniform vec3 u_fogColor;
uniform vec3 u_fog; // start, end, 1 when on

#ifdef MAX_LIGHTS
// Point and spot lights: position and range, colour times intensity, the way a spot shines, and
// the cosines of its cone's edge and of where it reaches full strength.
uniform int u_lightCount;
uniform vec4 u_lightPosition[MAX_LIGHTS];
uniform vec3 u_lightColor[MAX_LIGHTS];
uniform vec3 u_lightDirection[MAX_LIGHTS];
uniform vec2 u_lightCone[MAX_LIGHTS];

vec3 LocalLight(vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= u_lightCount) break;
        vec3 toLight = u_lightPosition[i].xyz - v_worldPosition;
        float d = length(toLight);
        vec3 l = toLight / max(d, 1e-4);
        // Smoothly down to nothing at the range.
        float x = clamp(d / u_lightPosition[i].w, 0.0, 1.0);
        float fade = (1.0 - x * x) * (1.0 - x * x);
        float cone = smoothstep(u_lightCone[i].x, u_lightCone[i].y, dot(-l, u_lightDirection[i]));
        sum += u_lightColor[i] * (max(dot(n, l), 0.0) * fade * cone);
    }
    return sum;
}
#endif

#ifdef SHADOWS
in vec4 v_shadowPosition;
uniform highp sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;

float SunVisibility(float slope) {
    vec3 p = v_shadowPosition.xyz / v_shadowPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= 0.0008 + 0.002 * slope;
    float d = u_shadowTexel * 0.75;
    float sum = texture(u_shadowMap, p + vec3(-d, -d, 0.0)) + texture(u_shadowMap, p + vec3(d, -d, 0.0)) +
                texture(u_shadowMap, p + vec3(-d, d, 0.0)) + texture(u_shadowMap, p + vec3(d, d, 0.0));
    return sum * 0.25;
}
#endif

out vec4 o_color;

void main() {
    // Textures are stored top row first; mesh uvs count v from the bottom.
    vec4 albedo = texture(u_mainTex, vec2(v_uv.x, 1.0 - v_uv.y)) * v_color;
    vec3 color = albedo.rgb;
#ifndef UNLIT
    vec3 n = normalize(v_normal);
    vec3 toLight = -u_sunDirection;
    float lambert = max(dot(n, toLight), 0.0);
    float sun = 1.0;
#ifdef SHADOWS
    sun = SunVisibility(1.0 - lambert);
#endif
    vec3 toEye = normalize(u_eye - v_worldPosition);
    vec3 halfway = normalize(toLight + toEye);
    float power = exp2(10.0 * u_glossiness + 1.0);
    float highlight = u_glossiness * pow(max(dot(n, halfway), 0.0), power) * step(0.0, dot(n, toLight));
    vec3 local = vec3(0.0);
#ifdef MAX_LIGHTS
    local = LocalLight(n);
#endif
    color = albedo.rgb * (u_ambient + u_sunColor * lambert * sun + local) + u_sunColor * highlight * sun + u_emission;
    if (u_reflection > 0.0) {
        // The sky gradient seen in the mirror direction, stronger at grazing angles.
        vec3 r = reflect(-toEye, n);
        vec3 env = r.y >= 0.0 ? mix(u_envHorizon, u_envTop, sqrt(r.y)) : mix(u_envHorizon, u_envGround, sqrt(-r.y));
        float facing = max(dot(n, toEye), 0.0);
        float fresnel = u_reflection * (0.15 + 0.85 * pow(1.0 - facing, 3.0));
        color = mix(color, env, fresnel) + u_sunColor * highlight * sun * u_reflection;
    }
#endif
    float distance = length(u_eye - v_worldPosition);
    float clear = clamp((u_fog.y - distance) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
    color = mix(color, mix(u_fogColor, color, clear), u_fog.z);
    o_color = vec4(color, albedo.a);
}
