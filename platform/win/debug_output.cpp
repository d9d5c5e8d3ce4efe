/*
 * Writes text to standard error, flushed at once, when enabled by an environment variable.
 */
#include "platform/win/debug_output.h"

#include <cstdio>
#include <cstdlib>

void OutputDebugStringA(const char* text) {
  if (text == nullptr || std::getenv(kDebugOutputVariable) == nullptr) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}
