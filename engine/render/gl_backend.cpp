/*
 * Draws with OpenGL 3.3 into an off-screen frame buffer, which endFrame copies to the window and
 * readPixels reads back. A frame is beginFrame, then beginCamera and its draws for each camera,
 * then endFrame. The camera's matrices and a pointer to its environment stay in State, so the
 * environment must outlive those draws and the sky held back behind them. Meshes and textures are
 * uploaded on first use and whenever their version changes, under slots kept in the resource's own
 * handle. State also remembers GL settings and the program in use, so a change made past it must
 * be recorded or forgotten.
 */
#include "engine/render/gl_backend.h"

#include "engine/core/log.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <cstring>
#include <string>

namespace engine {

namespace {

// The mesh shader is built in variants, one per set of features a material uses (texture, light map,
// lighting, fog): a software rasteriser pays for both sides of a branch, so a feature that is off must
// not be in the code at all.
enum MeshFeature { TEXTURED = 1, LIGHT_MAPPED = 2, LIT = 4, FOGGED = 8, MESH_VARIANTS = 16 };

// Has no version line, as meshProgram puts that and the feature defines in front. A mat4 attribute
// takes four locations, so aModel fills 4 to 7 and aTint follows at 8; upload and drawInstances
// use the same numbers. The ST uniforms hold scale in xy and offset in zw. Eye space looks down
// -z, so vDepth is negated to give the distance in front of the camera.
const char* MESH_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec4 uMainST;
uniform vec4 uLightMapST;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uEye; // the camera's position with w 1, or for an orthographic one its backward axis with w 0
uniform float uTwoSided;
out vec2 vUv;
out vec2 vUv2;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    vUv = aUv * uMainST.xy + uMainST.zw;
    vUv2 = aUv * uLightMapST.xy + uLightMapST.zw;
    // The tint is the same over a copy, so it can ride in the vertex colour: one value less for the
    // rasteriser to set up per triangle and carry per pixel.
    vColor = aColor * aTint;
#ifdef LIT
    // Lit at the corners: there is one directional light and no highlight, so across a flat face this is
    // exactly what lighting each pixel gives, and across a round one, cut finely for its size on screen,
    // the difference does not show. On a software rasteriser it costs a fraction: a vector less to carry
    // to every pixel, and no normalising there.
    // For rotation times scale, the inverse transpose is the matrix itself with each axis divided by its
    // squared length: far cheaper per vertex than inverse(), and exact unless a parent's scale shears.
    mat3 m = mat3(aModel);
    vec3 n = normalize(m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
    // A two-sided face seen from behind is lit as its other side. The corners of a flat face all see the
    // camera from the same side, so deciding at each corner agrees with the face's winding.
    if (uTwoSided > 0.5 && dot(n, uEye.xyz - world.xyz * uEye.w) < 0.0) n = -n;
    vColor.rgb *= uAmbient + uLightColor * max(dot(n, uToLight), 0.0);
#endif
    vDepth = -(uView * world).z;
}
)";

// The fog keeps all of the colour up to the start of its range and none past the end: with a range
// of 10 to 30, a depth of 15 keeps (30 - 15) / 20 = 0.75 of it. The 1e-4 covers a range whose
// start and end are equal.
const char* MESH_FS = R"(
in vec2 vUv;
in vec2 vUv2;
in vec4 vColor;
in float vDepth;
uniform float uAlpha;
uniform sampler2D uMainTex;
uniform sampler2D uLightMap;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uMainTex, vUv);
#endif
#ifdef LIGHT_MAPPED
    c.rgb *= texture(uLightMap, vUv2).rgb;
#endif
    c.a *= uAlpha;
#ifdef FOGGED
    float keep = clamp((uFogRange.y - vDepth) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    c.rgb = mix(uFogColor, c.rgb, keep);
#endif
    fragColor = c;
}
)";

// Ray directions are linear across the screen before they are normalised, so the three corners of the
// full-screen triangle carry them and the pixels only normalise: the sky costs little per pixel, which
// matters on a software rasteriser.
const char* SKY_VS = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 nearP = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 farP = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = farP.xyz / farP.w - nearP.xyz / nearP.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Two programs rather than a branch on a uniform: a software rasteriser would run both sides for every
// pixel.
const char* SKY_FS = R"(
in vec3 vDir;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform sampler2D uSkyTex;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir);
#ifdef TEXTURED
    float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
    float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5;
    fragColor = vec4(texture(uSkyTex, vec2(u, v)).rgb, 1.0);
