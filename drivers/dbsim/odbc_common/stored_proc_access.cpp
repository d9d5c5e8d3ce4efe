/*
 * Serves tags from an in-memory list of a procedure's parameters and calls the procedure when the
 * internal tag is written. Run repeats Process, which brings the connection and the list in line
 * with the configured procedure name and then handles the queued requests in order. Parameter
 * writes go into the list through Store and reads come out of it through Load; Execute hands the
 * same list to CallProcedure. Inputs therefore have to be written before the call that is to use
 * them. A failed execution closes the connection, so that a later pass connects and loads the list
 * again.
 */
#include "drivers/dbsim/odbc_common/stored_proc_access.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/contract/device.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/dbsim/odbc_common/wide_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/win/time.h"

namespace nx::odbc_common {
namespace {

using nx::odbc::Binding;
using nx::odbc::BindingOf;
using nx::odbc::CallOutcome;
using nx::odbc::ProcedureParameter;

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  return CString(a.c_str()).CompareNoCase(b.c_str()) == 0;
}

void CompleteWrite(CScanTag& record, bool success, bool logFailure) {
  FwCompleteWrite(&record, success, logFailure, kOwnWriteHandles, false);
}

// The write value as an OLE date.
DATE DateOf(const CVariantValue& value) {
  if (value.vt == VT_DATE) return value.date;
  VARIANT date;
  VariantInit(&date);
  // A value that cannot be converted counts as day 0, which is 30 December 1899 in OLE dates.
  if (FAILED(VariantChangeType(&date, &value, 0, VT_DATE))) return 0;
  return date.date;
}

nx::odbc::Timestamp StampOf(DATE date) {
  SYSTEMTIME time{};
  // A date that has no calendar form becomes the same zero date, midnight of 30 December 1899.
  if (!VariantTimeToSystemTime(date, &time)) return {1899, 12, 30, 0, 0, 0, 0};
  // The fraction of a timestamp is in nanoseconds: 250 ms are stored as 250000000.
  return {static_cast<int16_t>(time.wYear),
          time.wMonth,
          time.wDay,
          time.wHour,
          time.wMinute,
          time.wSecond,
          static_cast<uint32_t>(time.wMilliseconds) * 1000000u};
}

DATE DateOf(const nx::odbc::Timestamp& stamp) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(stamp.year);
  time.wMonth = stamp.month;
  time.wDay = stamp.day;
  time.wHour = stamp.hour;
  time.wMinute = stamp.minute;
  time.wSecond = stamp.second;
  // Digits below a millisecond are cut, not rounded: a fraction of 1999999 gives 1 ms.
  time.wMilliseconds = static_cast<WORD>(stamp.fraction / 1000000u);
  DATE date = 0;
  SystemTimeToVariantTime(&time, &date);
  return date;
}

// Stores the write value into the parameter's storage; false for a type that has none.
bool Store(ProcedureParameter& parameter, const CScanTag& record) {
  const CVariantValue& value = record.writeValue;
  switch (BindingOf(parameter.sqlType)) {
    case Binding::kText: {
      CString text;
      CVariantValue::ValueToText(value, text);
      // Longer text is cut to the parameter's capacity; the write still succeeds.
      const size_t length = std::min<size_t>(static_cast<size_t>(text.GetLength()), ProcedureParameter::kTextLength);
      // The old text has to go first: "ab" copied over "xyz" would otherwise read back as "abz".
      parameter.text.fill(0);
      std::copy_n(static_cast<const WCHAR*>(text), length, parameter.text.begin());
      return true;
    }
    case Binding::kInteger:
      parameter.integer = value.GetLong();
      return true;
    case Binding::kBit:
      // A bit has no storage of its own; it shares the integer field, and Load turns any nonzero
      // value back into true.
      parameter.integer = value.GetBool() ? 1 : 0;
      return true;
    case Binding::kSingle:
      parameter.single = value.GetFloat();
      return true;
    case Binding::kReal:
      parameter.real = value.GetDouble();
      return true;
    case Binding::kTiny:
      parameter.tiny = value.GetChar();
      return true;
    case Binding::kBig: {
      CString text;
      CVariantValue::ValueToText(value, text);
      const std::string narrow(static_cast<const WCHAR*>(text), static_cast<const WCHAR*>(text) + text.GetLength());
      // Parsing stops at the first character that is no digit: "12.7" stores 12, and text without
      // a leading number stores 0.
      parameter.big = std::strtoll(narrow.c_str(), nullptr, 10);
      return true;
    }
    case Binding::kStamp:
      parameter.stamp = StampOf(DateOf(value));
      return true;
    case Binding::kNone:
      break;
  }
  return false;
}

