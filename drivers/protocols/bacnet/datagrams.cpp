/*
 * Turns the headers of a BACnet/IP datagram into a Datagram and writes the same headers for
 * outgoing frames. On reading, DecodeDatagram goes inward from BVLL through ReadNpdu to ReadApdu
 * and stops at the first layer that does not yield Ok, so the optionals in the result show how far
 * it came. On writing, the caller appends to one buffer in wire order: BeginBvll, WriteNpdu,
 * WriteApduHeader, the service data, then FinishBvll, which needs the final size. The readers
 * share one ByteReader, whose position after the last header marks where the service data begins.
 */
#include "drivers/protocols/bacnet/datagrams.h"

#include <cstdio>

namespace nx::bacnet {
namespace {

using nx::bytes::ByteReader;

// Bits of the NPDU control octet, whose low two bits hold the priority. A control octet of 0x24
// announces a destination and an expected reply.
constexpr std::uint8_t kNetworkMessage = 0x80;
constexpr std::uint8_t kDestinationPresent = 0x20;
constexpr std::uint8_t kSourcePresent = 0x08;
constexpr std::uint8_t kExpectingReply = 0x04;

// The length octet sizes `mac` before the copy, so at most 255 bytes are allocated whatever the
// input says. A length of 0 leaves `mac` empty, the form of a broadcast on that network.
bool ReadAddress(ByteReader& in, NetworkAddress& address) {
  std::uint8_t length = 0;
  if (!in.u16be(address.network) || !in.u8(length)) return false;
  address.mac.resize(length);
  return in.bytes(length, address.mac.data());
}

// Field order is fixed: destination, source, then the hop count, which is present only with a
// destination but comes after the source.
DatagramResult ReadNpdu(ByteReader& in, NpduHeader& npdu) {
  std::uint8_t control = 0;
  if (!in.u8(npdu.version) || !in.u8(control)) return DatagramResult::Short;
  npdu.expectingReply = (control & kExpectingReply) != 0;
  npdu.priority = control & 0x03;
  // The optional is filled before its fields are read, so after Short it may hold a partly read
  // address.
  if ((control & kDestinationPresent) != 0 && !ReadAddress(in, npdu.destination.emplace())) {
    return DatagramResult::Short;
  }
  if ((control & kSourcePresent) != 0 && !ReadAddress(in, npdu.source.emplace())) return DatagramResult::Short;
  if ((control & kDestinationPresent) != 0 && !in.u8(npdu.hopCount)) return DatagramResult::Short;
  if ((control & kNetworkMessage) != 0) {
    std::uint8_t type = 0;
    if (!in.u8(type)) return DatagramResult::Short;
    npdu.messageType = type;
    // Message types from 0x80 up are proprietary and carry a vendor identifier; standard ones do
    // not.
    if (type >= 0x80 && !in.u16be(npdu.vendorId)) return DatagramResult::Short;
    return DatagramResult::NetworkMessage;
  }
  return DatagramResult::Ok;
}

// The invoke ID, the sequence number and window of a segment, and the service choice: the tail
// of a Confirmed-Request's and a Complex-ACK's header.
bool ReadSegmentFields(ByteReader& in, Apdu& apdu) {
  std::uint8_t service = 0;
  if (!in.u8(apdu.invokeId)) return false;
  // `apdu.segmented` must be set from the first octet before this runs, since it decides whether
  // two more octets precede the service choice.
  if (apdu.segmented && (!in.u8(apdu.sequenceNumber) || !in.u8(apdu.window))) return false;
  if (!in.u8(service)) return false;
  apdu.serviceChoice = service;
  return true;
}

// Mirrors ReadSegmentFields octet for octet; a change to one needs the same change in the other.
void WriteSegmentFields(Bytes& out, const Apdu& apdu) {
  out.push_back(apdu.invokeId);
  if (apdu.segmented) {
    out.push_back(apdu.sequenceNumber);
    out.push_back(apdu.window);
  }
  out.push_back(static_cast<std::uint8_t>(apdu.serviceChoice));
}

DatagramResult ReadApdu(ByteReader& in, Apdu& apdu) {
  std::uint8_t first = 0;
  if (!in.u8(first)) return DatagramResult::Short;
  // PduType covers 0 to 7, so this check keeps the cast on an enumerator and lets the switch below
  // do without a default.
  if ((first >> 4) > 7) return DatagramResult::BadApdu;
  apdu.type = static_cast<PduType>(first >> 4);
  std::uint8_t service = 0;
  const auto readService = [&] {
    if (!in.u8(service)) return false;
    apdu.serviceChoice = service;
    return true;
  };
  bool ok = true;
  switch (apdu.type) {
    case PduType::ConfirmedRequest: {
      // The low four bits are flags whose meaning depends on the type. For a first octet of 0x3C
      // the type is 3, Complex-ACK, with segmented (0x08) and moreFollows (0x04) set.
      apdu.segmented = (first & 0x08) != 0;
      apdu.moreFollows = (first & 0x04) != 0;
      apdu.segmentedResponseAccepted = (first & 0x02) != 0;
      std::uint8_t limits = 0;
      ok = in.u8(limits) && ReadSegmentFields(in, apdu);
      // An octet of 0x75 gives segments code 7 and APDU code 5. Both stay codes here and are not
      // turned into sizes.
      apdu.maxSegmentsCode = (limits >> 4) & 0x07;
      apdu.maxApduCode = limits & 0x0F;
      break;
    }
    case PduType::UnconfirmedRequest:
      ok = readService();
      break;
    case PduType::SimpleAck:
    // An Error PDU has the same three-octet header as a Simple-ACK; its error class and code
    // follow and end up in `data`.
    case PduType::Error:
      ok = in.u8(apdu.invokeId) && readService();
      break;
    case PduType::ComplexAck:
      apdu.segmented = (first & 0x08) != 0;
      apdu.moreFollows = (first & 0x04) != 0;
      ok = ReadSegmentFields(in, apdu);
      break;
    case PduType::SegmentAck:
      apdu.negative = (first & 0x02) != 0;
      apdu.fromServer = (first & 0x01) != 0;
      ok = in.u8(apdu.invokeId) && in.u8(apdu.sequenceNumber) && in.u8(apdu.window);
      break;
    case PduType::Reject:
      ok = in.u8(apdu.invokeId) && in.u8(apdu.reason);
      break;
    case PduType::Abort:
      // The server bit belongs to Abort; Reject has no such flag, which is the one difference
      // between the two cases.
      apdu.fromServer = (first & 0x01) != 0;
      ok = in.u8(apdu.invokeId) && in.u8(apdu.reason);
      break;
  }
  return ok ? DatagramResult::Ok : DatagramResult::Short;
}

}  // namespace

// Shifts fix the byte order whatever the host's: ip 0x0A0B0C0D and port 0xBAC0 give 0A 0B 0C 0D BA
// C0.
BipAddress MakeBipAddress(std::uint32_t ip, std::uint16_t port) {
  return {static_cast<std::uint8_t>(ip >> 24), static_cast<std::uint8_t>(ip >> 16),  static_cast<std::uint8_t>(ip >> 8),
          static_cast<std::uint8_t>(ip),       static_cast<std::uint8_t>(port >> 8), static_cast<std::uint8_t>(port)};
}

std::string FormatAddress(const NetworkAddress& address) {
  // The longest text is four digits, a colon and the terminator, 6 bytes. A broadcast address with
  // no MAC ends at the colon, as in "FFFF:".
  char text[8];
  std::snprintf(text, sizeof text, "%04X:", address.network);
  std::string out = text;
  for (const std::uint8_t b : address.mac) {
    std::snprintf(text, sizeof text, "%02X", b);
    out += text;
  }
  return out;
}

DatagramResult DecodeDatagram(std::span<const std::uint8_t> bytes, Datagram& out) {
  // Clears what an earlier datagram left, so a caller may reuse `out`.
  out = Datagram{};
  ByteReader in(bytes);
  std::uint8_t type = 0;
  std::uint8_t function = 0;
  if (!in.u8(type)) return DatagramResult::Short;
  if (type != kBacnetIp) return DatagramResult::NotBacnetIp;
  // The length is recorded as sent; the reads below are bounded by the bytes received.
  if (!in.u8(function) || !in.u16be(out.length)) return DatagramResult::Short;
  out.function = static_cast<BvllFunction>(function);
  switch (out.function) {
    case BvllFunction::Result:
      return in.u16be(out.resultCode) ? DatagramResult::Ok : DatagramResult::Short;
    case BvllFunction::ForwardedNpdu:
      // A forwarded frame carries the sender's six-byte B/IP address ahead of the NPDU.
      if (!in.bytes(6, out.originalSource.emplace().data())) return DatagramResult::Short;
      break;
    case BvllFunction::DistributeBroadcastToNetwork:
    case BvllFunction::OriginalUnicastNpdu:
    case BvllFunction::OriginalBroadcastNpdu:
      break;
    default:
      return DatagramResult::UnknownFunction;
  }
  const DatagramResult npdu = ReadNpdu(in, out.npdu.emplace());
  // A network message returns here with `npdu` filled and `apdu` empty.
  if (npdu != DatagramResult::Ok) return npdu;
  Apdu& apdu = out.apdu.emplace();
  const DatagramResult result = ReadApdu(in, apdu);
  // The unread rest is the service data: with 20 bytes received and 6 remaining, the view starts
  // at offset 14. It lives no longer than the buffer behind `bytes`.
  if (result == DatagramResult::Ok) apdu.data = bytes.subspan(bytes.size() - in.remaining());
  return result;
}

void BeginBvll(Bytes& out, BvllFunction function) {
  out.push_back(kBacnetIp);
  out.push_back(static_cast<std::uint8_t>(function));
  // Holds the place of the length, which FinishBvll overwrites.
  out.push_back(0);
  out.push_back(0);
}

// Needs a buffer that began with BeginBvll, as it writes at fixed offsets 2 and 3. The length
// counts the BVLL header too, so a 300-byte frame gets 01 2C; 65535 is the most the field can
// hold.
void FinishBvll(Bytes& out) {
  out[2] = static_cast<std::uint8_t>(out.size() >> 8);
  out[3] = static_cast<std::uint8_t>(out.size());
}

// A timeToLive of 60 gives 81 05 00 06 00 3C.
Bytes RegisterForeignDevice(std::uint16_t timeToLive) {
  Bytes out;
  BeginBvll(out, BvllFunction::RegisterForeignDevice);
  out.push_back(static_cast<std::uint8_t>(timeToLive >> 8));
  out.push_back(static_cast<std::uint8_t>(timeToLive));
  FinishBvll(out);
  return out;
}

// A global broadcast without an expected reply comes out as 01 20 FF FF 00 FF. The priority bits
// stay 0.
void WriteNpdu(Bytes& out, const std::optional<NetworkAddress>& destination, bool expectingReply) {
  out.push_back(1);
  out.push_back(
      static_cast<std::uint8_t>((destination ? kDestinationPresent : 0) | (expectingReply ? kExpectingReply : 0)));
  if (!destination) return;
  out.push_back(static_cast<std::uint8_t>(destination->network >> 8));
  out.push_back(static_cast<std::uint8_t>(destination->network));
  out.push_back(static_cast<std::uint8_t>(destination->mac.size()));
  out.insert(out.end(), destination->mac.begin(), destination->mac.end());
  out.push_back(0xFF);
}

void WriteApduHeader(Bytes& out, const Apdu& apdu) {
  // Puts the type in the high four bits, leaving the low four for the flags each case adds.
  const auto type = static_cast<std::uint8_t>(static_cast<std::uint8_t>(apdu.type) << 4);
  const auto service = static_cast<std::uint8_t>(apdu.serviceChoice);
  switch (apdu.type) {
    case PduType::ConfirmedRequest:
      out.push_back(static_cast<std::uint8_t>(type | (apdu.segmented ? 0x08 : 0) | (apdu.moreFollows ? 0x04 : 0) |
                                              (apdu.segmentedResponseAccepted ? 0x02 : 0)));
      out.push_back(static_cast<std::uint8_t>(((apdu.maxSegmentsCode & 0x07) << 4) | (apdu.maxApduCode & 0x0F)));
      // Also writes the service choice, so this case and Complex-ACK do not push `service`
      // themselves.
      WriteSegmentFields(out, apdu);
      break;
    case PduType::UnconfirmedRequest:
      out.push_back(type);
      out.push_back(service);
      break;
    case PduType::SimpleAck:
    case PduType::Error:
      out.push_back(type);
      out.push_back(apdu.invokeId);
      out.push_back(service);
      break;
    case PduType::ComplexAck:
      out.push_back(static_cast<std::uint8_t>(type | (apdu.segmented ? 0x08 : 0) | (apdu.moreFollows ? 0x04 : 0)));
      WriteSegmentFields(out, apdu);
      break;
    case PduType::SegmentAck:
      out.push_back(static_cast<std::uint8_t>(type | (apdu.negative ? 0x02 : 0) | (apdu.fromServer ? 0x01 : 0)));
      out.push_back(apdu.invokeId);
      out.push_back(apdu.sequenceNumber);
      out.push_back(apdu.window);
      break;
    case PduType::Reject:
    case PduType::Abort:
      out.push_back(static_cast<std::uint8_t>(type | (apdu.type == PduType::Abort && apdu.fromServer ? 0x01 : 0)));
      out.push_back(apdu.invokeId);
      out.push_back(apdu.reason);
      break;
  }
}

}  // namespace nx::bacnet
