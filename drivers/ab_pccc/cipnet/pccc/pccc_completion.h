// The end of a PLC-5, SLC 500 or MicroLogix tag's request: a read's data stored as the block's
// data or the tag's value, a write done, or the failure's report (its message logged with the
// tag's file and element, a read's once until the tag reads again; the device put in error
// after no reply or the local node's error) and the read or write failed. Through the framework's services directly:
// these tags own nothing the Logix completions look after.
#pragma once

#include "drivers/ab_pccc/cipnet/channel/tag_completion.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_io.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_request.h"

namespace nx::cipnet {

// `localNodeLogged` is the device's flag for the local node's message: logged once until a
// request of the device succeeds.
void CompletePcccRequest(PcccTagRequest& request, const PcccTagCommand& sent, bool& localNodeLogged,
                         const TagReports& reports);

// A tag whose command could not be built: a write fails with the write-failure message, a read
// is refused as a bad address.
void FailUnbuiltPcccTag(CScanTag& tag, const TagReports& reports);

}  // namespace nx::cipnet
