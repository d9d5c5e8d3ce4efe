// Where a "COMn" port lives on this system. A name resolves, in this order, to:
//   1. the path given to SetPortPath(n, path) in this process,
//   2. the value of the environment variable NX_COM<n> (for example NX_COM3=/dev/ttyUSB0),
//   3. /dev/ttyS<n-1>.
// "COMn" and the long form "\\.\COMn" are recognised in any letter case for n from 1 up;
// any other name is taken as a device path as it stands.
#pragma once

#include <string>
#include <string_view>

namespace nx::serial {

// Maps port number n to a device path; an empty path removes the mapping. Safe to call
// from any thread.
void SetPortPath(int number, std::string path);

// The device path of port number n (n >= 1).
std::string PortPath(int number);

// The device path for a port name: "COMn", "\\.\COMn" or a path.
std::string DevicePath(std::string_view name);

// The port number of a "COMn" or "\\.\COMn" name; 0 for any other name.
int PortNumber(std::string_view name);

}  // namespace nx::serial
