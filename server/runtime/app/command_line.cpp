#include "server/runtime/app/command_line.h"

#include "platform/text/utf.h"

namespace nx::app {

void CServerCommandLineInfo::ParseParam(const WCHAR* param, bool isFlag, bool) {
  if (!isFlag) {
    m_strFileName = param;
    return;
  }
  const CString name(param);
  if (name.CompareNoCase(u"opcrun") == 0) {
    opcrun = true;
  } else if (name.CompareNoCase(u"regserver") == 0 || name.CompareNoCase(u"register") == 0) {
    registerServer = true;
  } else if (name.CompareNoCase(u"unregserver") == 0 || name.CompareNoCase(u"unregister") == 0) {
    unregisterServer = true;
  } else if (name.CompareNoCase(u"service") == 0) {
    service = true;
  } else if (name.CompareNoCase(u"driverinfo") == 0) {
    driverinfo = true;
  }
}

void CServerCommandLineInfo::Parse(std::span<char* const> arguments) {
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::u16string text = nx::text::Utf8ToUtf16(arguments[index]);
    // "/" starts a switch only without a further "/": "/home/plant.opf" is a path here.
    const bool isFlag = !text.empty() && (text[0] == u'-' || (text[0] == u'/' && text.find(u'/', 1) == text.npos));
    ParseParam(isFlag ? text.c_str() + 1 : text.c_str(), isFlag, index + 1 == arguments.size());
  }
}

}  // namespace nx::app
