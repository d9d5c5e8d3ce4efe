// What the two OPC settings pages hold and how their Apply writes it into the settings: the
// pages' controls move values in and out of these, so the rules are tested without a window.
#pragma once

#include <array>

#include "server/opc/opc_compliance_settings.h"
#include "server/opc/opc_da_settings.h"

namespace nx::opc {

// The OPC DA page: seven check boxes (DA 1.0, DA 2.0, DA 3.0, item hints, system tag writes,
// DCOM security, tag properties) and the two waits in whole seconds.
struct DaPageValues {
  std::array<bool, 7> flags{};
  int shutdownSeconds = 0;
  int synchronousSeconds = 0;

  static DaPageValues From(const COpcDaSettings& settings);
  // Clamps the shutdown wait to 1 to 30 s and the synchronous wait to 5 to 60 s, then writes
  // the flags and the waits (in milliseconds).
  void Apply(COpcDaSettings& settings) const;
};

// The compliance page: the seven options; "Compliant" is derived on Apply.
struct CompliancePageValues {
  ComplianceOptions options{};
  bool compliantBox = false;

  static CompliancePageValues From(const COpcComplianceSettings& settings);
  // Checking the "Compliant" box sets the compliant option set.
  void CheckCompliant(bool checked);
  // Writes the options; "Compliant" is on exactly when they are the compliant set.
  void Apply(COpcComplianceSettings& settings) const;
};

}  // namespace nx::opc
