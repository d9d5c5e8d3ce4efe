// The project the upload tests give the Logix simulator: controller symbols of elementary and
// structure types, a program with a symbol, templates with hidden members and a member type met
// before its own template, and program objects beside the program's.
#pragma once

#include <cstdint>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/transport/logix_socket.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_project.h"

namespace nx::cipnet {

constexpr std::uint16_t kDint = 0xC4;
constexpr std::uint16_t kMotorTemplate = 0x0123;
constexpr std::uint16_t kInnerTemplate = 0x0200;
constexpr std::uint16_t kStructure = 0x8000;
constexpr std::uint16_t kMainObject = 0x0101;
constexpr std::uint32_t kMainKey = 0x00ABC000;

// Counter (DINT, 9), Motor (a structure of Value, a hidden member, a pad and an Inner whose
// template is met first as a member type), Bits (BOOL words), MainProgram (5) with Count, the
// Map and Task items a project lists beside its programs, and a program object of no program.
inline void FillProject(sim::LogixProject& project) {
  project.AddSymbol(9, {"Counter", kDint, {}, 0x1000, 1});
  project.AddSymbol(11, {"Motor", kStructure | kMotorTemplate, {}, 0x2000, 2});
  project.AddSymbol(12, {"Bits", 0xD3, {2, 0, 0}, 0x3000, 3});
  project.AddSymbol(3, {"Map:Local", 0x1069, {}, 0, 0});
  project.AddSymbol(4, {"Task:MainTask", 0x1070, {}, 0, 0});
  sim::ProjectProgram main{"MainProgram", 5, kMainObject, kMainKey, {}};
  main.symbols[7] = {"Count", kDint, {10, 0, 0}, 0x4000, 4};
  project.AddProgram(main);
  project.AddProgramObject(0x0102);
  project.AddProgramObject(0x0103);
  project.AddTemplate(kMotorTemplate, {"Motor;n123",
                                       {{"Value", 0, kDint, 0},
                                        {"ZZZZZZZZZZValue3", 0, 0xC2, 4},
                                        {"__pad", 0, 0xC2, 5},
                                        {"Inner", 0, kStructure | kInnerTemplate, 8}},
                                       16,
                                       0,
                                       std::nullopt});
  project.AddTemplate(kInnerTemplate, {"Inner", {{"Level", 0, 0xCA, 0}}, 4, 0, std::nullopt});
  project.SetPageRecords(2);
  project.SetTemplateFragment(24);
}

// A ControlLogix connection to `remote` in slot 0 that uploads the project on its first session.
inline SocketSettings UploadingSettings(const net::Endpoint& remote) {
  SocketSettings settings;
  settings.model = kControlLogix;
  settings.peer.remote = remote;
  settings.vendorBase = 0x1000;
  settings.frames.model = kControlLogix;
  settings.frames.route = {0x01, 0x00};
  settings.uploadsProject = true;
  return settings;
}

}  // namespace nx::cipnet
