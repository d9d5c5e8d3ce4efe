// The MIB parser on arbitrary module text: it neither crashes nor loops, every error is one
// line in its one-line form, the tree stays well formed (each child below its parent, in
// ascending order), and a module read once is not read again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "drivers/snmp/drv_snmp/mib_parser.h"
#include "platform/paths/paths.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("nx-mib-parser-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

void CheckTree(const nx::snmp::MibNode& node, int depth) {
  if (depth > 4096) std::abort();
  const nx::snmp::MibNode* previous = nullptr;
  for (const nx::snmp::MibNode* child : node.children) {
    if (child->parent != &node) std::abort();
    if (previous != nullptr && previous->subid > child->subid) std::abort();
    previous = child;
    CheckTree(*child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = Folder() / "FUZZ.txt";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  nx::snmp::CMibParser parser;
  parser.RegisterModule("FUZZ", nx::paths::FromOs(file.string()));
  // The text may import itself or a module of the stub's name.
  parser.RegisterModule("FUZZ-SMI", nx::paths::FromOs(file.string()));
  parser.ReadModule("FUZZ");
  const std::string& errors = parser.ErrorText();
  for (std::size_t at = 0; at < errors.size();) {
    const std::size_t end = errors.find("\r\n", at);
    if (end == std::string::npos) std::abort();
    const std::string line = errors.substr(at, end - at);
    if (!line.starts_with("MIB Parse error: ") || line.find(": At line ") == std::string::npos) std::abort();
    at = end + 2;
  }
  CheckTree(parser.Root(), 0);
  const std::string before = errors;
  parser.ReadModule("FUZZ");
  if (parser.ErrorText() != before) std::abort();
  return 0;
}
