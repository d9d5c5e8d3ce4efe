// Helpers shared by the completion services.
#pragma once

#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/scan/scan_tag_table.h"

inline CScanTagTable& TableOf(const CScanTag* record) { return record->context->GetTagTable(); }
inline CChannel* ChannelOf(const CScanTag* record) { return record->context->GetChannel(); }
