// The configuration file reader on any text: whatever the bytes, loading must not crash or
// read out of bounds, and every trigger it keeps is of a well-formed kind.
//
// The first byte chooses whether the data logger's schema validates the text first (as the
// file load does) or the reader sees every well-formed document; the rest is UTF-8 XML.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/xml/xml_file.h"
#include "platform/text/utf.h"
#include "plugins/tablogger/config/cfg_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool validate = (data[0] & 1) != 0;
  const std::u16string text =
      nx::text::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  const CString uri = CString(nx::tablogger::kSchemaNamespaceBase) + u"tablogger";
  CXmlFile xml;
  xml.AddNamespace(CString(u"xmlns:tablogger='") + uri + u"'");
  static const std::u16string schema = nx::text::Utf8ToUtf16(NX_TABLOGGER_SCHEMA);
  if (validate) xml.AddSchema(uri, schema.c_str());
  if (!xml.OpenFragment(text.c_str())) return 0;
  nx::tablogger::CConfigDocument document;
  // No key file: sealed passwords are taken as they stand.
  nx::tablogger::CCfgArchive archive(u"/nonexistent/tablogger.key");
  archive.Load(&xml, &document);
  for (const auto& group : document.LogGroups)
    for (const auto& trigger : group.Triggers)
      if (trigger.AlwaysActive && !trigger.Expressions.empty()) std::abort();
  return 0;
}
