#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float u_coverage; // 1: the texture holds coverage in red (glyphs)
out vec4 o_color;

void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = (u_coverage > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t) * v_color;
}
