// The readers of the plug-in sections of project files on any bytes: the binary section
// (with three hosts that each keep a short blob) and the XML plug-in list. Neither may crash
// or read out of bounds; a binary section that loads must save and load again to the same
// hosts' data, with a count that matches what was written.
//
// The first byte chooses the reader; the rest is the section (XML: UTF-8 text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/runtime/plugin_hosts/plugin_host.h"
#include "server/runtime/plugin_hosts/plugin_manager.h"

namespace {

class SilentLog final : public nx::model::host::EventLog {
 public:
  void AddEvent(int, const WCHAR*, const WCHAR*) override {}
};

// Keeps a blob of up to 255 bytes: a length byte and the bytes in binary projects, the text
// of a "Value" element in XML ones.
class BlobHost final : public CPlugInHost {
 public:
  BlobHost(const WCHAR* displayName, const WCHAR* name) : m_displayName(displayName), m_name(name) {}

  const WCHAR* GetModulePath() override { return nullptr; }
  const WCHAR* GetDisplayName() override { return m_displayName; }
  const WCHAR* GetName() override { return m_name; }
  BOOL LoadXml(CXmlFile* xml, void* element, const WCHAR* prefix) override {
    CString text;
    xml->ReadElement(element, prefix, u"Value", true, text);
    m_text = text;
    return !text.IsEmpty();
  }
  BOOL LoadBinary(CFile* file, int) override {
    BYTE length = 0;
    if (file->Read(&length, 1) != 1) return FALSE;
    std::vector<BYTE> blob(length);
    if (file->Read(blob.data(), length) != length) return FALSE;
    m_blob = std::move(blob);
    m_hasData = true;
    return TRUE;
  }
  BOOL SaveXml(CXmlFile*, void*, const WCHAR*) override { return FALSE; }
  BOOL SaveBinary(CFile* file, int) override {
    const BYTE length = static_cast<BYTE>(m_blob.size());
    file->Write(&length, 1);
    file->Write(m_blob.data(), length);
    return TRUE;
  }
  BOOL HasData(int* modified) override {
    *modified = 0;
    return m_hasData;
  }
  void DiscardData(int) override {}

  std::vector<BYTE> m_blob;
  bool m_hasData = false;
  CString m_text;

 private:
  CString m_displayName;
  CString m_name;
};

struct Hosts {
  BlobHost alpha{u"Alpha", u"alpha"};
  BlobHost beta{u"Beta", u""};
  BlobHost gamma{u"Gamma", u"gamma"};
  CPlugInManager manager;
  Hosts() {
    manager.Add(&alpha);
    manager.Add(&beta);
    manager.Add(&gamma);
  }
};

void FuzzBinary(const std::uint8_t* data, std::size_t size) {
  Hosts loaded;
  std::vector<BYTE> bytes(data, data + size);
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  if (!loaded.manager.LoadBinary(&in)) return;

  CMemFile out;
  if (!loaded.manager.SaveBinary(&out)) std::abort();
  std::vector<BYTE> saved = out.Detach();
  Hosts again;
  CMemFile back(saved.data(), static_cast<UINT>(saved.size()));
  if (!again.manager.LoadBinary(&back)) std::abort();
  if (back.GetPosition() != saved.size()) std::abort();
  const BlobHost* first[] = {&loaded.alpha, &loaded.beta, &loaded.gamma};
  const BlobHost* second[] = {&again.alpha, &again.beta, &again.gamma};
  for (int i = 0; i < 3; ++i) {
    if (first[i]->m_hasData != second[i]->m_hasData || first[i]->m_blob != second[i]->m_blob) std::abort();
  }
}

void FuzzXml(const std::uint8_t* data, std::size_t size) {
  Hosts loaded;
  CXmlFile xml;
  xml.AddNamespace(u"xmlns:nexhost='http://nexhost.local/schemas/nexhost'");
  xml.AddNamespace(u"xmlns:alpha='http://nexhost.local/schemas/alpha'");
  xml.AddNamespace(u"xmlns:gamma='http://nexhost.local/schemas/gamma'");
  const std::u16string text = nx::text::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!xml.OpenFragment(text.c_str())) return;
  void* root = xml.GetElement(nullptr, nullptr, u"Project", false);
  if (root == nullptr) return;
  try {
    loaded.manager.LoadXml(&xml, root);
  } catch (int) {
    // No plug-in list: the project load fails.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SilentLog log;
  static nx::model::host::ScopedRuntimeServices installed(nx::model::host::RuntimeServices{nullptr, &log, nullptr});
  if (size < 1) return 0;
  if (data[0] & 1)
    FuzzXml(data + 1, size - 1);
  else
    FuzzBinary(data + 1, size - 1);
  return 0;
}
