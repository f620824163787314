#version 300 es
precision mediump float;
// Keeps what is brighter than the threshold (with a soft knee below it), over a 4 x 4 block of the
// source per pixel: each of four bilinear taps is thresholded before they are averaged, so small
// bright things still glow.
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_texel; // of the source
uniform float u_threshold;
out vec4 o_color;

vec3 Bright(vec2 uv) {
    vec3 c = texture(u_source, uv).rgb;
    float knee = max(1.0 - u_threshold, 1e-3) * 0.5;
    float brightest = max(c.r, max(c.g, c.b));
    return c * clamp((brightest - u_threshold + knee) / (2.0 * knee), 0.0, 1.0);
}

void main() {
    vec3 c = Bright(v_uv + u_texel * vec2(-1.0, -1.0)) + Bright(v_uv + u_texel * vec2(1.0, -1.0)) +
             Bright(v_uv + u_texel * vec2(-1.0, 1.0)) + Bright(v_uv + u_texel * vec2(1.0, 1.0));
    o_color = vec4(c * 0.25, 1.0);
}
