/*
 * Holds the GLSL text of three vertex and fragment pairs: instanced meshes, the sky and interface
 * quads. Within a pair, the outputs of the vertex stage must match the inputs of the fragment
 * stage by name and type, and the attribute locations written in the text fix the vertex layout
 * the buffers have to follow. The sky reads no vertex buffer: gl_VertexID 0, 1 and 2 give the
 * corners (-1,-1), (3,-1) and (-1,3), which cover the view. No shader normalises uToLight, so it
 * has to arrive with unit length.
 */
#pragma once

#include <string_view>

namespace fl::shaders {

// Bodies without the version line (GlProgram adds the one for the context); they keep to what both
// GLSL 3.30 and GLSL ES 3.00 accept.

// Lit, fogged, textured meshes, one instance per object.
inline constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aParams;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
// Light is worked out per vertex: the meshes are flat-faced boxes and smooth low spheres and capsules, whose
// faces it lights alike, at a fraction of the software rasteriser's cost per pixel.
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // For translation-rotation-scale matrices the inverse transpose is the model divided by scale squared.
    vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vec3 normal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    // Pictures are stored top row first; v runs up the mesh, so it is turned over here. With a tile size the
    // picture is laid on in world metres instead, along the axis the surface faces most.
    vec3 an = abs(normal);
    vec2 worldUv = an.x > an.y && an.x > an.z ? vec2(world.z, -world.y)
                 : (an.y > an.z ? world.xz : vec2(world.x, -world.y));
    vUv = aParams.w > 0.0 ? worldUv / aParams.w : vec2(aUv.x, 1.0 - aUv.y) * aParams.xy;
    vColor = aColor;
    vec3 n = normalize(normal);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vLight = mix(ambient + uLightColor * max(dot(n, uToLight), 0.0), vec3(1.0), aParams.z);
    gl_Position = uViewProjection * world;
}
)";

// The fog share grows with distance and nears 1: at density 0.01 and distance 100 it is 1 -
// exp(-1), about 0.63. Fog changes the colour but not the alpha. A surface with aParams.z at 1
// arrives with vLight white, so it escapes the lighting but still fades into the fog.
inline constexpr std::string_view kMeshFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 lit = base.rgb * vLight;
    // Fog stays per pixel: the ground is a few large triangles, across which it would not interpolate.
    float fog = 1.0 - exp(-uFogDensity * length(vWorld - uCameraPosition));
    fragColor = vec4(mix(lit, uFogColor, clamp(fog, 0.0, 1.0)), base.a);
}
)";

// A triangle over the whole view; the colour comes from the direction each pixel looks in.
inline constexpr std::string_view kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Takes the pixel's point on the far plane back to the world, where dividing by w undoes the
// perspective, and looks from the camera towards it. The square root makes the colour leave the
// horizon quickly: a height of 0.25 is already halfway to uSkyTop, and -0.25 is fully uSkyGround.
// The power of 600 gives a tight sun disc and the power of 12 a wide glow.
inline constexpr std::string_view kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = dir.y;
    vec3 sky = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(up)) : mix(uSkyHorizon, uSkyGround, min(1.0, -up * 4.0));
    float sun = max(dot(dir, uToLight), 0.0);
    sky += uLightColor * (pow(sun, 600.0) * 4.0 + pow(sun, 12.0) * 0.25);
    fragColor = vec4(sky, 1.0);
}
)";

// Interface quads in pixels from the top left, tinted; text glyphs are white with coverage in alpha.
inline constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// Multiplies texture and tint channel by channel, so coverage 0.5 under a tint alpha of 0.8 comes
// out as 0.4. The colour is not premultiplied by alpha, which is what the blend function set in
// UiRenderer::end() expects.
inline constexpr std::string_view kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace fl::shaders