// Puts the parameter's value into the tag's value; false for a type that has none.
bool Load(const ProcedureParameter& parameter, CScanTag& record) {
  CVariantValue& value = record.value;
  switch (BindingOf(parameter.sqlType)) {
    case Binding::kText:
      value.SetString(parameter.text.data());
      return true;
    case Binding::kInteger:
      value.SetLong(parameter.integer);
      return true;
    case Binding::kBit:
      value.SetBool(parameter.integer != 0);
      return true;
    case Binding::kSingle:
      value.SetFloat(parameter.single);
      return true;
    case Binding::kReal:
      value.SetDouble(parameter.real);
      return true;
    case Binding::kTiny:
      value.SetChar(parameter.tiny);
      return true;
    case Binding::kBig: {
      // Handed over as decimal text, which keeps every digit; a double would round
      // 9007199254740993.
      const std::string text = std::to_string(parameter.big);
      value.SetString(std::u16string(text.begin(), text.end()).c_str());
      return true;
    }
    case Binding::kStamp:
      // The tag gets the OLE day number as a double: noon of 1 January 1900 reads as 2.5.
      value.SetDouble(DateOf(parameter.stamp));
      return true;
    case Binding::kNone:
      break;
  }
  return false;
}

}  // namespace

void CStoredProcAccess::Run() {
  while (!WaitForStop(kPassWait)) Process();
  // The list is emptied only after the loop has ended, and under the processing lock.
  std::lock_guard lock(m_processing);
  m_parameters.clear();
}

// Process reloads the parameters only on connecting or when the procedure name changes. Closing
// with the last tag is thus what lets a procedure altered under the same name be read anew.
bool CStoredProcAccess::ClosesWhenLastTagGoes() { return m_deviceProp->GetReinitialize(); }

void CStoredProcAccess::LoadParameters() {
  std::u16string error;
  nx::odbc::ReadProcedureParameters(m_connection, m_procedure, m_parameters, error);
}

void CStoredProcAccess::Process() {
  const auto lock = LockForPass();
  // The count is taken once, so requests that arrive during the pass wait for the next one and
  // cannot prolong this one.
  std::size_t count = QueuedCount();
  if (count == 0) return;
  const std::u16string procedure = WideText(m_deviceProp->GetProcedure());
  if (m_connection.IsOpen()) {
    // A new name needs a new list but not a new connection. Names that differ only in case count
    // as the same, and the spelling in use stays.
    if (!EqualNoCase(procedure, m_procedure)) {
      m_procedure = procedure;
      LoadParameters();
    }
  } else {
    m_procedure = procedure;
    // Emptied before connecting, so that a failed connect leaves no parameters of an earlier
    // session. The requests below are still answered, as failures.
    m_parameters.clear();
    if (Connect()) LoadParameters();
  }
  while (count-- > 0) {
    CScanTag* record = PopRequest();
    if (record == nullptr) break;
    // Checked for each request: once the pass is to end, the rest of the counted requests are
    // popped and handed back unserved instead of being left in the queue.
    if (PassEnding()) {
      FwReleaseRequest(record);
      continue;
    }
    // The written value is not looked at: writing 0 to the internal tag calls the procedure just
    // as writing 1 does.
    const bool execute = TagFields<OdbcTagFields>(*record).internalTag;
    if (record->flags.writeRequest) {
      if (execute) {
        Execute(*record);
      } else {
        ServeParameterWrite(*record);
      }
    } else if (execute) {
      // The internal tag has no state to show, so it reads as 0.
      record->value.SetLong(0);
      FwTagUpdate(record, false, nullptr, nullptr);
    } else {
      ServeParameterRead(*record);
    }
  }
}

// The result points into m_parameters and holds only until the list is loaded or cleared again, so
// it must not be kept beyond the request.
ProcedureParameter* CStoredProcAccess::ParameterOf(CScanTag& record) {
  OdbcTagFields& fields = TagFields<OdbcTagFields>(record);
  const std::u16string& name = fields.accessTag->address;
  const auto index = static_cast<size_t>(fields.parameterIndex);
  // The remembered index is a shortcut that a reload can make stale: index 3 counts only while the
  // list has a fourth entry and that entry still bears the tag's name. Otherwise the search below
  // finds the first match and remembers it.
  if (fields.parameterIndex >= 0 && index < m_parameters.size() && EqualNoCase(m_parameters[index].name, name))
    return &m_parameters[index];
  for (size_t i = 0; i < m_parameters.size(); ++i) {
    if (!EqualNoCase(m_parameters[i].name, name)) continue;
    fields.parameterIndex = static_cast<int>(i);
    return &m_parameters[i];
  }
  return nullptr;
}

