#pragma once
// The desktop renderer's GLSL programs: the lit shapes (in variants by their kind of
// surface), the shadow maps' depth, the sky, the smoothing of edges and the overlay.

#include <array>
#include <cstddef>
#include <string>

#include "platform/sdl_gl/UiBatch.h"

namespace engine::desktop {

inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in mat4 normal_matrix;
layout(location = 10) in vec4 instance_color;
uniform mat4 view_projection;
uniform mat4 light_view_projection;
uniform float shadow_offset;
uniform vec3 to_light;
uniform vec3 eye;
uniform vec2 fog_range;
flat out vec4 color;
out vec3 world_normal;
out vec3 local_position;
out vec3 local_normal;
out vec3 world_position;
// The point in the near shadow map (its projection is orthographic) and the fog's share
// in w. Fog varies slowly enough over the house's triangles to be worked out per vertex.
out vec4 light_fog;
void main() {
  vec4 world = model * vec4(position, 1.0);
  vec3 n = normalize(mat3(normal_matrix) * normal);
  world_normal = n;
  local_position = position;
  local_normal = normal;
  world_position = world.xyz;
  // Looked up off the surface along its normal, by about a texel of the near map and
  // more where the light grazes it, so that no surface shades itself.
  float lift = 1.5 - clamp(dot(n, to_light), 0.0, 1.0);
  vec3 light = (light_view_projection * vec4(world.xyz + n * (shadow_offset * lift), 1.0)).xyz;
  float fog = clamp((length(world.xyz - eye) - fog_range.x) / (fog_range.y - fog_range.x), 0.0, 1.0);
  light_fog = vec4(light * 0.5 + 0.5, fog);
  color = instance_color;
  gl_Position = view_projection * world;
})";

// Textures are laid on each face along the shape's own axes, so the primitives need
// no texture coordinates: a quad or a box face shows the picture once, the 10 m plane
// ten times; a material with a tile size lays it in world metres instead, so floors and
// walls of any size repeat it alike. Light from the sky above and the ground's bounce
// below keeps the unlit sides readable, the same from every view.
// Linked once for each LitVariant, its parts chosen by FACE_TEXTURE, WORLD_TEXTURE and
// WAVES: a software driver runs both sides of a branch for every pixel, so a plain
// surface would otherwise pay for a texture fetch and the water's ripples.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 world_normal;
in vec3 local_position;
in vec3 local_normal;
in vec3 world_position;
in vec4 light_fog;
flat in vec4 color;
uniform bool lit;
uniform float tile;
uniform float time;
uniform sampler2D picture;
// The maps side by side, the near one on the left.
uniform sampler2DShadow shadow_map;
uniform float shadow_texel;
// The far map's point from the near one's: both look the same way, so one scale and shift.
uniform vec4 far_from_near;
// Half a texel of depth in the near map, and a texel and a half in the coarser far map.
uniform vec2 shadow_bias;
uniform vec3 fog_color;
uniform vec3 to_light;
uniform vec3 sun;
uniform vec3 sky_light;
uniform vec3 ground_light;
out vec4 result;

vec2 FaceUv() {
  vec3 a = abs(local_normal);
  vec2 uv = a.x >= a.y && a.x >= a.z ? local_position.zy : (a.y >= a.z ? local_position.xz : local_position.xy);
  return vec2(uv.x + 0.5, 0.5 - uv.y);
}

vec2 WorldUv() {
  vec3 a = abs(world_normal);
  vec2 uv = a.x >= a.y && a.x >= a.z ? world_position.zy : (a.y >= a.z ? world_position.xz : world_position.xy);
  return uv / tile;
}

// The near map wherever it holds the point with room for the filter, else the far map,
// whose shadows fade out towards its edge; past both a surface is lit. Four filtered
// taps, each comparing four texels, on a grid turned so that along either axis they lie
// evenly 0.8 texels apart: an edge ramps smoothly over about three texels, with neither
// the texels' steps nor a plateau between taps.
float Sunlit() {
  vec3 near_shadow = light_fog.xyz;
  vec3 far_shadow = near_shadow * far_from_near.w + far_from_near.xyz;
  vec3 off_near = abs(near_shadow - 0.5);
  float use_near = step(max(max(off_near.x, off_near.y), off_near.z), 0.5 - 2.0 * shadow_texel);
  vec3 p = mix(vec3(far_shadow.x * 0.5 + 0.5, far_shadow.y, far_shadow.z - shadow_bias.y),
               vec3(near_shadow.x * 0.5, near_shadow.y, near_shadow.z - shadow_bias.x), use_near);
  vec2 a = vec2(0.2, 0.4) * shadow_texel, b = vec2(0.6, 1.2) * shadow_texel;
  float sunlit = 0.25 * (texture(shadow_map, p + vec3(-a.x, -b.y, 0.0)) + texture(shadow_map, p + vec3(b.x, -a.y, 0.0)) +
                         texture(shadow_map, p + vec3(a.x, b.y, 0.0)) + texture(shadow_map, p + vec3(-b.x, a.y, 0.0)));
  vec3 off_far = abs(far_shadow - 0.5);
  float fade = smoothstep(0.4, 0.5, max(max(off_far.x, off_far.y), off_far.z));
  return mix(sunlit, 1.0, fade * (1.0 - use_near));
}

// Two sets of crests crossing at an angle and drifting at different speeds, in world
// metres, so a surface of any size ripples alike and never shows a seam between faces.
float Ripple(vec2 at) {
  float a = sin(at.x * 2.1 + at.y * 0.7 + time * 1.7);
  float b = sin(at.x * -0.9 + at.y * 2.6 - time * 1.3);
  return (a + b) * 0.5;
}

