/*
 * Builds a GL program from two text files and caches its uniform locations. Load reads both
 * sources, puts the defines in, compiles, links and hands over a GpuProgram that owns the GL name;
 * a failing step logs, deletes what it had made and returns null. The Set overloads write to the
 * program in use, so Use must come first.
 */
#include "engine/render/GpuProgram.h"

#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

GLuint Compile(GLenum kind, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("Renderer: shader ", name, " does not compile: ", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<GpuProgram> GpuProgram::Load(const std::string& folder, const std::string& vertexFile,
                                             const std::string& fragmentFile, const std::string& defines) {
    std::string sources[2];
    const std::string files[2] = {vertexFile, fragmentFile};
    for (int i = 0; i < 2; ++i) {
        std::string path = folder + "/" + files[i];
        if (!ReadText(path, sources[i])) {
            Log::Error("Renderer: cannot read the shader ", path);
            return nullptr;
        }
        // GLSL wants #version before other code, so the defines go after the first line. With no
        // newline they land at the very end of the text.
        size_t eol = sources[i].find('\n');
        sources[i].insert(eol == std::string::npos ? sources[i].size() : eol + 1, defines);
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, sources[0], vertexFile);
    // After a vertex failure the fragment shader is not tried, so only the first error is logged.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, sources[1], fragmentFile) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps an attached shader until its program goes, so both can be released here whether or
    // not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("Renderer: shaders ", vertexFile, " + ", fragmentFile, " do not link: ", log);
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GpuProgram>(new GpuProgram(program));
}

GpuProgram::~GpuProgram() { glDeleteProgram(id_); }

GLint GpuProgram::Location(std::string_view name) {
    // std::less<> lets the map search by string_view; a string is built only on the first lookup.
    // A name GL does not know is stored as -1, which glUniform calls ignore.
    auto it = locations_.find(name);
    if (it == locations_.end())
        it = locations_.emplace(std::string(name), glGetUniformLocation(id_, std::string(name).c_str())).first;
    return it->second;
}

} // namespace engine
