#pragma once
#include "engine/core/Math.h"

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// A linked GLSL ES 3.00 program read from the shader folder, with its uniforms looked up once.
class GpuProgram {
public:
    // defines: lines such as "#define SHADOWS\n" put after the #version line. Null on failure
    // (the compiler's message is logged).
    static std::unique_ptr<GpuProgram> Load(const std::string& folder, const std::string& vertexFile,
                                            const std::string& fragmentFile, const std::string& defines = "");
    ~GpuProgram();
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    GLint Location(std::string_view name);

    void Set(std::string_view name, int v) { glUniform1i(Location(name), v); }
    void Set(std::string_view name, float v) { glUniform1f(Location(name), v); }
    void Set(std::string_view name, const Vec2& v) { glUniform2f(Location(name), v.x, v.y); }
    void Set(std::string_view name, const Vec3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
    void Set(std::string_view name, const Vec4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
    void Set(std::string_view name, const Mat4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]); }
    // Uniform arrays, from their first element.
    void Set(std::string_view name, std::span<const Vec2> v) { glUniform2fv(Location(name), GLsizei(v.size()), &v[0].x); }
    void Set(std::string_view name, std::span<const Vec3> v) { glUniform3fv(Location(name), GLsizei(v.size()), &v[0].x); }
    void Set(std::string_view name, std::span<const Vec4> v) { glUniform4fv(Location(name), GLsizei(v.size()), &v[0].x); }

private:
    explicit GpuProgram(GLuint id) : id_(id) {}
    GLuint id_;
    std::map<std::string, GLint, std::less<>> locations_;
};

} // namespace engine
