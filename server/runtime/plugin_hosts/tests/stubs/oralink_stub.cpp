// Stand-in of the Oracle connector "oralink". Its project data is the four bytes "ORA1" in
// binary projects and a "Setting" element in XML ones.
#include "common/contract/plugin_host_callbacks.h"
#include "common/xml/xml_access.h"
#include "platform/files/file.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_export.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"

namespace stubs = nx::plugins::stubs;

STUB_EXPORT int OracleInitialize(IOracleHostCallback* callback, const char16_t* itemPrefix) {
  stubs::SetCallback("oralink", callback);
  return stubs::Enter("OracleInitialize", itemPrefix);
}
#ifndef NX_STUB_PARTIAL
STUB_EXPORT void OracleUninitialize() { stubs::Enter("OracleUninitialize"); }
#endif
STUB_EXPORT BOOL OracleIsConfigured(int* modified) {
  *modified = stubs::Planned("OracleModified");
  return stubs::Enter("OracleIsConfigured");
}
STUB_EXPORT BOOL OracleLoadBinary(CFile* file) {
  char bytes[4] = {};
  // A short read returns before Enter, so it leaves no call in the record; a test can tell it from
  // a planned failure.
  if (file->Read(bytes, 4) != 4) return FALSE;
  // Widens each byte to one char16_t, so the detail reads "ORA1" after a matching save.
  return stubs::Enter("OracleLoadBinary", std::u16string(bytes, bytes + 4));
}
STUB_EXPORT BOOL OracleSaveBinary(CFile* file) {
  // Written without length or terminator, since the loader takes exactly four bytes. The data goes
  // out even when the plan then reports failure.
  file->Write("ORA1", 4);
  return stubs::Enter("OracleSaveBinary");
}
STUB_EXPORT BOOL OracleLoadXml(IXmlFile* xml, void* element, const char16_t* prefix) {
  CString setting;
  xml->ReadElement(element, prefix, u"Setting", true, setting);
  return stubs::Enter("OracleLoadXml", std::u16string(static_cast<const char16_t*>(setting)));
}
STUB_EXPORT BOOL OracleSaveXml(IXmlFile* xml, void* element, const char16_t* prefix) {
  xml->WriteElement(element, prefix, u"Setting", true, u"on");
  return stubs::Enter("OracleSaveXml", prefix);
}
STUB_EXPORT void OracleConfigure(HWND) { stubs::Enter("OracleConfigure"); }
// Any nonzero value is recorded as "1".
STUB_EXPORT void OracleStart(int newProject) { stubs::Enter("OracleStart", newProject != 0 ? u"1" : u"0"); }
#ifndef NX_STUB_PARTIAL
STUB_EXPORT void OracleStop() { stubs::Enter("OracleStop"); }
#endif
