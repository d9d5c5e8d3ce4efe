// How the DirectLOGIC drivers' serial engines end a request without a reply to use: a tag read
// with its block takes its value from the block's last read (or goes bad with it), and a failed
// request ends as a failed write (message 2012) or a failed read (the device's error).
#pragma once

#include <functional>

class CScanTag;

namespace nx::adkoyo {

// `decode` fills the record's value from its data.
void ServeFromBlock(CScanTag* record, const std::function<void(CScanTag* record)>& decode);

// Null: nothing to end.
void FailRequest(CScanTag* record);

}  // namespace nx::adkoyo
