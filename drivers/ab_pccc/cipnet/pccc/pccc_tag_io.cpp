/*
 * Links a scan tag to the PCCC commands in both directions: it chooses the carrier and command for
 * a request, then stores what the reply brought. The PcccTagCommand from BuildPcccTagCommand goes
 * on to StorePcccReply and FailedTagOf, so a reply is judged by the address and model it was asked
 * with. A block takes two steps: StorePcccReply copies its raw bytes, and DecodePcccMember later
 * turns them into the value of one member.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_io.h"

#include <algorithm>
#include <cstring>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/channel/device_connections.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_address.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_block_images.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_clock_writes.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_function_files.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_area.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_attach.h"
#include "drivers/ab_pccc/cipnet/settings/device_id.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/common/tag_values.h"
#include "drivers/protocols/pccc/tag_messages.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring.h"

namespace nx::cipnet {
namespace {

// Gives -1 when the tag has no device or the device no model, so that callers test one number
// instead of the pointers.
int ModelOfTag(const CScanTag& tag) {
  return tag.device != nullptr && tag.device->GetModel() != nullptr ? ModelIndex(tag.device->GetModel()) : -1;
}

std::optional<pccc::PcccTableAddress> AddressOf(const CScanTag& tag, int model) {
  if (tag.device == nullptr || tag.tag == nullptr) return std::nullopt;
  pccc::SlcSlotTable slots{};
  // The type and access are working copies that are dropped afterwards; the record keeps what it
  // was given when the tag was attached.
  int dataType = tag.dataType;
  int access = -1;
  pccc::PcccTableAddress parsed;
  if (ParsePcccAddress(tag.tag->GetAddress(), PcccDeviceOf(*tag.device, model, slots), dataType, access, parsed) != 0) {
    return std::nullopt;
  }
  return parsed;
}

// A block reads from its first member's element to the end of its last member, in whole
// elements of its file.
pccc::ReadSpan BlockSpanOf(const CScanTag& block, const pccc::PcccTableAddress& address) {
  // At least 1, since the unit is a divisor below. With elements of 4 bytes, offset 6 and size 5,
  // start becomes 4 and end is 11, so the 7 bytes between them round up to 8 and the read covers
  // bytes 4 to 11.
  const auto unit = static_cast<std::size_t>(std::max(address.elementSize, 1));
  const auto start = static_cast<std::size_t>(std::max(block.offset, 0)) / unit * unit;
  const std::size_t end = static_cast<std::size_t>(std::max(block.offset, 0) + std::max(block.dataSize, 0));
  return pccc::BlockReadSpan(address.address, start, (end - start + unit - 1) / unit * unit);
}

}  // namespace

bool IsPcccTag(const CScanTag& tag) { return IsPcccModel(ModelOfTag(tag)); }

// Only the presence of a route matters here, so the serial number passed is a mere 0.
bool ChannelServesPccc(const CScanTag& tag) { return tag.device != nullptr && PcccRouteOf(*tag.device, 0).has_value(); }

std::optional<pccc::PcccTableAddress> CheckedPcccAddress(const CScanTag& tag) {
  return AddressOf(tag, ModelOfTag(tag));
}

std::optional<enip::PcccRoute> PcccRouteOf(CDevice& device, std::uint32_t serial) {
  const int model = device.GetModel() != nullptr ? ModelIndex(device.GetModel()) : -1;
  enip::PcccRoute route;
  route.serial = serial;
  // The vendor number varies with the model's index. It is filled in before the model is
  // recognised, which does no harm because the route is dropped when no carrier fits.
  route.vendor = static_cast<std::uint16_t>(kVendorBase + model);
  if (IsDhPlusGatewayModel(model)) {
    route.carrier = enip::PcccCarrier::DhPlus;
    // DH+ is the one carrier here whose route needs a node, and it is taken from the device's ID
    // string.
    route.dhPlusNode = BuildPortSegment(model, static_cast<const WCHAR*>(device.GetStringId())).node;
  } else if (IsControlNetGatewayModel(model)) {
    route.carrier = enip::PcccCarrier::ControlNet;
  } else if (IsMicroLogixEipModel(model)) {
    route.carrier = enip::PcccCarrier::EtherNetIp;
  } else if (IsEniPcccModel(model)) {
    route.carrier = enip::PcccCarrier::Eni;
  } else {
    return std::nullopt;
  }
  return route;
}

PcccTagCommand BuildPcccTagCommand(CScanTag& tag, std::uint16_t tns, bool blockWriteFunctionFiles) {
  PcccTagCommand sent;
  sent.model = ModelOfTag(tag);
  const std::optional<pccc::PcccTableAddress> address = AddressOf(tag, sent.model);
  // The command's bytes are still empty at this point, which tells the caller that there is
  // nothing to send.
  if (!address) return sent;
  sent.address = *address;
  // The order of the tests matters: a requested write goes before any read, and a clock element
  // written as a block has to be caught before the ordinary write would take it.
  if (tag.flags.writeRequest && WritesClockAsBlock(tag, blockWriteFunctionFiles)) {
    // Only "_SET" written true reaches the controller (pccc_clock_writes.h).
    sent.command = BuildClockSetWrite(tag, sent.address, tns);
  } else if (tag.flags.writeRequest) {
    sent.command = BuildPcccWrite(sent.model, sent.address, tag.dataType, pccc::WrittenValue(tag), tns);
  } else if (tag.flags.blockRecord) {
    // A block record's address is that of its first member; the span widens the read to the whole
    // block.
    sent.command = BuildPcccBlockRead(sent.model, sent.address, BlockSpanOf(tag, sent.address), tns);
  } else {
    sent.command = BuildPcccRead(sent.model, sent.address, false, tns);
  }
  return sent;
}

bool StorePcccReply(CScanTag& tag, const PcccTagCommand& sent, std::span<const std::uint8_t> data) {
  const pccc::PcccDialect dialect = PcccDialectOf(sent.model);
  if (tag.flags.blockRecord) {
    auto* place = static_cast<std::uint8_t*>(FwGetTagData(&tag));
    // The read began at an element boundary, so the reply may start before the block's own data.
    // With elements of 4 bytes and offset 6, the first 2 bytes are skipped; for 5 bytes of data
    // the reply must then hold at least 7.
    const std::size_t skip = static_cast<std::size_t>(std::max(tag.offset, 0)) %
                             static_cast<std::size_t>(std::max(sent.address.elementSize, 1));
    const auto size = static_cast<std::size_t>(std::max(tag.dataSize, 0));
    // Checked before the copy, so a short reply leaves the block's earlier data whole.
    if (place == nullptr || data.size() < skip + size) return false;
    std::memcpy(place, data.data() + skip, size);
    return true;
  }
  // Strings and arrays take the whole reply as one value; any other type decodes a single element.
  const bool whole = tag.dataType == DATATYPE_STRING || tag.flags.isArray;
  const std::optional<pccc::PcccValue> value =
      whole ? pccc::DecodeOwnRead(sent.address.address, tag.dataType, data, dialect)
            : pccc::DecodeTagValue(sent.address.address, tag.dataType, data, dialect);
  if (!value) return false;
  pccc::SetTagValue(tag, *value);
  // Set only after a value has been stored; a failed decode leaves both the old value and this
  // flag as they were.
  PcccAreaOf(tag).Set(kTagValueKnown, true);
  return true;
}

bool DecodePcccMember(CScanTag& member, bool blockWriteFunctionFiles) {
  const int model = ModelOfTag(member);
  const std::optional<pccc::PcccTableAddress> address = AddressOf(member, model);
  const auto* place = static_cast<const std::uint8_t*>(FwGetTagData(&member));
  if (!address || place == nullptr) return false;
  std::optional<pccc::PcccValue> value;
  // Writes to the captured value, so the same step serves inside the image callback and outside
  // it.
  const auto decode = [&](std::span<const std::uint8_t> bytes) {
    value = pccc::DecodeTagValue(address->address, member.dataType, bytes, PcccDialectOf(model));
  };
  const std::span<const std::uint8_t> data(place, static_cast<std::size_t>(std::max(member.dataSize, 0)));
  const bool clock = WritesClockAsBlock(member, blockWriteFunctionFiles);
  // "_SET" takes a default value without looking at any bytes. For other clock elements the image
  // chooses between written and read bytes, and decoding happens inside the callback because the
  // span may point into the image. A tag that is not a clock element skips the lookup, and when
  // With returns false the block's data is decoded directly.
  if (clock && IsClockSet(PcccAreaOf(member))) {
    value = pccc::PcccValue{};
  } else if (!clock || !BlockImages().With(
                           member, [&](PcccWriteImage& image) { decode(image.ReadImage(address->address, data)); })) {
    decode(data);
  }
  if (!value) return false;
  pccc::SetTagValue(member, *value);
  PcccAreaOf(member).Set(kTagValueKnown, true);
  return true;
}

PcccFailedTag FailedTagOf(const CScanTag& tag, const PcccTagCommand& sent) {
  const PcccTagArea& area = PcccAreaOf(tag);
  PcccFailedTag failed;
  failed.model = sent.model;
  failed.fileTypeCode = static_cast<std::uint16_t>(area.fileType);
  failed.fileNumber = area.fileNumber;
  failed.element = area.element;
  failed.functionInstance = area.functionFileNumber;
  // A block of 20 bytes with elements of 2 bytes reports 10 elements. A tag read by itself, or an
  // element size of 0, reports 1, which also avoids a division by zero.
  failed.elementCount = area.elementSize != 0 && tag.flags.blockRecord
                            ? static_cast<unsigned>(std::max(tag.dataSize, 0)) / area.elementSize
                            : 1;
  return failed;
}

void LogPcccFailure(const PcccFailure& failure, bool functionFile, bool write, const CScanTag& tag) {
  if (failure.message == 0) return;
  CString name;
  tag.GetDeviceName(name);
  // Points into name's buffer, so name has to live until the message is logged.
  const auto* device = static_cast<const WCHAR*>(name);
  const unsigned status = failure.status;
  const unsigned extended = failure.extended;
  // Each kind of message takes its own argument list, in this order. The local-node message must
  // be tested first, as it takes only device and status whatever the request was. Function files
  // leave out the file number, and only data-file reads give the element count.
  if (failure.message == kMessagePcccLocalNode) {
    FwLogMessage(failure.message, device, status);
  } else if (functionFile) {
    FwLogMessage(failure.message, failure.letters.c_str(), failure.element.c_str(), device, status, extended);
  } else if (write) {
    FwLogMessage(failure.message, failure.letters.c_str(), failure.fileNumber, failure.element.c_str(), device, status,
                 extended);
  } else {
    FwLogMessage(failure.message, failure.elementCount, failure.letters.c_str(), failure.fileNumber,
                 failure.element.c_str(), device, status, extended);
  }
}

}  // namespace nx::cipnet