void main() {
  vec4 base = color;
#if defined(FACE_TEXTURE)
  base *= texture(picture, FaceUv());
#elif defined(WORLD_TEXTURE)
  base *= texture(picture, WorldUv());
#endif
#ifdef WAVES
  if (local_normal.y > 0.5) {
    float r = Ripple(world_position.xz);
    base.rgb *= 1.0 + 0.14 * r;
    base.a = clamp(base.a + 0.08 * r, 0.0, 1.0);
  }
#endif
  vec3 shaded = base.rgb;
  if (lit) {
    vec3 n = normalize(world_normal);
    float facing = max(dot(n, to_light), 0.0);
    vec3 ambient = mix(ground_light, sky_light, n.y * 0.5 + 0.5);
    shaded = base.rgb * (ambient + sun * (facing * Sunlit()));
  }
  result = vec4(mix(shaded, fog_color, light_fog.w), base.a);
})";

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
uniform mat4 light_view_projection;
void main() { gl_Position = light_view_projection * model * vec4(position, 1.0); })";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {})";

// One triangle over the whole view at the farthest depth, so it fills only what no
// surface covers. `view_x` and `view_y` are the view's right and up at unit depth.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform vec3 view_x;
uniform vec3 view_y;
uniform vec3 view_z;
out vec3 direction;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  direction = view_z + corner.x * view_x + corner.y * view_y;
  gl_Position = vec4(corner, 1.0, 1.0);
})";

// The haze at the horizon and below, which is the fog's colour, so that the far garden
// fades into the sky behind it; the deep blue overhead.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 direction;
uniform vec3 zenith;
uniform vec3 horizon;
out vec4 result;
void main() {
  float up = clamp(normalize(direction).y, 0.0, 1.0);
  result = vec4(mix(horizon, zenith, 1.0 - pow(1.0 - up, 3.0)), 1.0);
})";

// Smooths the views' edges after they are drawn, after the idea of FXAA's console
// variant: the luma at a pixel's four corners says which way an edge runs, and two
// taps along it, the farther the flatter the edge (up to 2.4 pixels either side), blend
// the pixel with the edge's other pixels, unless that strays out of the corners' range
// (a thin detail, left as it is). Software drivers pay for it a fraction of what
// multisampling costs them.
inline constexpr const char* kSmoothVertex = R"(#version 330 core
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(corner, 0.0, 1.0);
})";

inline constexpr const char* kSmoothFragment = R"(#version 330 core
uniform sampler2D scene;
uniform vec2 texel;
out vec4 result;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float At(ivec2 at) { return Luma(texelFetch(scene, at, 0).rgb); }
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  vec3 centre = texelFetch(scene, at, 0).rgb;
  float m = Luma(centre);
  float n = At(at + ivec2(0, 1)), s = At(at - ivec2(0, 1)), e = At(at + ivec2(1, 0)), w = At(at - ivec2(1, 0));
  // Each corner's luma is the mean of the four pixels that meet there, read plainly,
  // which software drivers do faster than filtered.
  float sw = 0.25 * (m + s + w + At(at - ivec2(1, 1)));
  float ne = 0.25 * (m + n + e + At(at + ivec2(1, 1)));
  float nw = 0.25 * (m + n + w + At(at + ivec2(-1, 1)));
  float se = 0.25 * (m + s + e + At(at + ivec2(1, -1)));
  vec2 uv = gl_FragCoord.xy * texel;
  vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
  float reduce = max((sw + ne + nw + se) * 0.03125, 1.0 / 128.0);
  along = clamp(along / (min(abs(along.x), abs(along.y)) + reduce), -8.0, 8.0) * texel;
  vec3 blended = 0.5 * (texture(scene, uv - along * 0.3).rgb + texture(scene, uv + along * 0.3).rgb);
  float b = Luma(blended);
  bool strays = b < min(min(sw, ne), min(nw, se)) || b > max(max(sw, ne), max(nw, se));
  result = vec4(strays ? centre : blended, 1.0);
})";

inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 vertex_uv;
layout(location = 2) in vec4 vertex_color;
layout(location = 3) in int vertex_fill;
out vec2 uv;
flat out vec4 color;
flat out int fill;
void main() {
  uv = vertex_uv;
  color = vertex_color;
  fill = vertex_fill;
  gl_Position = vec4(position, 0.0, 1.0);
})";

// The overlay's fragment shaders, one for each UiShader.
inline constexpr const char* kOverlayPlain = R"(#version 330 core
flat in vec4 color;
out vec4 result;
void main() { result = color; })";

// A disc, or (fill 2) a ring around a faint disc, filling the quad.
inline constexpr const char* kOverlayShape = R"(#version 330 core
in vec2 uv;
flat in vec4 color;
flat in int fill;
out vec4 result;
void main() {
  float r = length(uv - 0.5) * 2.0;
  float edge = fwidth(r);
  float inside = 1.0 - smoothstep(1.0 - edge, 1.0, r);
  if (fill == 2) inside *= max(smoothstep(0.84 - edge, 0.84, r), 0.3);
  result = vec4(color.rgb, color.a * inside);
})";
static_assert(static_cast<int>(UiFill::Ring) == 2);

inline constexpr const char* kOverlayTextured = R"(#version 330 core
in vec2 uv;
flat in vec4 color;
uniform sampler2D picture;
out vec4 result;
void main() { result = color * texture(picture, uv); })";

inline constexpr std::array<const char*, kUiShaderCount> kOverlayFragments = {kOverlayPlain, kOverlayShape, kOverlayTextured};

// The lit fragment shader with a variant's parts switched on after its version line:
// variant % 3 is plain, textured once a face or tiled in world metres; 3 and above ripple.
std::string LitFragmentSource(std::size_t variant);

}  // namespace engine::desktop
