// A driver folder of the tests' own: "snmp/netsnmp.dll" linked to Debian's library and the
// tests' MIB module in "snmp/mibs", removed again at the end.
#pragma once

#include <string>

namespace nx::snmp::test {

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

// The environment under which net-snmp's tools (snmpget, snmptrap) read their configuration
// and keep their state in a folder of the test process's own, removed at its exit, instead of
// the system's: "SNMP_PERSISTENT_DIR=... SNMPCONFPATH=... ", to put before a command.
std::string SnmpToolEnvironment();

}  // namespace nx::snmp::test
