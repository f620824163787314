#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// Runs build/bin/citydrive-prefs.

// Starts the tool with the given descriptors as its stdin, stdout and stderr.
pid_t StartTool(const std::vector<std::string>& args, int in, int out, int err);

struct ToolRun {
    int exitCode = -1; // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs the tool to the end with `input` on its stdin.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "");
