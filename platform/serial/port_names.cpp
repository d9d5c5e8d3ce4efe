/*
 * Turns port names into device paths. DevicePath asks PortNumber whether a name is a COM name and,
 * if so, lets PortPath look up its path; other names pass through unchanged. The process-wide map
 * of assigned paths is read and changed only under PathsLock.
 */
#include "platform/serial/port_names.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/sync/ordered_mutex.h"

namespace nx::serial {

namespace {

nx::sync::OrderedMutex& PathsLock() {
  static nx::sync::OrderedMutex lock{nx::sync::LockLevel::kPlatformState};
  return lock;
}

std::map<int, std::string>& Paths() {
  static std::map<int, std::string> paths;
  return paths;
}

// Only text is folded to lower case, so prefix must be given in lower case. Just A to Z are
// folded, whatever the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

}  // namespace

void SetPortPath(int number, std::string path) {
  const std::lock_guard guard(PathsLock());
  if (path.empty()) {
    Paths().erase(number);
  } else {
    Paths()[number] = std::move(path);
  }
}

std::string PortPath(int number) {
  {
    // The path is copied into the result while the lock is held. The lock is released before the
    // environment is read.
    const std::lock_guard guard(PathsLock());
    const auto found = Paths().find(number);
    if (found != Paths().end()) return found->second;
  }
  const std::string variable = "NX_COM" + std::to_string(number);
  const char* fromEnvironment = std::getenv(variable.c_str());
  // A variable that is set but empty counts as not set.
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
  // COM numbers start at 1 and ttyS numbers at 0, so COM1 becomes /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(number - 1);
}

int PortNumber(std::string_view name) {
  constexpr std::string_view kLongPrefix = "\\\\.\\";
  if (name.substr(0, kLongPrefix.size()) == kLongPrefix) name.remove_prefix(kLongPrefix.size());
  if (!StartsWithNoCase(name, "com")) return 0;
  name.remove_prefix(3);
  // Refuses "COM0", "COM01" and a minus sign, which from_chars would accept.
  if (name.empty() || name.front() < '1' || name.front() > '9') return 0;
  int number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  // Trailing characters, as in "COM3x", or a number too large for int give 0, and DevicePath then
  // takes the name as a path.
  if (error != std::errc() || end != name.data() + name.size()) return 0;
  return number;
}

std::string DevicePath(std::string_view name) {
  const int number = PortNumber(name);
  return number > 0 ? PortPath(number) : std::string(name);
}

}  // namespace nx::serial
