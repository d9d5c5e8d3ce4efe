#include "drivers/mitsubishi/mel_cnc_eth/models.h"

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/mitsubishi/common/ethernet_time_outs.h"
#include "drivers/mitsubishi/common/melsec_hints.h"
#include "drivers/mitsubishi/mel_cnc_eth/cnc_address.h"

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

constexpr const char16_t* kName = u"C64";
constexpr const char16_t* kIdTemplate = u"255.255.255.255";
constexpr int kMaxDevices = 255;

constexpr kit::Ipv4Rules kIdRules{.blanksBeforeParts = true, .blanksAfterParts = false};

// The types a CNC address takes.
constexpr DATATYPE kHintTypes[] = {DATATYPE_STRING, DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD,
                                   DATATYPE_LONG,   DATATYPE_DWORD,   DATATYPE_FLOAT};

// Every device but V, whose addresses are all out of range, with the ranges of its types and
// their array forms.
void AddHints(CModelInfo& info) {
  for (int index = 0; index < kCncDeviceCount; ++index) {
    const CncDevice& device = CncDeviceAt(index);
    if (device.melsec == kDevV) continue;
    for (const DATATYPE type : kHintTypes) {
      AddMelsecHints(device.melsec, type, MelsecSeries::Q, device.highest, true, info);
    }
  }
}

}  // namespace

int ModelIndexOf(std::u16string_view name) { return kit::UpperAscii(name) == kName ? 0 : -1; }

bool FillModelInfo(int index, CModelInfo& info) {
  if (index != 0) return false;
  info.SetName(kName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(kIdTemplate);
  info.SetMaxDevices(kMaxDevices);
  kit::SetTimeOuts(info, kEthernetTimeOuts);
  AddHints(info);
  return true;
}

std::optional<std::uint32_t> CheckDeviceId(std::u16string_view id) {
  while (!id.empty() && id.back() == u' ') id.remove_suffix(1);
  const kit::DottedCheck check = kit::CheckDotted(id, kIdRules, true);
  if (check.verdict != kit::Dotted::Valid) return std::nullopt;
  return check.address;
}

}  // namespace nx::mitsubishi::mel_cnc_eth
