// The serial line a Host Link channel starts with: COM1 at 9600 baud, 7 data bits, even parity
// and 2 stop bits, no flow control, line errors reported.
#pragma once

#include "common/contract/com_params.h"

namespace nx::omron {

inline constexpr _tagCOMPARAMS kHostLinkLine{.nPort = 1,
                                             .dwBaudRate = 9600,
                                             .nDataBits = 7,
                                             .cParity = 'E',
                                             .nStopBits = 2,
                                             .dwUseModem = 0,
                                             .dwFlowControl = kFlowNone,
                                             .dwReportErrors = 1};

}  // namespace nx::omron
