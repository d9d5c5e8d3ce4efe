// The device settings of a project on any bytes: the first byte chooses the binary record or the
// XML element. A load either fails (a short record raises its error) or takes the settings, and
// what it took saves and loads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/ge/drv_ge_srtp/device_prop.h"
#include "platform/files/memory_file.h"

namespace {

using nx::ge::srtp::CGeDeviceProp;

bool LoadsRecord(CGeDeviceProp& prop, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  try {
    return prop.Load(&file) == 1;
  } catch (int) {
    return false;
  }
}

bool LoadsXml(CGeDeviceProp& prop, const std::u16string& body) {
  CXmlFile xml;
  if (!xml.OpenFragment((u"<Device>" + body + u"</Device>").c_str())) return false;
  return prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
}

bool Same(CGeDeviceProp& a, CGeDeviceProp& b) {
  return a.GetPort() == b.GetPort() && a.GetMaxBytesPerRequest() == b.GetMaxBytesPerRequest() &&
         a.GetVariableImportFile() == b.GetVariableImportFile() &&
         a.GetVariableImportFileType() == b.GetVariableImportFileType() &&
         a.GetDisplayDescriptions() == b.GetDisplayDescriptions() && a.GetProgramName() == b.GetProgramName();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  CGeDeviceProp prop(nullptr, nullptr);
  if (data[0] % 2 == 0) {
    if (!LoadsRecord(prop, std::vector<BYTE>(data + 1, data + size))) return 0;
  } else {
    std::u16string body;
    for (std::size_t i = 1; i < size; ++i) body += static_cast<char16_t>(data[i]);
    if (!LoadsXml(prop, body)) return 0;
  }
  CMemFile saved;
  if (prop.Save(&saved) != 1) std::abort();
  CGeDeviceProp again(nullptr, nullptr);
  if (!LoadsRecord(again, saved.Detach()) || !Same(prop, again)) std::abort();
  return 0;
}
