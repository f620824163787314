/*
 * Starts the citydrive-prefs program with given descriptors as its standard streams. StartTool
 * returns while the program runs and leaves the waiting to its caller; RunTool waits for the end
 * and collects the output from temporary files.
 */
#include "ToolProcess.h"

#include <cstdio>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

pid_t StartTool(const std::vector<std::string>& args, int in, int out, int err) {
    const std::string program = CITYDRIVE_BIN_DIR "/citydrive-prefs";
    // These pointers refer to `program` and `args`, which must stay unchanged until the spawn call
    // returns.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + program);
    return pid;
}

namespace {

std::string ReadAll(std::FILE* file) {
    // The tool's descriptor shares its offset with this stream, so the position is behind what it
    // wrote.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    return text;
}

} // namespace

ToolRun RunTool(const std::vector<std::string>& args, const std::string& input) {
    // Files, not pipes: nothing can block however much either side writes.
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    // The tool reads the descriptor and not this stream, so buffered input must reach the file
    // before the offset goes back to 0.
    std::fflush(in);
    std::rewind(in);
    const pid_t pid = StartTool(args, fileno(in), fileno(out), fileno(err));
    int status = 0;
    waitpid(pid, &status, 0);
    ToolRun run;
    // A tool killed by a signal gives -1, which no real exit code can be.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    return run;
}
