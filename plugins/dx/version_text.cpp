#include "plugins/dx/version_text.h"

#include "platform/com/guid.h"

namespace nx::dx {
namespace {

CString GuidText(const GUID& guid) {
  WCHAR text[40] = {};
  return StringFromGUID2(guid, text, 40) > 0 ? CString(text) : CString();
}

}  // namespace

CString NewVersionText() {
  GUID guid{};
  return SUCCEEDED(CoCreateGuid(&guid)) ? GuidText(guid) : CString();
}

CString NullVersionText() { return GuidText(GUID{}); }

}  // namespace nx::dx