#else
    float t = dir.y;
    // sqrt bends the gradient towards the horizon colour near the horizon, like a real sky.
    fragColor = t >= 0.0 ? mix(uHorizon, uTop, sqrt(t)) : mix(uHorizon, uBottom, sqrt(-t));
    fragColor.a = 1.0;
#endif
}
)";

// Line vertices are already in world space, so there is no model matrix here.
const char* LINE_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* LINE_FS = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Gives 0 on failure, after logging the driver's message cut to the size of the buffer; link
// relies on that 0.
GLuint compile(GLenum type, const char* src, const char* what) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::errorf("GL: {} shader failed to compile: {}", what, log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, const char* what) {
    // Both stages are compiled before either is checked, so that one run logs the errors of both.
    GLuint v = compile(GL_VERTEX_SHADER, vs, what);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here and goes when the program does, so
    // nobody has to keep its name.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::errorf("GL: {} program failed to link: {}", what, log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// One variant of the mesh shader with its uniform locations, which hold nothing useful until
// locate has run.
struct MeshProgram {
    GLuint id = 0;
    // Set when a build fails, so that the variant is not compiled again, and logged again, on
    // every draw.
    bool failed = false;
    uint64_t cameraSerial = 0; // the camera whose uniforms it holds
    GLint viewProj, view, mainST, lightMapST, alpha, mainTex, lightMap, toLight, lightColor, ambient,
        fogColor, fogRange, eye, twoSided;
    // A uniform that the variant does not use gets location -1, and GL ignores writes to -1. This
    // lets drawInstances set the same uniforms for every variant without asking which features are
    // on.
    void locate() {
        viewProj = glGetUniformLocation(id, "uViewProj");
        view = glGetUniformLocation(id, "uView");
        mainST = glGetUniformLocation(id, "uMainST");
        lightMapST = glGetUniformLocation(id, "uLightMapST");
        alpha = glGetUniformLocation(id, "uAlpha");
        mainTex = glGetUniformLocation(id, "uMainTex");
        lightMap = glGetUniformLocation(id, "uLightMap");
        toLight = glGetUniformLocation(id, "uToLight");
        lightColor = glGetUniformLocation(id, "uLightColor");
        ambient = glGetUniformLocation(id, "uAmbient");
        eye = glGetUniformLocation(id, "uEye");
        twoSided = glGetUniformLocation(id, "uTwoSided");
        fogColor = glGetUniformLocation(id, "uFogColor");
        fogRange = glGetUniformLocation(id, "uFogRange");
    }
};

struct SkyProgram {
    GLuint id = 0;
    GLint invViewProj = -1, top = -1, horizon = -1, bottom = -1, tex = -1;
    // The version line has to come before the define, and the fragment source follows both.
    // Whichever of the colours and the texture the variant leaves out gets location -1, so drawSky
    // can set the colours for both variants.
    bool build(bool textured) {
        const std::string fs =
            std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "") + SKY_FS;
        id = link(SKY_VS, fs.c_str(), "sky");
        if (!id) return false;
        invViewProj = glGetUniformLocation(id, "uInvViewProj");
        top = glGetUniformLocation(id, "uTop");
        horizon = glGetUniformLocation(id, "uHorizon");
        bottom = glGetUniformLocation(id, "uBottom");
        tex = glGetUniformLocation(id, "uSkyTex");
        return true;
    }
};

// The buffers of one mesh. The byte counts are the storage allocated, not the data in it: a mesh
// that shrinks keeps its buffers, and indexCount says how much of them is drawn.
struct MeshGpu {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    size_t vboBytes = 0, eboBytes = 0;
};

struct TextureGpu {
    GLuint id = 0;
};

// Slots are 1-based indices into a table with a free list.
template <typename T> struct SlotTable {
    // Entry 0 is a dummy, so slot 0 can mean that a resource has no slot yet.
    std::vector<T> items{T{}};
    std::vector<uint32_t> free;
    // The slot freed last is reused first: after handing out 1 and 2 and releasing 1, the next
    // call gives 1 again. Growing the table may move its items, so references into it do not
    // survive this call.
    uint32_t acquire() {
        if (!free.empty()) {
            uint32_t s = free.back();
            free.pop_back();
            items[s] = T{};
            return s;
        }
        items.push_back(T{});
        return static_cast<uint32_t>(items.size() - 1);
    }
    // Wipes the GL names, so the caller deletes the GL objects first. Slot 0 and slots out of
    // range are ignored, but a slot must be released once per acquire: listed twice as free, it
    // would go to two resources.
    void release(uint32_t s) {
        if (s == 0 || s >= items.size()) return;
        items[s] = T{};
        free.push_back(s);
    }
};

Vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

} // namespace

// Everything the backend keeps between calls: programs, shared buffers, the frame buffer, the
// current camera and the settings last given to GL.
struct GlBackend::State {
    // Indexed by the feature bits added together: TEXTURED with LIT is 1 + 4 = 5.
    MeshProgram mesh[MESH_VARIANTS];
    // Goes up with each beginCamera. A program whose own number differs still holds an older
    // camera's uniforms.
    uint64_t cameraSerial = 0;
    // Lets draws in a row skip glUseProgram; whoever binds a program must record it here.
    GLuint currentProgram = 0;
    SkyProgram skyGradient, skyTextured;
    GLuint lineProgram = 0;
    GLint lineVP = -1;
    GLuint emptyVao = 0;
    // One buffer shared by all meshes, filled from front to back during a frame; instanceUsed is
    // where the next draw writes.
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0; // in instances
    size_t instanceUsed = 0;
    bool presentsToWindow = true;
    // The fixed-function state last set, so draws in a row with the same settings set nothing.
    int cullFace = -1, depthMask = -1, blend = -1;
    GLuint lineVao = 0, lineVbo = 0;
    size_t lineCapacity = 0;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    int fbWidth = 0, fbHeight = 0;
    int width = 0, height = 0;
    // Set once a frame has ended in the present buffer, and cleared when the buffer is resized.
    bool haveFrame = false;
    // The sky waits until the camera's opaque draws are in: drawn then, behind them under the depth test,
    // it shades only the pixels they left open instead of the whole view.
    bool skyPending = false;
    // Triangles handed to the driver since the last flush. A software rasteriser shades nothing until the
    // commands are flushed, so flushing every few thousand triangles lets its threads fill pixels while
    // this thread is still transforming the rest of the frame, instead of one after the other.
    size_t unflushedTriangles = 0;
    // Two draws of 5000 triangles leave 5000 and then reach 10000, which is past 8192, so the
    // second one flushes and the count starts again at 0.
    void sent(size_t triangles) {
        unflushedTriangles += triangles;
        if (unflushedTriangles < FLUSH_TRIANGLES) return;
        unflushedTriangles = 0;
        glFlush();
    }
    static constexpr size_t FLUSH_TRIANGLES = 8192;
    SlotTable<MeshGpu> meshes;
    SlotTable<TextureGpu> textures;
    std::vector<GpuReleaseQueue::Entry> releases;
    Mat4 viewProj{1}, view{1};
    Vec4 eye{0, 0, 0, 1}; // what the lit shader's uEye wants of the camera
    // Borrowed from the caller of beginCamera, not copied.
    const RenderEnvironment* env = nullptr;
    GLuint whiteTexture = 0;
    // The number of this backend. Handles carry it, so one filled by another backend is recognised
    // and not taken for a slot in these tables.
    uint32_t owner = 0;

    MeshProgram* meshProgram(int features);
    void ensureFramebuffer(int w, int h);
    const MeshGpu& upload(const Mesh& m);
    GLuint upload(const Texture& t);
    void releasePending();
    void drawSky();
    // Has to run before viewProj, env or the viewport change, since drawSky uses whatever is
    // current. The flag makes further calls for the same camera do nothing.
    void flushSky() {
        if (!skyPending) return;
        skyPending = false;
        drawSky();
    }
    void setCull(bool on);
    void setDepthMask(bool on);
    void setBlend(BlendMode mode);
    // No real setting equals -1, so the next call of each setter reaches GL whatever it asks for.
    void forgetState() { cullFace = depthMask = blend = -1; }
};

