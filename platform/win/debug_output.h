// Debugger output: lines a program writes for a developer watching it run. The system has no
// debugger output channel, so the text goes to standard error when the environment variable
// NX_DEBUG_OUTPUT is set (to anything), and nowhere otherwise.
#pragma once

inline constexpr const char* kDebugOutputVariable = "NX_DEBUG_OUTPUT";

// Writes the text as it stands (callers end their lines themselves).
void OutputDebugStringA(const char* text);
