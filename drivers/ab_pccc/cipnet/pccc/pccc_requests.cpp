/*
 * Turns a checked table address into the command bytes of one request and notes beside them how
 * many data bytes the reply must bring. A tag read by itself and a numbered block both end in
 * BuildPcccBlockRead and differ only in the span handed to it. The model serves only to choose the
 * dialect, and the caller supplies the transaction number that the reply is later matched against.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_requests.h"

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/protocols/pccc/messages.h"

namespace nx::cipnet {
namespace {

pccc::MessageHeader Header(std::uint16_t tns) {
  pccc::MessageHeader header;
  header.tns = tns;
  return header;
}

}  // namespace

pccc::PcccDialect PcccDialectOf(int model) {
  pccc::PcccDialect dialect;
  dialect.plc5 = IsPlc5Model(model);
  // Replies are decoded with this same dialect, so a float's word order is the same going out and
  // coming back.
  dialect.swapPlc5Floats = dialect.plc5;
  return dialect;
}

PcccCommand BuildPcccRead(int model, const pccc::PcccTableAddress& address, bool wholeBlock, std::uint16_t tns) {
  const pccc::PcccAddress& a = address.address;
  const pccc::ReadSpan span =
      wholeBlock ? pccc::BlockReadSpan(a, 0, static_cast<std::size_t>(address.blockSize)) : pccc::OwnReadSpan(a);
  return BuildPcccBlockRead(model, address, span, tns);
}

PcccCommand BuildPcccBlockRead(int model, const pccc::PcccTableAddress& address, const pccc::ReadSpan& span,
                               std::uint16_t tns) {
  const pccc::PcccAddress& a = address.address;
  PcccCommand command;
  command.bytes = pccc::ToCarrierCommand(pccc::BuildAddressRead(Header(tns), a, span, PcccDialectOf(model)));
  command.expectedBytes = span.byteCount;
  // A count other than 0 tells PcccTagRequest::CheckReply to expect the packed form on the wire;
  // expectedBytes stays the size after unpacking.
  if (a.isFunctionFile != 0) command.functionItems = pccc::FunctionFileItems(a, span).size();
  return command;
}

PcccCommand BuildPcccWrite(int model, const pccc::PcccTableAddress& address, int dataType, const pccc::PcccValue& value,
                           std::uint16_t tns) {
  PcccCommand command;
  command.bytes = pccc::ToCarrierCommand(
      pccc::BuildAddressWrite(Header(tns), address.address, dataType, value, PcccDialectOf(model)));
  // A definite 0, unlike an empty optional, states that the write's reply carries no data.
  command.expectedBytes = 0;
  return command;
}

PcccCommand BuildRtcBlockWrite(const pccc::PcccTableAddress& address, std::span<const std::uint8_t> pending,
                               std::span<const std::uint8_t> marks, std::span<const std::uint8_t> lastRead,
                               std::uint16_t tns) {
  PcccCommand command;
  command.bytes = pccc::ToCarrierCommand(pccc::BuildRtcWrite(Header(tns), address.address, pending, marks, lastRead));
  command.expectedBytes = 0;
  return command;
}

}  // namespace nx::cipnet
