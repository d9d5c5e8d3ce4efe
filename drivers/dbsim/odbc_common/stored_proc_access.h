// The device access of the stored-procedure method: tags are the procedure's parameters
// (inputs written, outputs read from the last call) and the internal tag Execute, whose
// write calls the procedure with the inputs as they stand. Parameter reads and writes never
// touch the database.
#pragma once

#include <string>
#include <vector>

#include "common/odbc/procedure_call.h"
#include "drivers/dbsim/odbc_common/device_access.h"

namespace nx::odbc_common {

class CStoredProcAccess final : public CDeviceAccess {
 public:
  using CDeviceAccess::CDeviceAccess;
  ~CStoredProcAccess() override { Stop(); }

  static constexpr std::chrono::milliseconds kPassWait{250};

 protected:
  void Run() override;
  void Process() override;
  bool ClosesWhenLastTagGoes() override;

 private:
  void LoadParameters();
  // The parameter a tag names (remembered in the tag, checked against the list); null
  // when the list has none of that name.
  nx::odbc::ProcedureParameter* ParameterOf(CScanTag& record);
  void ServeParameterWrite(CScanTag& record);
  void ServeParameterRead(CScanTag& record);
  void Execute(CScanTag& record);
  // Logs the reason of a failed call; true when the connection is to be closed.
  bool ReportCallFailure(const nx::odbc::CallOutcome& outcome);
  void ClearInputs();

  std::u16string m_procedure;
  std::vector<nx::odbc::ProcedureParameter> m_parameters;
};

}  // namespace nx::odbc_common
