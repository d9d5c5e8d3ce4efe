// A small disk of a test's own: a tmpfs mounted on an empty folder, that the test fills to
// the last byte and frees again, as a data source on a full disk sees it. Mounting needs
// root; Mounted() is false where the test may not mount.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class SmallDisk {
 public:
  SmallDisk(size_t bytes, std::filesystem::path folder) : m_folder(std::move(folder)) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return m_mounted; }
  std::filesystem::path Os(const std::string& name) const { return m_folder / name; }

  // Writes a filler file until the disk has no byte left.
  void Fill() {
    const int filler = ::open(Os("filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (filler < 0) return;
    const std::vector<char> block(4096, 'x');
    for (size_t size = block.size(); size > 0; size /= 2) {
      while (::write(filler, block.data(), size) == static_cast<ssize_t>(size)) {
      }
    }
    ::close(filler);
  }
  // Gives the filler's room back.
  void Free() {
    std::error_code ignored;
    std::filesystem::remove(Os("filler"), ignored);
  }

 private:
  std::filesystem::path m_folder;
  bool m_mounted = false;
};
