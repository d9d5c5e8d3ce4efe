// What the test modules export, as the tests bind it by name.
#pragma once

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

using ProbeAttachCount = int (*)();
using ProbeSetDetachHook = void (*)(void (*hook)());

// Texts of the probe module's string table.
inline constexpr unsigned kProbeVersionTextId = 1000;
inline constexpr unsigned kProbeFailureTextId = 1004;
// A binary resource of type "EXE" in the probe module: the bytes 02 10 00 FF.
inline constexpr unsigned kProbeImageId = 113;
