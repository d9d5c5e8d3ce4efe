// The data logger's event messages. A message number is an ID of the plug-in's string
// table; its range decides which side of the plug-in speaks ("Tablogger Runtime" or
// "Tablogger Configurator") and the level (0 information, 1 warning, 2 error, 3 database
// diagnostics). Every message goes to the host's event log through the runtime callback.
#pragma once

#include <mutex>
#include <string>

#include "platform/win/types.h"

namespace nx::tablogger {

// Texts of the string table that name things rather than report events.
inline constexpr UINT kTextRuntimeTitle = 52066;
inline constexpr UINT kTextPlugInName = 52068;
inline constexpr UINT kTextNamespaceGroup = 52071;
inline constexpr UINT kTextAbout = 52102;
inline constexpr UINT kTextTriggeredGroupCount = 52182;
inline constexpr UINT kTextNonTriggeredGroupCount = 52183;
inline constexpr UINT kTextDisabledGroupCount = 52192;
inline constexpr UINT kTextEnabledGroupCount = 52193;
inline constexpr UINT kTextConfiguratorTitle = 52209;

// Messages raised by the runtime core.
inline constexpr UINT kMsgRuntimeFailedToInitialize = 50027;
// A thread did not end within its stop bound and was left running detached.
inline constexpr UINT kMsgThreadOverran = 50349;

struct MessageClass {
  UINT sourceTextId;  // kTextRuntimeTitle or kTextConfiguratorTitle
  int level;
};

MessageClass ClassifyMessage(UINT id);

// A text of the plug-in's string table, or the placeholder for a missing ID.
std::u16string PlugInText(UINT id);

// A text of the string table loaded on first use, for the module's static objects (built
// before the string table can be reached); the text stays valid while the object lives.
class LazyPlugInText {
 public:
  explicit LazyPlugInText(UINT id) : m_id(id) {}
  const WCHAR* Get() {
    std::call_once(m_loaded, [this] { m_text = PlugInText(m_id); });
    return m_text.c_str();
  }

 private:
  UINT m_id;
  std::once_flag m_loaded;
  std::u16string m_text;
};

// Formats the message's text with the arguments (printf-style, "%s" takes const WCHAR*,
// at most 512 characters) and logs it through the runtime callback. Without a connected
// runtime callback nothing is logged.
void LogMsg(UINT id, ...);

}  // namespace nx::tablogger
