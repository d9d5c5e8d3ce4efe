// The status documents' readers and the timestamp conversion on any text. The first byte
// chooses the reader (connection, server, source server, timestamp) and, in its top bit, a
// bad quality; the rest is the value's text in UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/text/utf.h"
#include "tools/dxclient/core/status_documents.h"
#include "tools/dxclient/core/value_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nx::dxclient;
  if (size < 1) return 0;
  const std::u16string text =
      nx::text::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  const WORD quality = (data[0] & 0x80) != 0 ? 0 : kGoodStatusQuality;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  switch (data[0] & 0x03) {
    case 0: {
      ConnectionStatusTexts texts;
      ReadConnectionStatus(value, quality, texts);
      for (const CString& shown : texts) (void)StatusTextOnOneLine(shown);
      break;
    }
    case 1: {
      ServerStatusTexts texts;
      ReadServerStatus(value, quality, texts);
      break;
    }
    case 2: {
      SourceServerStatusTexts texts;
      ReadSourceServerStatus(value, quality, texts);
      break;
    }
    default: {
      CString timestamp(text.c_str());
      FormatXmlTimestamp(timestamp);
      (void)GetXsdTypeName(timestamp);
      break;
    }
  }
  VariantClear(&value);
  return 0;
}
