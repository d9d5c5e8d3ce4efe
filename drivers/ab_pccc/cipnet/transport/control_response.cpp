/*
 * Validates replies in stages and hands out their contents only after the checks of their step
 * have passed. Every control reply first passes the encapsulation checks; then session replies,
 * connected upload replies and unconnected replies take separate paths. Connected uploads go
 * through the same envelope check as plain reads and writes. A rejection keeps the status fields
 * gathered so far, so the caller can tell an encapsulation error, a device error and a stale reply
 * apart.
 */
#include "drivers/ab_pccc/cipnet/transport/control_response.h"

#include <cstdio>
#include <string>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/cpf.h"
#include "drivers/protocols/enip/encapsulation.h"
#include "drivers/protocols/enip/tag_services.h"
#include "drivers/protocols/enip/upload_services.h"
#include "platform/bytes/byte_reader.h"

namespace nx::cipnet {
namespace {

// The 24-byte encapsulation header and 4 bytes of session data; replies to both session steps are
// held to this size.
constexpr std::size_t kSessionFrameSize = 28;
// 24 header bytes, 6 of interface handle and timeout, 2 of item count, and two item headers of 4
// bytes each. The item lengths at 34 and 38 are the second halves of those item headers.
constexpr std::size_t kUnconnectedCipAt = 40;
constexpr std::size_t kItem1LengthAt = 34;
constexpr std::size_t kItem2LengthAt = 38;

const char* Prefix(XActStep step) {
  switch (step) {
    case XActStep::RegisterSession:
      return "Register Session";
    case XActStep::UnRegisterSession:
      return "UnRegister Session";
    case XActStep::ForwardOpen:
    case XActStep::OtrForwardOpen:
      return "Forward Open";
    case XActStep::ForwardClose:
    case XActStep::OtrForwardClose:
      return "Forward Close";
    case XActStep::UploadRoot:
      return "OTR Upload 7";
    case XActStep::UploadProgram:
      return "OTR Upload 8";
    case XActStep::TemplateAttributes:
      return "OTR DT Get Attrib";
    case XActStep::TemplateRead:
      return "OTR DT Get Template";
    case XActStep::ProgramHandles:
      return "OTR Get Program Handles";
    case XActStep::ProgramAttributes68:
      return "OTR 68 Prog Get Attrib";
    case XActStep::ProgramAttributes6B:
      return "OTR 6B Prog Get Attrib";
    case XActStep::TagAttributes:
      return "OTR Tag Get Attrib";
  }
  return "";
}

// The upload steps that run on the connection travel in SendUnitData; Forward Open, Forward Close
// and the unconnected upload steps use SendRRData.
std::uint16_t CommandOf(XActStep step) {
  switch (step) {
    case XActStep::RegisterSession:
      return static_cast<std::uint16_t>(enip::EncapCommand::RegisterSession);
    case XActStep::UnRegisterSession:
      return static_cast<std::uint16_t>(enip::EncapCommand::UnRegisterSession);
    case XActStep::ProgramHandles:
    case XActStep::ProgramAttributes68:
    case XActStep::ProgramAttributes6B:
    case XActStep::TagAttributes:
      return static_cast<std::uint16_t>(enip::EncapCommand::SendUnitData);
    default:
      return static_cast<std::uint16_t>(enip::EncapCommand::SendRRData);
  }
}

// Does no bounds check: the caller must have made sure that the byte after "at" is inside the
// frame.
std::uint16_t U16At(std::span<const std::uint8_t> frame, std::size_t at) {
  return static_cast<std::uint16_t>(frame[at] | (frame[at + 1] << 8));
}

// The check is taken by value and returned, so statuses and the mismatch flag set before the call
// survive. The formatted ending is cut at 159 characters.
template <typename... Args>
ControlCheck Rejected(ControlCheck check, XActStep step, const char* format, Args... args) {
  char ending[160];
  std::snprintf(ending, sizeof ending, format, args...);
  check.accepted = false;
  check.trace = std::string(Prefix(step)) + ending + "\n";
  return check;
}

// The default branch serves the Forward Open and Close steps; session steps are answered before a
// service is looked up.
std::uint8_t RequestServiceOf(XActStep step) {
  switch (step) {
    case XActStep::UploadRoot:
    case XActStep::UploadProgram:
      return enip::kServiceGetInstanceAttributeList;
    case XActStep::TemplateAttributes:
      return enip::kServiceGetAttributesAll;
    case XActStep::TemplateRead:
      return enip::kServiceReadTemplate;
    case XActStep::ProgramHandles:
      return enip::kServiceListProgramInstances;
    case XActStep::ProgramAttributes68:
    case XActStep::ProgramAttributes6B:
    case XActStep::TagAttributes:
      return enip::kServiceGetAttributeList;
    default:
      return IsForwardOpen(step) ? enip::kServiceForwardOpen : enip::kServiceForwardClose;
  }
}

// The reply service a step takes; an upload step's failure may come from the Unconnected Send.
bool ReplyServiceFits(XActStep step, std::uint8_t service, std::uint8_t generalStatus) {
  // A reply repeats the request's service with the reply bit set, as in 0x54 for Forward Open and
  // 0xD4 for its reply.
  if (service == (RequestServiceOf(step) | enip::kReplyBit)) return true;
  return IsUploadStep(step) && generalStatus != 0 && service == (enip::kServiceUnconnectedSend | enip::kReplyBit);
}

// Upload steps whose replies come in pages: status 6 says more follow.
bool IsPaged(XActStep step) {
  return step == XActStep::UploadRoot || step == XActStep::UploadProgram || step == XActStep::TemplateRead ||
         step == XActStep::ProgramHandles;
}

ControlCheck CheckUploadStatus(ControlCheck check, XActStep step, const enip::CipReply& reply) {
  check.generalStatus = reply.generalStatus;
  check.extendedStatus = reply.extendedStatus;
  // Status 6 is accepted for paged steps but stays in generalStatus, which is how the caller
  // learns that another page must be requested. For any other step it is a device error.
  if (reply.generalStatus != 0 && !(IsPaged(step) && reply.generalStatus == enip::kStatusPartialTransfer)) {
    return Rejected(check, step, ": Device Error %d:%d", reply.generalStatus, reply.extendedStatus);
  }
  check.data = reply.data;
  check.accepted = true;
  return check;
}

// A reply of an upload step on the connection: its envelope, then the reply's service and status.
ControlCheck CheckConnectedUpload(std::span<const std::uint8_t> frame, const ControlExpectation& expected,
                                  ControlCheck check) {
  const XActStep step = expected.step;
  // The envelope's own trace speaks of reads and writes, so it is replaced by one that carries the
  // step's name.
  const EnvelopeCheck envelope = CheckConnectedEnvelope(frame, expected.model, expected.sequence);
  if (!envelope.accepted) {
    check.tnsMismatch = envelope.tnsMismatch;
    return Rejected(check, step, envelope.tnsMismatch ? ": Data frame TNS mismatch" : ": Too few data bytes");
  }
  enip::CipReply reply;
  if (!enip::DecodeCipReply(envelope.reply, reply)) return Rejected(check, step, ": Too few data bytes");
  if (!ReplyServiceFits(step, reply.service, reply.generalStatus)) {
    return Rejected(check, step, ": Incorrect control service code");
  }
  return CheckUploadStatus(check, step, reply);
}

ControlCheck CheckSession(std::span<const std::uint8_t> frame, const enip::EncapHeader& header, ControlCheck check,
                          XActStep step) {
  if (frame.size() != kSessionFrameSize) return Rejected(check, step, ": Data frame size mismatch");
  if (step == XActStep::RegisterSession) {
    // Zero is no valid session handle, so such a reply is refused even with a good status.
    if (header.session == 0) return Rejected(check, step, ": Bad Session ID");
    check.sessionHandle = header.session;
  }
  check.accepted = true;
  return check;
}

}  // namespace

ControlCheck CheckControlResponse(std::span<const std::uint8_t> frame, const ControlExpectation& expected) {
  const XActStep step = expected.step;
  ControlCheck check;
  bytes::ByteReader reader(frame);
  enip::EncapHeader header;
  if (!enip::ReadEncapHeader(reader, header)) return Rejected(check, step, ": wDataLen size mismatch");
  if (header.command != CommandOf(step)) return Rejected(check, step, ": Incorrect mode");
  check.encapStatus = header.status;
  if (header.status != 0) return Rejected(check, step, ": Encapsulation Error %u", header.status);
  // The header has been read by now, so the subtraction cannot go below zero.
  if (header.length != frame.size() - enip::kEncapHeaderSize) return Rejected(check, step, ": wDataLen size mismatch");
  if (step == XActStep::RegisterSession || step == XActStep::UnRegisterSession) {
    return CheckSession(frame, header, check, step);
  }
  if (IsConnectedUploadStep(step)) return CheckConnectedUpload(frame, expected, check);

  // The reply service first, then the item lengths against the frame.
  if (frame.size() < kUnconnectedCipAt + 4) return Rejected(check, step, ": Too few data bytes");
  if (!ReplyServiceFits(step, frame[kUnconnectedCipAt], frame[kUnconnectedCipAt + 2])) {
    return Rejected(check, step, ": Incorrect control service code");
  }
  // With an empty address item and a data item of 30 bytes, the frame must be exactly 40 + 0 + 30
  // = 70 bytes long.
  if (frame.size() != kUnconnectedCipAt + U16At(frame, kItem1LengthAt) + U16At(frame, kItem2LengthAt)) {
    return Rejected(check, step, ": Too few data bytes");
  }
  // The sequence sits in the low 16 bits of the sender context.
  const std::uint16_t received = static_cast<std::uint16_t>(header.context);
  if (received != expected.sequence) {
    // When 0x12 is awaited, 0x11 is a late reply and sets the flag, while 0x13 is a plain
    // rejection. On ENI Logix models both set it.
    check.tnsMismatch = IsEniLogixModel(expected.model) || received < expected.sequence;
    return Rejected(check, step, ": Data frame TNS mismatch. Desired = %x, Actual = %x", expected.sequence, received);
  }
  enip::CipReply reply;
  if (!enip::DecodeCipReply(frame.subspan(kUnconnectedCipAt), reply))
    return Rejected(check, step, ": Too few data bytes");
  // Upload steps leave here because they may accept status 6; for the Forward Open and Close
  // below, any nonzero status is a failure.
  if (IsUploadStep(step)) return CheckUploadStatus(check, step, reply);
  check.generalStatus = reply.generalStatus;
  check.extendedStatus = reply.extendedStatus;
  if (reply.generalStatus != 0) {
    return Rejected(check, step, ": Device Error %d:%d", reply.generalStatus, reply.extendedStatus);
  }
  if (IsForwardOpen(step)) {
    enip::ForwardOpenReply open;
    if (!enip::DecodeForwardOpenReply(reply.data, open)) return Rejected(check, step, ": Too few data bytes");
    check.connectionId = open.originatorToTargetId;
    check.accepted = true;
    return check;
  }
  // The result may be a rejection with an empty trace, so callers must test accepted and not the
  // text.
  enip::ConnectionTriple triple;
  // Another connection's triple is rejected without a word.
  check.accepted = enip::DecodeForwardCloseReply(reply.data, triple) && triple == expected.triple;
  return check;
}

}  // namespace nx::cipnet

