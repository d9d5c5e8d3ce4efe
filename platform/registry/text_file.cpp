/*
 * Reads whole files and replaces them in one step: the content goes to a temporary file, is
 * flushed to disk and is then renamed over the target, so a failure before that leaves the old
 * file as it was.
 */
#include "platform/registry/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace nx::registry {
namespace {

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // A write may take only part of the content; the loop goes on with the rest.
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& osPath) {
  std::ifstream in(osPath, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(content).str();
}

bool ReplaceFile(const std::string& osPath, std::string_view content) {
  // Beside the target, because rename does not work across file systems.
  std::string temporary = osPath + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  struct stat existing {};
  // mkstemp gives access to the owner alone, so the old file's mode is carried over.
  const mode_t mode = ::stat(osPath.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed && std::rename(temporary.c_str(), osPath.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace nx::registry