void GlBackend::State::setCull(bool on) {
    if (cullFace == static_cast<int>(on)) return;
    cullFace = on;
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void GlBackend::State::setDepthMask(bool on) {
    if (depthMask == static_cast<int>(on)) return;
    depthMask = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

// The caller's mode is compared as a number with the last one set, so a run of opaque draws
// touches GL once.
void GlBackend::State::setBlend(BlendMode mode) {
    if (blend == static_cast<int>(mode)) return;
    blend = static_cast<int>(mode);
    switch (mode) {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives
        // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Adds the colour weighted by its alpha and leaves the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
}

// Every pixel of the view that nothing opaque covers: at the far plane, it passes the depth test only
// where the depth is still the cleared one.
void GlBackend::State::drawSky() {
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared depth of 1, so a strict less-than test would reject all
    // of it.
    glDepthFunc(GL_LEQUAL);
    setDepthMask(false);
    setCull(false);
    setBlend(BlendMode::Opaque);
    const Sky& sky = env->sky;
    // Texture mode without a texture falls back to the gradient.
    const bool textured = sky.mode == Sky::Mode::Texture && sky.texture;
    const SkyProgram& p = textured ? skyTextured : skyGradient;
    glUseProgram(p.id);
    // Recorded so that the next mesh draw knows its own program is no longer bound.
    currentProgram = p.id;
    // The inverse takes the screen's corners back to the near and far planes, and the vertex
    // shader subtracts the two points to get a direction.
    glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    glUniform4f(p.top, sky.top.r, sky.top.g, sky.top.b, 1);
    glUniform4f(p.horizon, sky.horizon.r, sky.horizon.g, sky.horizon.b, 1);
    glUniform4f(p.bottom, sky.bottom.r, sky.bottom.g, sky.bottom.b, 1);
    if (textured) {
        glActiveTexture(GL_TEXTURE0);
        // upload binds the texture only when it has new pixels to send, so it is bound here in any
        // case.
        glBindTexture(GL_TEXTURE_2D, upload(*sky.texture));
        glUniform1i(p.tex, 0);
    }
    // The core profile wants a vertex array bound even though this draw reads no attributes.
    glBindVertexArray(emptyVao);
    // gl_VertexID alone gives the corners (-1, -1), (3, -1) and (-1, 3), one triangle that covers
    // the whole view without a diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Builds a variant the first time it is asked for and gives null if it cannot be built, now or
// earlier. A first use in the middle of a frame therefore pays for the compile there.
MeshProgram* GlBackend::State::meshProgram(int features) {
    MeshProgram& p = mesh[features];
    if (!p.id && !p.failed) {
        std::string defines = "#version 330 core\n";
        if (features & TEXTURED) defines += "#define TEXTURED\n";
        if (features & LIGHT_MAPPED) defines += "#define LIGHT_MAPPED\n";
        if (features & LIT) defines += "#define LIT\n";
        if (features & FOGGED) defines += "#define FOGGED\n";
        std::string vs = defines + MESH_VS, fs = defines + MESH_FS;
        p.id = link(vs.c_str(), fs.c_str(), "mesh");
        p.failed = p.id == 0;
        if (p.id) {
            p.locate();
            // Sampler units are stored in the program, so setting them once is enough: the main
            // texture on unit 0 and the light map on unit 1, as drawInstances binds them.
            // glUniform writes to the program in use, hence the bind, which currentProgram then
            // has to reflect.
            glUseProgram(p.id);
            glUniform1i(p.mainTex, 0);
            glUniform1i(p.lightMap, 1);
            currentProgram = p.id;
        }
    }
    return p.id ? &p : nullptr;
}

// Does nothing while the size stays the same. On a change the same two renderbuffers get new
// storage, and the old picture is lost.
void GlBackend::State::ensureFramebuffer(int w, int h) {
    if (fbo && w == fbWidth && h == fbHeight) return;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colorRb);
        glGenRenderbuffers(1, &depthRb);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::errorf("GL: the {}x{} frame buffer is incomplete", w, h);
    fbWidth = w;
    fbHeight = h;
    // The new storage holds no finished frame, so readPixels refuses until the next endFrame.
    haveFrame = false;
    // A frame without cameras shows black rather than whatever memory the buffer got.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Gives the mesh its GL objects on first use and sends its data when the version has moved on. The
// reference points into the slot table and holds only until another mesh is uploaded; textures
// live in a table of their own and do not disturb it.
const MeshGpu& GlBackend::State::upload(const Mesh& m) {
    GpuHandle& h = m.gpu();
    // Either the mesh was never uploaded or its slot belongs to another backend, whose names mean
    // nothing here.
    if (h.slot == 0 || h.owner != owner) {
        h.slot = meshes.acquire();
        h.owner = owner;
        MeshGpu& g = meshes.items[h.slot];
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The vertex array remembers this index buffer, so drawing needs only the vertex array
        // bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // The four columns of the model matrix and the tint. A divisor of 1 moves them on once per
        // copy rather than once per vertex. Their pointers are left to drawInstances, because the
        // offset changes with each draw.
        for (GLuint c = 0; c < 5; ++c) {
            glEnableVertexAttribArray(4 + c);
            glVertexAttribDivisor(4 + c, 1);
        }
        // Marks the new buffers as stale for the test below, which counts on the mesh's version
        // not being 0.
        h.uploadedVersion = 0;
    }
    MeshGpu& g = meshes.items[h.slot];
    if (h.uploadedVersion != m.version()) {
        // Must come before the index buffer is bound below, since that binding is stored in
        // whichever vertex array is current and would otherwise alter another mesh's.
        glBindVertexArray(g.vao);
        size_t vb = m.vertices().size() * sizeof(Vertex), ib = m.indices().size() * sizeof(uint32_t);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // Storage is reallocated only to grow. A mesh going from 1000 vertices to 800 overwrites
        // the front of its buffer, and one going to 1200 gets a new allocation.
        if (vb > g.vboBytes) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), m.vertices().data(), GL_DYNAMIC_DRAW);
            g.vboBytes = vb;
        } else if (vb) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), m.vertices().data());
        }
        if (ib > g.eboBytes) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), m.indices().data(),
                         GL_DYNAMIC_DRAW);
            g.eboBytes = ib;
        } else if (ib) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), m.indices().data());
        }
        g.indexCount = static_cast<GLsizei>(m.indices().size());
        h.uploadedVersion = m.version();
    }
    return g;
}

