#version 300 es
precision mediump float;
// Keeps what is brighter than the threshold, sampling a 4 x 4 block of the source per pixel.
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_texel; // of the source
uniform float u_threshold;
out vec4 o_color;

void main() {
    vec3 c = texture(u_source, v_uv + u_texel * vec2(-1.0, -1.0)).rgb + texture(u_source, v_uv + u_texel * vec2(1.0, -1.0)).rgb +
             texture(u_source, v_uv + u_texel * vec2(-1.0, 1.0)).rgb + texture(u_source, v_uv + u_texel * vec2(1.0, 1.0)).rgb;
    c *= 0.25;
    float brightest = max(c.r, max(c.g, c.b));
    float keep = max(brightest - u_threshold, 0.0) / max(brightest, 1e-4);
    o_color = vec4(c * keep, 1.0);
}
