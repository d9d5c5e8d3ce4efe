// One job of a request: the items of its scan records as S7 read or write items in one Read
// Var or Write Var job (NetLink gateways: one record a frame), packed to one PDU, and a reply
// taken back apart into each item's outcome, classified as the messages and completions of the
// records need it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/blocks/request_packing.h"
#include "drivers/kit/transport/sync_link.h"
#include "drivers/protocols/s7/job_items.h"
#include "drivers/protocols/s7/netlink_frames.h"
#include "drivers/protocols/s7/s7_messages.h"
#include "drivers/protocols/s7/value_coding.h"
#include "drivers/siemens/s7_common/job_entry.h"

namespace nx::s7tcp {

using s7common::JobEntry;

// How a job or one of its items failed, in the order the messages are chosen.
enum class JobFailure : std::uint8_t {
  None = 0,
  Transport = 1,   // an error TPDU: `code` is its reject cause
  NoResponse = 2,  // no reply, or the socket failed
  Frame = 3,       // the reply does not add up
  Protocol = 4,    // the acknowledgement's error class and code
  DataAccess = 5,  // the item's return code
};

struct EntryOutcome {
  JobFailure failure = JobFailure::NoResponse;
  std::uint8_t code = 0;  // reject cause, item return code or error code
  std::uint8_t errorClass = 0;
  std::vector<std::uint8_t> bytes;  // a good read's value bytes, as the reply carried them
};

// One request fits one PDU of 240 bytes: at most 20 items, 226 bytes of request and of reply.
inline constexpr kit::PackBudget kPduBudget{.maxItems = 20, .maxBytes = 226, .maxReplyBytes = 226};

// What an entry takes of its request and of the reply (RequestPacker::Add).
struct EntryCost {
  std::size_t request = 0;
  std::size_t reply = 0;
};
EntryCost CostOf(const JobEntry& entry, bool write);

// The job of the entries (all reads or all writes), under `reference`.
protocols::s7::Frame BuildJob(std::uint16_t reference, std::span<const JobEntry> entries, bool write);

// The NetLink frame of one entry for the station at `mpiAddress`; nothing for a class the
// gateway has no function for.
std::optional<protocols::s7::Frame> BuildNetLinkJob(std::uint8_t reference, std::uint8_t mpiAddress,
                                                    const JobEntry& entry, bool write);
// The entry's outcome from the link's outcome of its NetLink frame.
EntryOutcome NetLinkOutcome(const kit::SyncOutcome& outcome, std::uint8_t reference, const JobEntry& entry, bool write);

// Each entry's outcome from the link's outcome of the job: a reply it accepted, a reply that
// did not answer the job (a frame error), or none.
std::vector<EntryOutcome> JobOutcomes(const kit::SyncOutcome& outcome, std::uint16_t reference,
                                      std::span<const JobEntry> entries, bool write);

}  // namespace nx::s7tcp
