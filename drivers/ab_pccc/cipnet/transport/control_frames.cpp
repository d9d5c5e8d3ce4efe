/*
 * Builds the Forward Open and Forward Close frames by mapping the model to a target, timing and
 * connection parameters, then wrapping the request in SendRRData. Both builders take the target
 * from the same helper, so a close addresses the object the open went to. The caller supplies the
 * session, sequence and connection triple.
 */
#include "drivers/ab_pccc/cipnet/transport/control_frames.h"

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/protocols/enip/cpf.h"

namespace nx::cipnet {
namespace {

bool IsEniModel(int model) { return IsEniLogixModel(model) || IsEniPcccModel(model); }

// Class and instance of the connection's target: the Message Router, or a DH+ gateway's
// class 0xA6 instance; other models address nothing.
void TargetOf(const ConnectionFrameSettings& settings, std::uint8_t& classId, std::uint8_t& instance) {
  const int model = settings.model;
  if (IsLogixModel(model) || IsControlNetGatewayModel(model) || IsMicroLogixEipModel(model)) {
    classId = 0x02;
    instance = 0x01;
  } else if (IsDhPlusGatewayModel(model)) {
    classId = 0xA6;
    instance = settings.dhPlusInstance;
  } else {
    classId = 0;
    instance = 0;
  }
}

// 0x4000 is point to point, 0x0200 variable size, and the low 9 bits are the size: 0x1F4 is 500
// and 0x102 is 258.
std::uint16_t ConnectionParameters(int model) {
  if (IsLogixModel(model)) return 0x43F4;                                   // point to point, variable, 500 bytes
  if (IsGatewayModel(model) || IsMicroLogixEipModel(model)) return 0x4302;  // 258 bytes
  return 0;
}

}  // namespace

std::uint32_t ForwardOpenRpi(int model) { return IsEniModel(model) ? 8'000'000 : 2'000'000; }

std::vector<std::uint8_t> BuildForwardOpenFrame(std::uint32_t session, std::uint16_t sequence,
                                                const enip::ConnectionTriple& triple,
                                                const ConnectionFrameSettings& settings) {
  const int model = settings.model;
  std::uint8_t classId = 0;
  std::uint8_t instance = 0;
  TargetOf(settings, classId, instance);
  // MicroLogix paths never carry the connection point, ControlNet gateways only when the option is
  // set, and other models always.
  const bool point =
      !IsMicroLogixEipModel(model) && !(IsControlNetGatewayModel(model) && !settings.controlNetConnectionPoint);
  const std::vector<std::uint8_t> route = IsMicroLogixEipModel(model) ? std::vector<std::uint8_t>{} : settings.route;
  enip::ForwardOpenRequest request;
  request.triple = triple;
  // The low four bits of the priority byte are a power of two in milliseconds: ENI models get 128
  // ms x 250 = 32 s, the others 32 ms x 247, about 7.9 s.
  request.priorityTick = IsEniModel(model) ? 0x07 : 0x05;
  request.timeoutTicks = IsEniModel(model) ? 0xFA : 0xF7;
  request.timeoutMultiplier = settings.timeoutMultiplier;
  request.rpiUs = ForwardOpenRpi(model);
  request.connectionParameters = ConnectionParameters(model);
  request.connectionPath = enip::ConnectionPath(route, classId, instance, point);
  return enip::BuildSendRRData(session, sequence, enip::BuildForwardOpen(request));
}

std::vector<std::uint8_t> BuildForwardCloseFrame(std::uint32_t session, std::uint16_t sequence,
                                                 const enip::ConnectionTriple& triple,
                                                 const ConnectionFrameSettings& settings) {
  std::uint8_t classId = 0;
  std::uint8_t instance = 0;
  TargetOf(settings, classId, instance);
  // Unlike the open, the close names the connection point for ControlNet gateways alone, and again
  // only with the option set.
  const bool point = IsControlNetGatewayModel(settings.model) && settings.controlNetConnectionPoint;
  enip::ForwardCloseRequest request;
  request.triple = triple;
  request.connectionPath = enip::ConnectionPath(settings.route, classId, instance, point);
  return enip::BuildSendRRData(session, sequence, enip::BuildForwardClose(request));
}

}  // namespace nx::cipnet
