// The clipboard format names of the OPC DA 1.0 data streams. Each side registers them with
// RegisterClipboardFormatW (platform/ui/clipboard_formats.h), the process's one table of
// formats, and uses the numbers it returns.
#pragma once

namespace nx::opc {

// Data changes and read results without time stamps.
inline constexpr char16_t kFormatData[] = u"OPCSTMFORMATDATA";
// Data changes and read results with time stamps.
inline constexpr char16_t kFormatDataTime[] = u"OPCSTMFORMATDATATIME";
// Write completions.
inline constexpr char16_t kFormatWriteComplete[] = u"OPCSTMFORMATWRITECOMPLETE";

}  // namespace nx::opc
