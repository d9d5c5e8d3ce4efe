#include "drivers/snmp/drv_snmp/tests/snmp_test_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "platform/text/utf.h"

namespace nx::snmp::test {

SnmpTestFolder::SnmpTestFolder(bool withLibrary) {
  std::string pattern = (std::filesystem::temp_directory_path() / "nx-snmp-driver.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  m_path = pattern;
  const std::filesystem::path snmp = std::filesystem::path(m_path) / "snmp";
  std::filesystem::create_directories(snmp / "mibs");
  std::filesystem::create_directories(snmp / "conf");
  if (withLibrary) std::filesystem::create_symlink(NX_SNMP_LIBRARY, snmp / "netsnmp.dll");
  for (const auto& entry : std::filesystem::directory_iterator(NX_SNMP_TEST_MIBS)) {
    std::filesystem::copy_file(entry.path(), snmp / "mibs" / entry.path().filename());
  }
}

SnmpTestFolder::~SnmpTestFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::u16string SnmpTestFolder::WidePath() const { return nx::text::Utf8ToUtf16(m_path); }

std::string SnmpToolEnvironment() {
  static const SnmpTestFolder folder(false);
  return "SNMP_PERSISTENT_DIR=" + folder.Path() + " SNMPCONFPATH=" + folder.Path() + " ";
}

}  // namespace nx::snmp::test
