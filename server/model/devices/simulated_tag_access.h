// Whether clients may write the simulated tag of devices: the registry value
// "AllowWritesToDeviceSimulatedTag" of the server's key under HKEY_LOCAL_MACHINE
// ("Software\<company>\<product>"), read once per process.
#pragma once

namespace nx::model {

// Reads the value now: true when it is a non-zero 32-bit value; false when the server has no
// registry names, or the key or the value is missing.
bool ReadSimulatedTagWritesAllowed();

// The answer of the first call, for the life of the process.
bool SimulatedTagWritesAllowed();

}  // namespace nx::model
