/*
 * Builds the MC protocol frame for a device request, choosing the frame by the target's series and
 * then by the request's step. Q Series frames carry the full route and a device code; the others
 * carry the PC number, the monitoring timer and a two-character device name.
 */
#include "drivers/mitsubishi/mel_eth/tag_requests.h"

#include "drivers/mitsubishi/common/melsec_address.h"

namespace nx::mitsubishi::mel_eth {
namespace {

// A point of a bit device written ON.
constexpr std::uint8_t kBitOn = 0x10;

}  // namespace

std::string FirstTextOf(const MelsecRequest& request, MelsecSeries series) {
  return MelsecDeviceText(request.device, series, static_cast<std::int32_t>(request.head));
}

std::string EndTextOf(const MelsecRequest& request, MelsecSeries series) {
  return MelsecDeviceText(request.device, series, static_cast<std::int32_t>(request.EndNumber()));
}

melsec::McRequest FrameOf(const MelsecRequest& request, const MelEthTarget& target, std::uint32_t extraWords) {
  const MelsecDevice& device = MelsecDeviceAt(request.device);
  const melsec::McUnits units = request.bits ? melsec::McUnits::Bits : melsec::McUnits::Words;
  const bool read = request.step != MelsecRequest::Step::Write;
  std::vector<std::uint8_t> data = request.data;
  // In bit units a byte holds two points with the first in the high half, so ON is 0x10. The
  // request is const, hence the copy.
  if (request.bits && !data.empty()) data[0] = data[0] != 0 ? kBitOn : 0;
  if (target.series == MelsecSeries::Q) {
    if (read) {
      return melsec::Mc3eRead(target.route, request.head, device.code3e,
                              static_cast<std::uint16_t>(request.points + extraWords));
    }
    return melsec::Mc3eWrite(target.route, request.head, device.code3e, units,
                             static_cast<std::uint16_t>(request.points), data);
  }
  const char* name = device.name1e != nullptr ? device.name1e : "  ";
  const melsec::Mc1eName name1e{name[0], name[1]};
  if (read) {
    // The 1E point count is one byte, so points and extra words together must stay within 255.
    return melsec::Mc1eRead(target.route.pc, target.monitoringTimer, request.head, name1e,
                            static_cast<std::uint8_t>(request.points + extraWords));
  }
  return melsec::Mc1eWrite(target.route.pc, target.monitoringTimer, request.head, name1e, units,
                           static_cast<std::uint8_t>(request.points), data);
}

}  // namespace nx::mitsubishi::mel_eth
