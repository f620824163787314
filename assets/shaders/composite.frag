#version 300 es
precision mediump float;
// The picture with its glow added, then white balance, saturation and response curves.
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_bloom;
uniform sampler2D u_curves; // 256 x 1: output of each channel
uniform float u_bloomIntensity;
uniform vec3 u_whiteBalance;
uniform float u_saturation;
out vec4 o_color;

void main() {
    vec3 c = texture(u_scene, v_uv).rgb + texture(u_bloom, v_uv).rgb * u_bloomIntensity;
    c *= u_whiteBalance;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = clamp(mix(vec3(luma), c, u_saturation), 0.0, 1.0);
    // Sample texel centres so 0 and 1 map to the first and last entries.
    vec3 at = c * (255.0 / 256.0) + 0.5 / 256.0;
    c = vec3(texture(u_curves, vec2(at.r, 0.5)).r, texture(u_curves, vec2(at.g, 0.5)).g, texture(u_curves, vec2(at.b, 0.5)).b);
    o_color = vec4(c, 1.0);
}
