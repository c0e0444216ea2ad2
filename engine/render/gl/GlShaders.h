#pragma once
// GLSL 330 sources of the renderer's programs, kept apart from the draw code.
namespace engine::gl::shaders {

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uShadowMat;
uniform vec2 uUvScale;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uUvScale;
    vShadow = uShadowMat * world;
    gl_Position = uViewProj * world;
}
)";

// Wrapped diffuse and a sky/ground ambient keep the shaded sides soft, like a toy in daylight.
// Compiled in variants (SHADOWS, TEXTURE, FOG defined or not): software rasterisers run both sides
// of a branch, so a switched-off feature must not be in the program at all.
inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vShadow;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float ShadowFactor(vec3 n) {
#ifndef SHADOWS
    return 1.0;
#else
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = max(0.0015 * (1.0 - dot(n, -uLightDir)), 0.0006);
    // Four comparison taps in a rotated square, each blended over its 2x2 neighbours by the
    // linear filter: a soft edge some four texels wide instead of a staircase.
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float z = p.z - bias;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-1.5, -0.5) * texel, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -1.5) * texel, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(1.5, 0.5) * texel, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 1.5) * texel, z));
    return lit * 0.25;
#endif
}
void main() {
#ifdef TEXTURE
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float wrapped = clamp((dot(n, -uLightDir) + 0.25) / 1.25, 0.0, 1.0);
        float sky = 0.8 + 0.2 * n.y;
        rgb = base.rgb * (uAmbient * sky + uLightColor * wrapped * ShadowFactor(n));
    }
#ifdef FOG
    {
        float d = length(vWorld - uCameraPos);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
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

} // namespace engine::gl::shaders
