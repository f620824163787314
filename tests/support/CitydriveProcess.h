#pragma once
// Runs the built citydrive executable the way a player or CI would, and collects what it printed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct Outcome {
    int exitCode;
    std::string output; // stdout and stderr
};

// Each test gets its own save folder and output: tests run at once, and never touch the real saves.
// `executable` is the built game unless another (an installed one) is named.
inline Outcome Citydrive(const std::string& args, const std::string& env = "",
                         const std::string& executable = CITYDRIVE_BIN_DIR "/citydrive") {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The process id too: the same test may run in several build trees at once.
    std::string test = std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(getpid());
    std::filesystem::path log = std::filesystem::path(testing::TempDir()) / ("citydrive-" + test + ".txt");
    std::filesystem::path saves = std::filesystem::path(testing::TempDir()) / ("citydrive-" + test + "-saves");
    std::string command = env + " '" + executable + "' --data '" + saves.string() + "' " + args +
                          " > '" + log.string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// Offscreen GL without a display; Mesa's software rasterizer keeps the pictures the same everywhere.
inline const std::string kOffscreen = "SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1";
