// The settings loaders of a settings object on untrusted project bytes: the first byte chooses
// the binary record or the XML and the owner's model, the rest is the record or the XML text.
// Every load either succeeds or throws as the record layer does; whatever it loaded saves as a
// record that loads and saves again byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/contract/custom_prop.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"

namespace nx::kit::test {

inline std::vector<BYTE> SavedRecord(CCustomProp& prop) {
  CMemFile file;
  prop.Save(&file);
  return file.Detach();
}

// `make(owner)` makes the settings object of an owner (null for objects without a device).
template <class Make>
int FuzzSettingsLoad(const std::uint8_t* data, std::size_t size, std::span<const WCHAR* const> models, Make make) {
  if (size < 1 || models.empty()) return 0;
  const bool xml = (data[0] & 1) != 0;
  ModelDevice device(models[(data[0] >> 1) % models.size()]);
  std::unique_ptr<CCustomProp> prop = make(&device);
  const std::span<const std::uint8_t> body(data + 1, size - 1);
  if (xml) {
    const std::u16string text =
        nx::text::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    CXmlFile file;
    if (!file.OpenFragment(text.c_str())) return 0;
    void* root = file.GetElement(nullptr, nullptr, u"Device", false);
    if (root == nullptr) return 0;
    prop->Load(&file, root, nullptr);
  } else {
    std::vector<BYTE> bytes(body.begin(), body.end());
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
      prop->Load(&file);
    } catch (int) {
      return 0;
    }
  }
  CString text;
  prop->GetSettingsText(text);
  std::vector<BYTE> saved = SavedRecord(*prop);
  std::unique_ptr<CCustomProp> again = make(&device);
  CMemFile savedFile(saved.data(), static_cast<UINT>(saved.size()));
  again->Load(&savedFile);
  if (SavedRecord(*again) != saved) __builtin_trap();
  return 0;
}

}  // namespace nx::kit::test