// Works on whichever texture unit is active, so callers select the unit first. The id is returned
// without a promise that it is bound, as an unchanged texture is not touched.
GLuint GlBackend::State::upload(const Texture& t) {
    GpuHandle& h = t.gpu();
    if (h.slot == 0 || h.owner != owner) {
        h.slot = textures.acquire();
        h.owner = owner;
        glGenTextures(1, &textures.items[h.slot].id);
        h.uploadedVersion = 0;
    }
    GLuint id = textures.items[h.slot].id;
    if (h.uploadedVersion != t.version()) {
        glBindTexture(GL_TEXTURE_2D, id);
        // The rows are passed without padding between them, whatever alignment was set before.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
        bool point = t.filter() == TextureFilter::Point;
        // The smooth minifying filter reads mipmaps, and without the full chain GL would treat the
        // texture as incomplete. Point filtering uses the base level alone and can skip them.
        if (!point) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        GLint wrap = t.wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Filter and wrap are applied along with the pixels, so a change to them shows only once
        // the version moves.
        h.uploadedVersion = t.version();
    }
    return id;
}

// Deletes the GL objects of resources that have been queued for release. It runs at the start of a
// frame and in the destructor, where the backend is making GL calls anyway.
void GlBackend::State::releasePending() {
    GpuReleaseQueue::drain(releases);
    for (const auto& e : releases) {
        if (e.owner != owner) continue; // made by a backend that is gone, with its context
        if (e.kind == GpuResourceKind::Mesh) {
            if (e.slot >= meshes.items.size()) continue;
            MeshGpu& g = meshes.items[e.slot];
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ebo);
            // Comes after the deletes, because release overwrites the names that they read.
            meshes.release(e.slot);
        } else {
            if (e.slot >= textures.items.size()) continue;
            glDeleteTextures(1, &textures.items[e.slot].id);
            textures.release(e.slot);
        }
    }
}

// Makes no GL calls; create fills in the state, so a backend fresh from here cannot draw yet.
GlBackend::GlBackend() : m_s(std::make_unique<State>()) {}

// Needs the context still current.
GlBackend::~GlBackend() {
    State& s = *m_s;
    s.releasePending();
    // Resources still alive keep their slots; their GPU objects go with the context.
    for (const MeshProgram& p : s.mesh)
        if (p.id) glDeleteProgram(p.id);
    if (s.skyGradient.id) glDeleteProgram(s.skyGradient.id);
    if (s.skyTextured.id) glDeleteProgram(s.skyTextured.id);
    if (s.lineProgram) glDeleteProgram(s.lineProgram);
    // GL ignores the name 0 in these deletes, so a backend that create gave up on halfway can be
    // destroyed as well.
    glDeleteVertexArrays(1, &s.emptyVao);
    glDeleteVertexArrays(1, &s.lineVao);
    glDeleteBuffers(1, &s.instanceVbo);
    glDeleteBuffers(1, &s.lineVbo);
    glDeleteTextures(1, &s.whiteTexture);
    // The frame buffer exists only after the first beginFrame, and its three objects are made
    // together, so one test covers them all.
    if (s.fbo) {
        glDeleteFramebuffers(1, &s.fbo);
        glDeleteRenderbuffers(1, &s.colorRb);
        glDeleteRenderbuffers(1, &s.depthRb);
    }
}

