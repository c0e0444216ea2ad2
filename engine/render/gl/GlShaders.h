#pragma once
// GLSL 330 sources of the renderer's programs, kept apart from the draw code.
namespace engine::gl::shaders {

// Mesh programs are compiled in variants (SHADOWS, TEXTURE, FOG defined or not, the same for both
// stages): software rasterisers run both sides of a branch, so a switched-off feature must not be
// in the program at all. The light is worked out per vertex (our meshes are low and flat-faced,
// where that looks the same) and the pixel only mixes it in: a software rasteriser pays for every
// instruction of the fragment stage on every covered pixel, and far less for a vertex.
// vLight holds the sky and sun weights for the front face and then for the back face, as content
// is not guaranteed consistently wound and is drawn from both sides. Unlit draws get weights (1, 0)
// with the ambient colour set to white and the sun to black for them.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uUvScale;
uniform vec3 uLightDir;
uniform int uLit;
out vec4 vLight;
#ifdef TEXTURE
out vec2 vUv;
#endif
#ifdef FOG
// The fog's share grows with the distance along the view: a linear function of the position, so
// it is worked out per vertex and interpolates exactly across triangles of any size.
uniform vec4 uFogPlane;
out float vFog;
#endif
#ifdef SHADOWS
uniform mat4 uShadowMat; // light clip space to shadow-map texture space, 0..1 on every axis
out vec3 vShadow;
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(uNormalMat * aNormal);
    // Wrapped diffuse and a sky/ground ambient keep the shaded sides soft, like a toy in daylight.
    float towardSun = dot(n, -uLightDir);
    if (uLit != 0)
        vLight = vec4(0.8 + 0.2 * n.y, clamp((towardSun + 0.25) / 1.25, 0.0, 1.0),
                      0.8 - 0.2 * n.y, clamp((0.25 - towardSun) / 1.25, 0.0, 1.0));
    else
        vLight = vec4(1.0, 0.0, 1.0, 0.0);
#ifdef TEXTURE
    vUv = aUv * uUvScale;
#endif
#ifdef FOG
    vFog = dot(world, uFogPlane);
#endif
#ifdef SHADOWS
    vec4 s = uShadowMat * world;
    // Surfaces at a grazing angle to the sun need more bias against self-shadowing.
    vShadow = vec3(s.xy, s.z - max(0.0015 * (1.0 - abs(towardSun)), 0.0006));
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec4 vLight;
#ifdef TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef FOG
in float vFog;
uniform vec3 uFogColor;
#endif
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap; // clamped to a border that reads as lit
#endif
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform vec3 uLightColor;
out vec4 fragColor;
float ShadowFactor() {
#ifndef SHADOWS
    return 1.0;
#else
    // One comparison tap, blended over its 2x2 neighbours by the linear filter: the outline of the
    // horse's legs stays readable and the edge is soft over a texel, at a quarter of the cost of a
    // wider pattern of taps. Beyond the map's far side nothing is shadowed.
    return texture(uShadowMap, vec3(vShadow.xy, vShadow.z > 1.0 ? 0.0 : vShadow.z));
#endif
}
void main() {
#ifdef TEXTURE
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    vec2 weights = gl_FrontFacing ? vLight.xy : vLight.zw;
    vec3 rgb = base.rgb * (uAmbient * weights.x + uLightColor * (weights.y * ShadowFactor()));
#ifdef FOG
    rgb = mix(rgb, uFogColor, clamp(vFog, 0.0, 1.0));
#endif
    fragColor = vec4(rgb, base.a);
}
)";

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Lines and particles: world-space vertices with their own colour; particles fade to round.
inline constexpr const char* kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kColorFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform int uRound;
out vec4 fragColor;
void main() {
    float a = vColor.a;
    if (uRound != 0) a *= 1.0 - smoothstep(0.55, 1.0, length(vUv * 2.0 - 1.0));
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// The edge filter: one full-screen triangle made from the vertex index.
inline constexpr const char* kEdgeFilterVertex = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Reads each pixel and its four neighbours once (no filtered reads: on software GL each one costs
// several plain ones) and blends the pixel towards the neighbour across the edge it lies on, by how
// far the pixel stands out from its neighbours: the corners of a staircase and the rims of curves
// soften, flat areas and straight edges along the pixel grid stay exactly as drawn, and weak
// contrasts (shading, fog) are left alone.
inline constexpr const char* kEdgeFilterFragment = R"(#version 330 core
uniform sampler2D uScene;
uniform ivec2 uLast; // the picture's last column and row: neighbours stop at its border
out vec4 fragColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 cM = texelFetch(uScene, p, 0).rgb;
    vec3 cN = texelFetch(uScene, ivec2(p.x, min(p.y + 1, uLast.y)), 0).rgb;
    vec3 cS = texelFetch(uScene, ivec2(p.x, max(p.y - 1, 0)), 0).rgb;
    vec3 cE = texelFetch(uScene, ivec2(min(p.x + 1, uLast.x), p.y), 0).rgb;
    vec3 cW = texelFetch(uScene, ivec2(max(p.x - 1, 0), p.y), 0).rgb;
    float m = dot(cM, kLuma), n = dot(cN, kLuma), s = dot(cS, kLuma), e = dot(cE, kLuma), w = dot(cW, kLuma);
    float range = max(m, max(max(n, s), max(e, w))) - min(m, min(min(n, s), min(e, w)));
    fragColor = vec4(cM, 1.0);
    // Weak contrasts stay as drawn; a block of pixels that has none skips the rest.
    if (range < 0.04) return;
    // Brightness changing up and down: the edge runs across, and the pixel blends with the
    // neighbour above or below that differs more (else with the one left or right).
    bool across = abs(n - m) + abs(s - m) >= abs(e - m) + abs(w - m);
    vec3 other = across ? (abs(n - m) >= abs(s - m) ? cN : cS) : (abs(e - m) >= abs(w - m) ? cE : cW);
    float standsOut = smoothstep(0.0, 1.0, clamp(abs((n + s + e + w) * 0.25 - m) / range, 0.0, 1.0));
    fragColor = vec4(mix(cM, other, standsOut * standsOut * 0.75), 1.0);
}
)";

// UI: pixels from the bottom-left; text atlases are single-channel and swizzled to alpha.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// UI quads without an image (panels, bars, shades): their colour alone, no texture read per pixel.
inline constexpr const char* kUiFlatFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

} // namespace engine::gl::shaders
