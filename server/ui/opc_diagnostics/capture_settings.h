// The capture's options and filter as the application's profile keeps them, read and
// written for the diagnostics window's dialogs.
#pragma once

#include <set>

#include "server/opc/diagnostics/opc_diagnostics.h"

namespace nx::opcdiagui {

// The stored options (the defaults when the program keeps no profile).
opc::COpcDiagnostics::Options ReadCaptureOptions();
void WriteCaptureOptions(const opc::COpcDiagnostics::Options& options);

// The kinds whose filter key is 0: those the capture leaves out.
std::set<WORD> ReadCaptureFilter();

}  // namespace nx::opcdiagui
