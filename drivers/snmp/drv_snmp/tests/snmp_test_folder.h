// A driver folder of the tests' own: "snmp/netsnmp.dll" linked to Debian's library and the
// tests' MIB module in "snmp/mibs", removed again at the end.
#pragma once

#include <string>

namespace snmp::test {

class SnmpTestFolder {
 public:
  // `withLibrary` false: a folder without the library link.
  explicit SnmpTestFolder(bool withLibrary = true);
  ~SnmpTestFolder();
  SnmpTestFolder(const SnmpTestFolder&) = delete;
  SnmpTestFolder& operator=(const SnmpTestFolder&) = delete;

  const std::string& Path() const { return m_path; }
  std::u16string WidePath() const;

 private:
  std::string m_path;
};

}  // namespace snmp::test