void CStoredProcAccess::ServeParameterWrite(CScanTag& record) {
  ProcedureParameter* parameter = ParameterOf(record);
  const std::u16string& address = TagFields<OdbcTagFields>(record).accessTag->address;
  if (parameter == nullptr) {
    // An empty list means that the parameters could not be loaded or that there are none; a
    // message for each tag would then say nothing about its address.
    if (!m_parameters.empty()) FwLogMessage(strings::kNoSuchParameterToWrite, address.c_str());
    return CompleteWrite(record, false, false);
  }
  // Output parameters and the return value are set by the call alone.
  if (parameter->kind != ProcedureParameter::kInput && parameter->kind != ProcedureParameter::kInputOutput) {
    FwLogMessage(strings::kParameterReadOnly, address.c_str());
    return CompleteWrite(record, false, false);
  }
  // No message has been logged for this failure yet, so the framework is asked to log it, unlike
  // in the two cases above.
  if (!Store(*parameter, record)) return CompleteWrite(record, false, true);
  ClearReport(record);
  CompleteWrite(record, true, false);
}

// Shows what the list holds at the moment: for an input the value last written, for an output the
// result of the last call.
void CStoredProcAccess::ServeParameterRead(CScanTag& record) {
  const ProcedureParameter* parameter = ParameterOf(record);
  if (parameter == nullptr) {
    if (!m_parameters.empty())
      FwLogMessage(strings::kNoSuchParameterToRead, TagFields<OdbcTagFields>(record).accessTag->address.c_str());
    FwTagInvalidate(&record, nullptr, nullptr);
    return;
  }
  if (!Load(*parameter, record)) {
    FwTagInvalidate(&record, nullptr, nullptr);
    return;
  }
  ClearReport(record);
  FwTagUpdate(&record, false, nullptr, nullptr);
}

// Only a failed execution asks for the connection to be closed. The other steps concern the name,
// the statement, the bindings or the fetch, and the connection is kept.
bool CStoredProcAccess::ReportCallFailure(const CallOutcome& outcome) {
  const WCHAR* procedure = m_procedure.c_str();
  switch (outcome.step) {
    case CallOutcome::kNameNotUsable: {
      CString reason;
      // The reason is a text of its own with the name filled in, which then becomes the last
      // argument of the call message.
      reason.Format(ModuleText(strings::kNameNotUsable), procedure);
      FwLogMessage(strings::kCallFailed, procedure, DeviceName(), static_cast<const WCHAR*>(reason));
      return false;
    }
    case CallOutcome::kNoStatement:
      FwLogMessage(strings::kNoStatement, procedure, DeviceName());
      return false;
    case CallOutcome::kUnsupportedParameter:
      FwLogMessage(strings::kUnsupportedParameter, procedure, DeviceName(), static_cast<int>(outcome.sqlType));
      return false;
    case CallOutcome::kBindFailed:
      FwLogMessage(strings::kParameterBindFailed, procedure, DeviceName(), outcome.parameter.c_str(),
                   outcome.diagnostic.c_str());
      return false;
    case CallOutcome::kExecuteFailed:
      FwLogMessage(strings::kCallFailed, procedure, DeviceName(), outcome.diagnostic.c_str());
      return true;
    case CallOutcome::kColumnBindFailed:
      FwLogMessage(strings::kColumnBindFailed, procedure, DeviceName(), outcome.parameter.c_str(),
                   outcome.diagnostic.c_str());
      return false;
    case CallOutcome::kFetchFailed:
      FwLogMessage(strings::kFetchFailed, procedure, DeviceName(), outcome.diagnostic.c_str());
      return false;
    // These two outcomes end without a message.
    case CallOutcome::kNotBindable:
    case CallOutcome::kDone:
      break;
  }
  return false;
}

void CStoredProcAccess::ClearInputs() {
  for (ProcedureParameter& parameter : m_parameters) {
    // Input/output parameters are left alone, because after the call they hold its results.
    if (parameter.kind != ProcedureParameter::kInput) continue;
    parameter.text.fill(0);
    parameter.integer = 0;
    parameter.single = 0;
    parameter.tiny = 0;
    parameter.big = 0;
    // The same zero date that StampOf gives for an unusable value.
    parameter.stamp = {1899, 12, 30, 0, 0, 0, 0};
  }
}

void CStoredProcAccess::Execute(CScanTag& record) {
  bool success = false;
  bool close = false;
  // Process serves its requests even when connecting failed, so the connection has to be checked
  // here.
  if (!m_connection.IsOpen()) {
    FwLogMessage(strings::kNotConnected, m_procedure.c_str(), DeviceName());
  } else {
    const CallOutcome outcome = nx::odbc::CallProcedure(m_connection, m_procedure, m_parameters);
    success = outcome.step == CallOutcome::kDone;
    close = !success && ReportCallFailure(outcome);
  }
  if (success) {
    // Comes after the call and only on success: after a failure that keeps the connection, the
    // inputs still stand for another try.
    if (m_deviceProp->GetClearInputs()) ClearInputs();
    ClearReport(record);
  }
  // The device's error state follows the latest call: a failure sets it and the next success
  // clears it.
  FwUpdateDeviceErrorState(m_device, !success, false);
  CompleteWrite(record, success, false);
  // A failed call may have lost the connection: the next pass connects again and reads the
  // parameters anew.
  if (close) Close();
}

}  // namespace nx::odbc_common
