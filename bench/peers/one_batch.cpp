/*
 * Turns a draw list into a single triangle array and submits it in one call, a low-overhead
 * baseline for drawing the same quads. The constructor makes the program, vertex buffer and
 * texture once, and each draw refills the buffer and sets the GL state it uses. Quads keep their
 * list order within the array, so later ones blend over earlier ones. The context current at
 * construction must also be current for drawing and destruction.
 */
#include "peers/one_batch.h"

namespace peers {
namespace {
// Positions pass through without a matrix, so the list's corners must already be in clip space, -1
// to 1 across the target.
const char* kVertex =
    "#version 120\nattribute vec2 position; attribute vec2 uv; attribute vec4 colour;\n"
    "varying vec2 vUv; varying vec4 vColour;\n"
    "void main() { vUv = uv; vColour = colour; gl_Position = vec4(position, 0.0, 1.0); }\n";
// Only the tint is multiplied by its alpha here; the texel is taken as already premultiplied, to
// match the blend function in draw.
const char* kFragment =
    "#version 120\nuniform sampler2D picture; varying vec2 vUv; varying vec4 vColour;\n"
    "void main() { gl_FragColor = texture2D(picture, vUv) * vec4(vColour.rgb * vColour.a, vColour.a); }\n";

GLuint shader(GLenum kind, const char* text) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}
}  // namespace

OneBatch::OneBatch() {
    program_ = glCreateProgram();
    GLuint vs = shader(GL_VERTEX_SHADER, kVertex), fs = shader(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion, and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    position_ = glGetAttribLocation(program_, "position");
    uv_ = glGetAttribLocation(program_, "uv");
    colour_ = glGetAttribLocation(program_, "colour");
    glGenBuffers(1, &buffer_);
    // One 256 x 256 picture stands for the atlas every quad samples.
    std::vector<unsigned char> pixels(256 * 256 * 4, 200);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

OneBatch::~OneBatch() {
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &buffer_);
    glDeleteProgram(program_);
}

void OneBatch::draw(const host::DrawList& list, int width, int height) {
    // clear keeps the capacity, so a list of the same size allocates nothing on later frames.
    vertices_.clear();
    for (const host::DrawItem& item : list.items) {
        const host::Color& c = item.tint;
        // Two triangles share the diagonal from corner 0 to corner 2, so ten quads become 60
        // vertices.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const host::DrawVertex& p = item.corners[std::size_t(k)];
            vertices_.push_back({p.x, p.y, p.u, p.v, c.r, c.g, c.b, c.a});
        }
    }
    glViewport(0, 0, width, height);
    glClearColor(list.background.r, list.background.g, list.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Source colour is premultiplied: a white tint at alpha 0.5 over a texel of 200/255 adds about
    // 0.39 and keeps about 0.61 of what lies beneath.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(GLuint(position_));
    glEnableVertexAttribArray(GLuint(uv_));
    glEnableVertexAttribArray(GLuint(colour_));
    glVertexAttribPointer(GLuint(position_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    // Vertex is eight floats, 32 bytes: uv starts after two of them at byte 8, colour after four
    // at byte 16.
    glVertexAttribPointer(GLuint(uv_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(8));
    glVertexAttribPointer(GLuint(colour_), 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(16));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    glDisableVertexAttribArray(GLuint(position_));
    glDisableVertexAttribArray(GLuint(uv_));
    glDisableVertexAttribArray(GLuint(colour_));
}

}  // namespace peers
