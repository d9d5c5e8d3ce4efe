// A capture as the bytes of a saved file: the ".opcdiag" format, or a text export for reading
// (8-bit text, one event per paragraph).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/opc/diagnostics/opcdiag_format.h"

namespace nx::opc {

// Whether a file name asks for the text export: it ends in ".txt", in any case.
bool IsTextExportName(const std::u16string& path);
std::vector<std::uint8_t> ExportCaptureFile(const std::vector<DiagnosticRecord>& records);
// "*** Best viewed with word wrap disabled ***", an empty line, then per event its start date
// and time, its label, and each line after a tab; lines end in CR LF.
std::vector<std::uint8_t> ExportCaptureText(const std::vector<DiagnosticRecord>& records);

}  // namespace nx::opc