namespace nx::cipnet {

EnvelopeCheck CheckConnectedEnvelope(std::span<const std::uint8_t> frame, int model, std::uint16_t sequence) {
  EnvelopeCheck check;
  const auto rejected = [&check](std::string trace) {
    check.trace = std::move(trace);
    return check;
  };
  enip::EncapFrame encap;
  const enip::EncapError error = enip::DecodeEncapFrame(frame, encap);
  // Only a frame too short for a header stops here. Other decoding errors wait until the command
  // and status have been checked, so that those are reported first.
  if (error == enip::EncapError::Short && frame.size() < enip::kEncapHeaderSize) {
    return rejected("Read/Write: wDataLen size mismatch\n");
  }
  bytes::ByteReader reader(frame);
  enip::EncapHeader header;
  enip::ReadEncapHeader(reader, header);
  if (header.command != static_cast<std::uint16_t>(enip::EncapCommand::SendUnitData)) {
    return rejected("Read/Write: Incorrect command\n");
  }
  check.encapStatus = header.status;
  if (header.status != 0) return rejected("Read/Write: Encapsulation Error " + std::to_string(header.status) + "\n");
  if (error != enip::EncapError::Ok) return rejected("Read/Write: wDataLen size mismatch\n");
  enip::CpfPacket packet;
  enip::ConnectedMessage message;
  // Both the item list and the connected message inside it must decode before the sequence count
  // can be compared.
  if (enip::DecodeCpf(encap.body, packet) != enip::CpfError::Ok ||
      enip::ConnectedMessageOf(packet, message) != enip::CpfError::Ok) {
    return rejected("Read/Write: Too few data bytes\n");
  }
  if (message.sequence != sequence) {
    check.tnsMismatch = IsEniLogixModel(model) || message.sequence < sequence;
    char text[96];
    std::snprintf(text, sizeof text, "Read/Write: Data frame TNS mismatch. Desired = %x, Actual = %x\n", sequence,
                  message.sequence);
    return rejected(text);
  }
  check.accepted = true;
  // This is a view into the caller's frame, not a copy, so the frame must outlive the result.
  check.reply = message.cip;
  return check;
}

}  // namespace nx::cipnet
