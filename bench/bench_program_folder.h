// A program folder of a benchmark's own under a new temporary root, removed at its end: the
// release build's parts (modules, drivers, schemas, the page) linked in, "projects/" to write
// a project into, an ini file named after the benchmark that serves the page on any free
// port, and a runtime folder of its own for the single-instance lock.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

class BenchProgramFolder {
 public:
  explicit BenchProgramFolder(const char* prefix) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    m_root = pattern;
    fs::create_directories(m_root / "bin/projects");
    fs::create_directories(m_root / "run");
    for (const fs::directory_entry& entry : fs::directory_iterator(NX_PROGRAM_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".so") || name.ends_with(".dll") || name == "drivers" || name == "plugins" ||
          name == "schemas" || name == "web") {
        fs::create_symlink(entry.path(), m_root / "bin" / name);
      }
    }
    const std::string ini = fs::read_symlink("/proc/self/exe").stem().string() + ".ini";
    std::ofstream(m_root / "bin" / ini) << "[Web]\nPort=0\n";
    ::setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
  }
  ~BenchProgramFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  BenchProgramFolder(const BenchProgramFolder&) = delete;
  BenchProgramFolder& operator=(const BenchProgramFolder&) = delete;

  std::filesystem::path Program() const { return m_root / "bin"; }

 private:
  std::filesystem::path m_root;
};
