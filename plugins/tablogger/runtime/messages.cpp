#include "plugins/tablogger/runtime/messages.h"

#include <array>
#include <cstdarg>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/resources/string_table.h"
#include "platform/text/format.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/strings.h"

namespace nx::tablogger {
namespace {

constexpr size_t kMaxMessageLength = 512;

struct MessageRange {
  UINT first;
  UINT last;
  MessageClass messageClass;
};

constexpr std::array<MessageRange, 9> kRanges{{
    {50000, 50149, {kTextRuntimeTitle, 2}},
    {50150, 50250, {kTextConfiguratorTitle, 2}},
    {50251, 50349, {kTextRuntimeTitle, 1}},
    {50350, 50500, {kTextConfiguratorTitle, 1}},
    {50501, 50649, {kTextRuntimeTitle, 0}},
    {50650, 50750, {kTextConfiguratorTitle, 0}},
    {50751, 50999, {kTextRuntimeTitle, 0}},
    {51000, 51149, {kTextRuntimeTitle, 3}},
    {51150, 51250, {kTextConfiguratorTitle, 3}},
}};

}  // namespace

MessageClass ClassifyMessage(UINT id) {
  for (const MessageRange& range : kRanges) {
    if (id >= range.first && id <= range.last) return range.messageClass;
  }
  return {kTextRuntimeTitle, 0};
}

std::u16string PlugInText(UINT id) {
  return nx::resources::LoadStringOfModuleAt(StringTableAnchor(), id)
      .value_or(nx::resources::MissingTextPlaceholder(id));
}

void LogMsg(UINT id, ...) {
  ILoggerHostCallback* callback = RuntimeCallback();
  if (callback == nullptr) return;
  std::u16string text;
  if (const auto format = nx::resources::LoadStringOfModuleAt(StringTableAnchor(), id)) {
    va_list args;
    va_start(args, id);
    text = nx::text::FormatV(format->c_str(), args);
    va_end(args);
    if (text.size() > kMaxMessageLength) text.resize(kMaxMessageLength);
  } else {
    text = nx::resources::MissingTextPlaceholder(id);
  }
  const MessageClass messageClass = ClassifyMessage(id);
  callback->LogEvent(PlugInText(messageClass.sourceTextId).c_str(), text.c_str(), messageClass.level);
}

}  // namespace nx::tablogger