// Needs a current GL context. On failure it logs the reason and gives null, and the half-built
// backend cleans up after itself on the way out.
std::unique_ptr<GlBackend> GlBackend::create() {
    // The version comes as ten times the major number plus the minor one, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        Log::errorf("GL: version {}.{} is below the 3.3 we need", epoxy_gl_version() / 10,
                    epoxy_gl_version() % 10);
        return nullptr;
    }
    static uint32_t s_lastOwner = 0;
    std::unique_ptr<GlBackend> b(new GlBackend());
    State& s = *b->m_s;
    // Counted up before use, so the first backend is number 1 and no two in a run share a number
    // until the counter wraps.
    s.owner = ++s_lastOwner;
    const bool skies = s.skyGradient.build(false) && s.skyTextured.build(true);
    s.lineProgram = link(LINE_VS, LINE_FS, "line");
    // The plainest and the fullest variants up front: a driver that cannot build them cannot draw.
    if (!s.meshProgram(0) || !s.meshProgram(TEXTURED | LIGHT_MAPPED | LIT | FOGGED) || !skies ||
        !s.lineProgram)
        return nullptr;
    s.lineVP = glGetUniformLocation(s.lineProgram, "uViewProj");

    glGenVertexArrays(1, &s.emptyVao);
    glGenBuffers(1, &s.instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    s.instanceCapacity = 4096;
    // Null data reserves the storage without filling it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity * sizeof(DrawInstance)), nullptr,
                 GL_STREAM_DRAW);

    // The attribute pointers below are set once and stay valid, since drawLines replaces the
    // buffer's storage but never its name.
    glGenVertexArrays(1, &s.lineVao);
    glGenBuffers(1, &s.lineVbo);
    glBindVertexArray(s.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.lineVbo);
    s.lineCapacity = 1024;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.lineCapacity * sizeof(LineVertex)), nullptr,
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return b;
}

// Readies the frame buffer and the shared instance buffer; no camera is set yet, so draws belong
// after beginCamera.
void GlBackend::beginFrame(int width, int height) {
    State& s = *m_s;
    // Done before the first draw, so a slot freed here can be reused within this frame.
    s.releasePending();
    // A size of zero or less becomes one pixel, so the frame buffer still gets storage.
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
    s.ensureFramebuffer(s.width, s.height);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    // Orphan last frame's instance data rather than wait for the GPU to finish with it.
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity * sizeof(DrawInstance)), nullptr,
                 GL_STREAM_DRAW);
    s.instanceUsed = 0;
    s.skyPending = false;
    s.forgetState();
    // Our front faces are clockwise in the left-handed world and stay clockwise on screen after the z flip.
    glFrontFace(GL_CW);
    // Chooses which side is dropped; setCull decides per material whether dropping happens at all.
    glCullFace(GL_BACK);
}

