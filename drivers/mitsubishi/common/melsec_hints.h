// The address hints of a MELSEC model: for one device of the series and one data type, the
// ranges of addresses that take that type ("D0-D12287 Short", "M9000-M9255 Boolean" read-only,
// "DSH0.2-DSH12286.2...DSH0.128-DSH12223.128 String").
#pragma once

#include "drivers/mitsubishi/common/melsec_devices.h"

class CModelInfo;

namespace nx::mitsubishi {

void AddMelsecHints(int device, DATATYPE type, MelsecSeries series, CModelInfo& info);

// The same for a model of its own maxima (`highest`, or kNoDevice where it lacks the device)
// on the address rules of `series`; with `arrays`, each range of registers or of words of bits
// is followed by its array form ("D0-D8191 [r][c] Short").
void AddMelsecHints(int device, DATATYPE type, MelsecSeries series, std::int32_t highest, bool arrays,
                    CModelInfo& info);

// The hints of every device of the series for every data type.
void AddMelsecSeriesHints(MelsecSeries series, CModelInfo& info);

}  // namespace nx::mitsubishi
