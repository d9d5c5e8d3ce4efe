#include "drivers/ab_pccc/upsnet/community.h"

#include <string>

#include "drivers/ab_pccc/upsnet/device_prop.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/ansi.h"

namespace nx::upsnet {
namespace {

std::u16string Preset(const WCHAR* name, const WCHAR* fallback) {
  CString value;
  FwReadRegistryString(name, fallback, value);
  return std::u16string(static_cast<const WCHAR*>(value));
}

}  // namespace

std::vector<std::uint8_t> CommunityOctets(const UpsDeviceSettings& settings) {
  std::u16string text;
  if (settings.communityKind == kCommunityReadWrite) {
    text = Preset(u"ReadWriteCommunity", u"mossgap");
  } else if (settings.communityKind == kCommunityReadOnly) {
    text = Preset(u"ReadOnlyCommunity", u"tindra");
  } else {
    text = settings.community;
  }
  const std::string narrow = nx::text::Utf16ToAnsi(text);
  return {narrow.begin(), narrow.end()};
}

}  // namespace nx::upsnet