// Points the state at a new camera and clears its rectangle as the flags ask. The sky is only
// noted here and drawn by the first call that needs it, or at the latest by the next beginCamera
// or endFrame.
void GlBackend::beginCamera(const CameraView& view, ClearFlags clear, const Color& clearColor,
                            const RenderEnvironment& env) {
    State& s = *m_s;
    s.flushSky();    // the last camera's, with its view
    s.forgetState(); // other GL users (the debug GUI) may have drawn since the last camera
    s.env = &env;
    s.view = view.viewMatrix();
    s.viewProj = view.projectionMatrix() * s.view;
    // With w 0 the vertex's own position drops out of the shader's sum, so an orthographic camera
    // is seen in the same direction from everywhere.
    s.eye = view.orthographic ? Vec4(-view.forward(), 0) : Vec4(view.position, 1);
    // Fractions of a pixel are cut off: half of a 641 pixel wide screen starts at 320.
    GLint x = static_cast<GLint>(view.pixelX()), y = static_cast<GLint>(view.pixelY());
    GLsizei w = static_cast<GLsizei>(view.pixelWidth()), h = static_cast<GLsizei>(view.pixelHeight());
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so without it a camera with a small
    // rectangle would wipe the others' pictures.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // Clearing the depth obeys the depth mask, which a transparent draw before may have left off.
    s.setDepthMask(true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (clear == ClearFlags::SolidColor) {
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (clear == ClearFlags::Skybox || clear == ClearFlags::DepthOnly) {
        // Colour is left alone: the sky will cover what stays open, and a camera that clears depth
        // only draws over the picture below.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    s.skyPending = clear == ClearFlags::Skybox;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // Programs take this camera's uniforms when they are first used under it.
    ++s.cameraSerial;
    // No mesh program has the name 0, so the first draw of the camera binds its own.
    s.currentProgram = 0;
    glUseProgram(0);
}

// Draws count copies of one mesh with one material in a single call. The instances are copied into
// the GL buffer, so the caller's array is free again on return. The tint comes from each instance;
// the material's main colour is not read here.
void GlBackend::drawInstances(const Mesh& mesh, const Material& mat, const DrawInstance* instances,
                              size_t count) {
    State& s = *m_s;
    if (count == 0 || mesh.indices().empty()) return;
    // Blended draws show what is behind them, and a draw that writes no depth would be painted over by a
    // sky drawn after it: for either, the sky goes in first.
    if (mat.isTransparent() || !mat.depthWrite()) s.flushSky();
    const auto& main = mat.mainTexture();
    const auto& lightMap = mat.lightMap();
    // The bits both choose the shader variant and index the program table, so fog that the
    // environment has off is left out of the shader even for a fogged material.
    int features = 0;
    if (main) features |= TEXTURED;
    if (lightMap) features |= LIGHT_MAPPED;
    if (mat.shading() == ShadingModel::Lit) features |= LIT;
    if (s.env && s.env->fog.enabled && mat.fogged()) features |= FOGGED;
    MeshProgram* prog = s.meshProgram(features);
    // A variant that failed to build leaves its meshes undrawn instead of drawing them with the
    // wrong program.
    if (!prog) return;
    if (s.currentProgram != prog->id) {
        glUseProgram(prog->id);
        s.currentProgram = prog->id;
    }
    // Uniforms stay in their program, so the camera's are sent once per variant: ten draws of one
    // variant under one camera send them on the first alone.
    if (prog->cameraSerial != s.cameraSerial && s.env) {
        const RenderEnvironment& env = *s.env;
        prog->cameraSerial = s.cameraSerial;
        glUniformMatrix4fv(prog->viewProj, 1, GL_FALSE, glm::value_ptr(s.viewProj));
        glUniformMatrix4fv(prog->view, 1, GL_FALSE, glm::value_ptr(s.view));
        // The environment gives the way the light travels, the shader wants the way back to it.
        // The direction must not have zero length, or normalising it gives no usable value.
        Vec3 toLight = -glm::normalize(env.lightDirection);
        glUniform3fv(prog->toLight, 1, glm::value_ptr(toLight));
        Vec3 light = rgb(env.lightColor) * env.lightIntensity;
        glUniform3fv(prog->lightColor, 1, glm::value_ptr(light));
        Vec3 ambient = rgb(env.ambient);
        glUniform3fv(prog->ambient, 1, glm::value_ptr(ambient));
        glUniform4fv(prog->eye, 1, glm::value_ptr(s.eye));
        Vec3 fog = rgb(env.fog.color);
        glUniform3fv(prog->fogColor, 1, glm::value_ptr(fog));
        glUniform2f(prog->fogRange, env.fog.start, env.fog.end);
    }
    // Comes before the vertex array is bound below, as an upload binds vertex arrays and buffers
    // of its own.
    const MeshGpu& g = s.upload(mesh);

    // With room for 4096 and 4000 used, a draw of 200 takes new storage of the same size and
    // starts at 0. A draw of 10000 doubles the capacity twice, to 16384.
    if (s.instanceUsed + count > s.instanceCapacity) {
        // Earlier draws of this frame keep the storage they were given; start a fresh one big enough.
        while (s.instanceCapacity < count)
            s.instanceCapacity *= 2;
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity * sizeof(DrawInstance)),
                     nullptr, GL_STREAM_DRAW);
        s.instanceUsed = 0;
    }
    // The pointers set below are stored in the bound vertex array, so the mesh's own has to be
    // bound first.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    const size_t offset = s.instanceUsed * sizeof(DrawInstance);
    // No draw of this frame has used this part of the buffer (it was orphaned when the frame began, and
    // each draw takes the part after the last), so the write need not wait for them. A plain
    // glBufferSubData would: a software driver rasterises every draw so far, and waits, before it writes.
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(count * sizeof(DrawInstance));
    if (void* to =
            glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), bytes,
                             GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT)) {
        // The three map flags promise that nothing in this range is still being read, which holds
        // because instanceUsed only moves forward until the storage is replaced.
        std::memcpy(to, instances, static_cast<size_t>(bytes));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), bytes, instances);
    }
    // GL 3.3 has no base instance for a draw, so the start of this draw's data goes into the
    // pointers instead, on every draw. The matrix columns lie 16 bytes apart.
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(
            4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
            reinterpret_cast<void*>(offset + offsetof(DrawInstance, model) + c * sizeof(Vec4)));
    }
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                          reinterpret_cast<void*>(offset + offsetof(DrawInstance, color)));
    s.instanceUsed += count;

    if (main) {
        // The unit is selected before upload runs, so any binding made there lands on the unit
        // that is about to be set.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.upload(*main));
    }
    if (lightMap) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, s.upload(*lightMap));
    }
    // Set on each draw, because materials with the same features share a program and would
    // otherwise see each other's values.
    glUniform1f(prog->alpha, mat.alpha());
    glUniform1f(prog->twoSided, mat.doubleSided() ? 1.0f : 0.0f);
    Vec2 so = mat.mainTextureOffset(), ss = mat.mainTextureScale();
    glUniform4f(prog->mainST, ss.x, ss.y, so.x, so.y);
    Vec2 lo = mat.getTextureOffset("_LightMap"), ls = mat.getTextureScale("_LightMap");
    glUniform4f(prog->lightMapST, ls.x, ls.y, lo.x, lo.y);

    // A two-sided material must keep its back faces; the shader turns their normals round for
    // lighting.
    s.setCull(!mat.doubleSided());
    s.setDepthMask(mat.depthWrite());
    s.setBlend(mat.blend());
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    // A mesh of 36 indices drawn 100 times counts as 12 * 100 = 1200 triangles.
    s.sent(static_cast<size_t>(g.indexCount / 3) * count);
}

