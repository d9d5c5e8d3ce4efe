// What the channel sends for a PLC-5, SLC 500 or MicroLogix tag and what it does with the
// reply: the tag's address checked again for its device (the driver area keeps only what the
// reports need), the carrier of its model, the read of a block's members or of the tag by
// itself, the write of the value handed out, and the reply's data stored as the block's data
// or the tag's value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/ab_pccc/cipnet/pccc/pccc_error_reports.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_requests.h"
#include "drivers/protocols/enip/pccc_carriers.h"
#include "drivers/protocols/pccc/file_table.h"

class CDevice;
class CScanTag;

namespace nx::cipnet {

// Whether the tag belongs to a data-table device.
bool IsPcccTag(const CScanTag& tag);

// Whether the channel serves the attached tag: data and function files through a DH+ or
// ControlNet gateway, an ENI module or on EtherNet/IP.
bool ChannelServesPccc(const CScanTag& tag);

// The tag's (or a block's first member's) address checked again for its device.
std::optional<pccc::PcccTableAddress> CheckedPcccAddress(const CScanTag& tag);

// The carrier of the device's model (the requestor's serial number: `serial`); none for a
// model this channel does not carry PCCC for.
std::optional<enip::PcccRoute> PcccRouteOf(CDevice& device, std::uint32_t serial);

struct PcccTagCommand {
  pccc::PcccTableAddress address;
  int model = 0;
  PcccCommand command;
};

// The command the tag's request sends (empty bytes: none can be built, and the tag fails);
// `blockWriteFunctionFiles` is the device's setting (pccc_clock_writes.h).
PcccTagCommand BuildPcccTagCommand(CScanTag& tag, std::uint16_t tns, bool blockWriteFunctionFiles);

// A read's reply data into the block's data or the tag's value; false when the data does not
// give the tag's value.
bool StorePcccReply(CScanTag& tag, const PcccTagCommand& sent, std::span<const std::uint8_t> data);

// A block member's value from its block's data, a clock element's from the pending image
// where it was written (with the device's BlockWriteFunctionFiles on: "_SET" reads 0); false
// when its bytes do not give it.
bool DecodePcccMember(CScanTag& member, bool blockWriteFunctionFiles);

// The place of a failed tag, for its report.
PcccFailedTag FailedTagOf(const CScanTag& tag, const PcccTagCommand& sent);

// Logs `failure` of the tag's device, when it names a message.
void LogPcccFailure(const PcccFailure& failure, bool functionFile, bool write, const CScanTag& tag);

}  // namespace nx::cipnet
