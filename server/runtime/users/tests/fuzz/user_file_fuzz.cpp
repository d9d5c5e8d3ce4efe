// "userinfo.dat" of any content: loading never crashes; a table that loads saves and loads
// back to the same users.
//
// The input is the whole file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths/paths.h"
#include "server/runtime/users/user.h"
#include "server/runtime/users/user_table.h"

namespace {

using nx::users::CUser;
using nx::users::CUserTable;

// Aborts rather than asserts, so a broken rule stops the fuzzer in builds with NDEBUG too.
void Check(bool holds) {
  if (!holds) std::abort();
}

// The process ID keeps parallel fuzz processes out of each other's file.
std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("nx-user-file-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The stream is a temporary: it replaces the previous input and is closed at the end of this
  // statement, before LoadFile opens the file.
  std::ofstream(Folder() / "userinfo.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::u16string folder = nx::paths::FromOs(Folder().string());
  CUserTable table;
  if (!table.LoadFile(folder.c_str())) return 0;
  Check(table.SaveFile(folder.c_str()));
  CUserTable again;
  Check(again.LoadFile(folder.c_str()));
  // Checked first, as the loop uses the first table's indexes on both tables.
  Check(again.GetCount() == table.GetCount());
  for (int index = 0; index < table.GetCount(); ++index) {
    const auto* first = static_cast<CUser*>(table.GetAt(index));
    const auto* second = static_cast<CUser*>(again.GetAt(index));
    Check(first->GetRights() == second->GetRights());
    Check(first->GetDescription() == second->GetDescription());
    // Compares the stored hash texts. This holds for an older record too, as its password is
    // hashed once, by the first load.
    Check(first->GetPassword() == second->GetPassword());
  }
  return 0;
}