// Draws separate segments from pairs of world-space vertices with the current camera, tested
// against the depth but not written to it.
void GlBackend::drawLines(const LineVertex* vertices, size_t count) {
    State& s = *m_s;
    if (count < 2) return;
    // The lines blend and leave no depth, so a sky drawn later would cover them.
    s.flushSky();
    glBindVertexArray(s.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.lineVbo);
    if (count > s.lineCapacity) {
        while (s.lineCapacity < count)
            s.lineCapacity *= 2;
    }
    // Fresh storage for each call, so lines drawn earlier keep their data and the write need not
    // wait for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.lineCapacity * sizeof(LineVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(LineVertex)), vertices);
    glUseProgram(s.lineProgram);
    // Without this the next mesh draw could believe its program is still bound and skip binding
    // it.
    s.currentProgram = s.lineProgram;
    glUniformMatrix4fv(s.lineVP, 1, GL_FALSE, glm::value_ptr(s.viewProj));
    s.setBlend(BlendMode::Alpha);
    glEnable(GL_DEPTH_TEST);
    s.setDepthMask(false);
    // An odd vertex at the end has no partner and is dropped: 5 vertices draw 2 segments.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count - count % 2));
    s.setDepthMask(true);
}

// When off, endFrame leaves the window's buffer untouched, and the picture can still be fetched
// with readPixels.
void GlBackend::setPresentsToWindow(bool on) {
    m_s->presentsToWindow = on;
}

void GlBackend::endFrame() {
    State& s = *m_s;
    // The last camera has no beginCamera after it to draw its sky, so it is done here, while the
    // frame buffer is still bound.
    s.flushSky();
    glBindVertexArray(0);
    if (s.presentsToWindow) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and target rectangles are the same size, so pixels are copied one to one without
        // scaling.
        glBlitFramebuffer(0, 0, s.fbWidth, s.fbHeight, 0, 0, s.fbWidth, s.fbHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // From here readPixels may read the picture, until a resize.
    s.haveFrame = true;
}

// Gives false and leaves the arguments alone if no frame has ended at this size. Otherwise it
// fills four bytes per pixel, bottom row first as GL stores them: 640 by 1136 makes 2908160 bytes.
bool GlBackend::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    State& s = *m_s;
    if (!s.haveFrame) return false;
    width = s.fbWidth;
    height = s.fbHeight;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    // No padding at the ends of rows, to match the size given to the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Waits until the GPU has finished drawing, so it is costly to call on every frame.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

} // namespace engine
