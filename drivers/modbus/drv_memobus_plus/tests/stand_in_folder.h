// A folder of a test's own holding the driver module and the adapter library a case asks for:
// the tests' mailbox library under this driver's name, or the netlib wrapper with the tests'
// netlib library behind it (as the vendor's, through the "Vendor Libraries" setting).
#pragma once

#include <filesystem>
#include <string>

#include "drivers/test_host/test_registry.h"
#include "platform/paths/paths.h"
#include "tests/support/temp_folder.h"

namespace nx::memobus_plus::test {

enum class Kind { None, Mailbox, Netlib };

class StandInFolder {
 public:
  explicit StandInFolder(Kind kind) {
    const std::filesystem::path module(NX_MEMOBUS_PLUS_MODULE);
    Link(module, module.filename().string());
    m_module = m_folder.Wide(module.filename().string());
    if (kind == Kind::Mailbox) {
      Link(std::filesystem::path(NX_MBPLUS_STAND_INS) / "memombxx.edl", "memombxx.edl");
      m_library = m_folder.Wide("memombxx.edl");
    } else if (kind == Kind::Netlib) {
      Link(NX_MEMOBUS_NETLIB_SHIM, "memobus_netlib_shim.edl");
      m_library = nx::paths::FromOs(std::string(NX_MBPLUS_STAND_INS) + "/peernetx.edl");
      nx::driver_test::SetVendorLibraryPath(u"netlib", m_library);
    }
  }

  // The driver module in the folder.
  const std::u16string& Module() const { return m_module; }
  // The tests' library that the driver's calls reach, for its controls; empty for none.
  const std::u16string& Library() const { return m_library; }

 private:
  void Link(const std::filesystem::path& from, const std::string& file) const {
    std::filesystem::create_symlink(from, m_folder.Os(file));
  }

  TempFolder m_folder;
  std::u16string m_module;
  std::u16string m_library;
};

}  // namespace nx::memobus_plus::test
