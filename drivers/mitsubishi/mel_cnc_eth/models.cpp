#include "drivers/mitsubishi/mel_cnc_eth/models.h"

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/mitsubishi/common/ethernet_time_outs.h"

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

constexpr const char16_t* kName = u"C64";
constexpr const char16_t* kIdTemplate = u"255.255.255.255";
constexpr int kMaxDevices = 255;

constexpr kit::Ipv4Rules kIdRules{.blanksBeforeParts = true, .blanksAfterParts = false};

}  // namespace

int ModelIndexOf(std::u16string_view name) { return kit::UpperAscii(name) == kName ? 0 : -1; }

bool FillModelInfo(int index, CModelInfo& info) {
  if (index != 0) return false;
  info.SetName(kName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(kIdTemplate);
  info.SetMaxDevices(kMaxDevices);
  kit::SetTimeOuts(info, kEthernetTimeOuts);
  return true;
}

std::optional<std::uint32_t> CheckDeviceId(std::u16string_view id) {
  while (!id.empty() && id.back() == u' ') id.remove_suffix(1);
  const kit::DottedCheck check = kit::CheckDotted(id, kIdRules, true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return check.address;
}

}  // namespace nx::mitsubishi::mel_cnc_eth
