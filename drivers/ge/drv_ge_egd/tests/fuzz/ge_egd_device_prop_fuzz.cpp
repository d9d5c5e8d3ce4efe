// The EGD device configuration on any bytes: its binary record (aliases, consumers, producers
// and their ranges) and, taken as text, its XML. Neither may crash or read out of bounds; a
// record or document it accepts must save, load again and give the same summary.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"

namespace {

using nx::ge::egd::CEgdDeviceProp;

std::u16string Summary(CEgdDeviceProp& prop) {
  CString text;
  prop.GetSettingsText(text);
  return static_cast<const WCHAR*>(text);
}

void CheckRecordRoundTrip(CEgdDeviceProp& prop) {
  CMemFile saved;
  if (prop.Save(&saved) == 0) std::abort();
  saved.SeekToBegin();
  CEgdDeviceProp again(nullptr, nullptr, [](const std::u16string&) {});
  if (again.Load(&saved) == 0 || Summary(again) != Summary(prop)) std::abort();
}

void FuzzRecord(const std::uint8_t* data, std::size_t size) {
  std::vector<BYTE> bytes(data, data + size);
  CMemFile file;
  file.Attach(bytes.data(), static_cast<UINT>(bytes.size()));
  CEgdDeviceProp prop(nullptr, nullptr, [](const std::u16string&) {});
  try {
    if (prop.Load(&file) == 0) return;
  } catch (int) {
    return;
  }
  CheckRecordRoundTrip(prop);
}

void FuzzXml(const std::uint8_t* data, std::size_t size) {
  CXmlFile xml;
  if (!xml.OpenFragment(nx::text::Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data), size)).c_str())) return;
  CEgdDeviceProp prop(nullptr, nullptr, [](const std::u16string&) {});
  if (!prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr)) return;
  CheckRecordRoundTrip(prop);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    FuzzXml(data + 1, size - 1);
  } else {
    FuzzRecord(data + 1, size - 1);
  }
  return 0;
}
