// A project of many tags made for a test or benchmark: one channel of `devices` devices
// "Bank0", "Bank1", ... of `tagsPerDevice` tags "Tag0", "Tag1", ... each, scanned every
// `scanRate` milliseconds: read/write Words of the memory channel "Memory", or Longs of the
// simulator channel "Simulator" that count up every `scanRate` milliseconds.
#pragma once

#include <filesystem>

namespace nx::app::test {

enum class GeneratedTags { kMemoryWords, kRisingCounters };

// Writes the project document to `path` (an XML project, which the server opens as such).
void WriteGeneratedProject(const std::filesystem::path& path, GeneratedTags tags, int devices, int tagsPerDevice,
                           int scanRate);

}  // namespace nx::app::test
