// The walk of a controller project's upload over a connection: the controller's symbol list,
// each program's, every structure template (attributes, then the definition in fragments),
// then on the upload's own connection the program objects, their match to the program symbols
// and the attributes of every symbol. It builds the CIP request of each step at its place in
// the upload and says, from each reply or failure, where the upload goes next and what it
// logs. A page that brings the upload no further, and a reply the records refuse (more
// programs or program objects than the upload keeps, an invalid symbol, a template that cannot
// hold its definition), end the upload with its message; what was read before stays.
// Pure code: the connection (logix_socket.h) sends, checks and logs.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cipnet/transport/connection_steps.h"
#include "drivers/ab_pccc/cipnet/transport/failure_report.h"
#include "drivers/ab_pccc/cipnet/upload/upload_records.h"

namespace nx::cipnet {

inline constexpr UINT kMessageUploadFailed = 6033;                // device
inline constexpr UINT kMessageUploadEncapError = 6068;            // status
inline constexpr UINT kMessageUploadDeviceError = 6069;           // general, extended
inline constexpr UINT kMessageUploadFramingError = 6070;          //
inline constexpr UINT kMessageProgramEncapError = 6071;           // program, status
inline constexpr UINT kMessageProgramDeviceError = 6072;          // program, general, extended
inline constexpr UINT kMessageProgramFramingError = 6073;         // program
inline constexpr UINT kMessageProgramObjectsEncapError = 6076;    // status
inline constexpr UINT kMessageProgramObjectsDeviceError = 6077;   // general, extended
inline constexpr UINT kMessageProgramObjectsFramingError = 6078;  //
inline constexpr UINT kMessageUploadConnectionTimedOut = 6079;
// The same failures of an upload that builds a tag database.
inline constexpr UINT kMessageDatabaseUploadEncapError = 6056;     // status
inline constexpr UINT kMessageDatabaseUploadDeviceError = 6057;    // general, extended
inline constexpr UINT kMessageDatabaseUploadFramingError = 6058;   //
inline constexpr UINT kMessageDatabaseProgramEncapError = 6060;    // program, status
inline constexpr UINT kMessageDatabaseProgramDeviceError = 6061;   // program, general, extended
inline constexpr UINT kMessageDatabaseProgramFramingError = 6062;  // program

// Where the upload goes after a step.
struct UploadMove {
  enum class Kind : std::uint8_t {
    NextPage,  // the same step again, for the next page or fragment
    Step,      // `step` next
    End,       // the upload is complete
    Failed,    // the upload ends without a project
  };
  Kind kind = Kind::End;
  XActStep step = XActStep::UploadRoot;
  std::vector<UploadLogEntry> log;
  std::string trace;
  bool hardClose = false;  // the connection closes hard once the upload ended
};

class ProjectUpload {
 public:
  // An upload `forDatabase` builds a tag database: its failures log the database's messages
  // (without the message that the device resorts to symbolic addressing).
  explicit ProjectUpload(bool forDatabase = false);

  // The CIP request of `step` where the upload stands; empty when there is nothing to send.
  std::vector<std::uint8_t> Request(XActStep step) const;
  // A reply the check accepted: its general status (0, or 6 where more follows) and its data.
  UploadMove Accepted(XActStep step, std::uint8_t generalStatus, std::span<const std::uint8_t> data);
  // A reply the check refused (a status, an encapsulation error or a bad frame).
  UploadMove Refused(XActStep step, FailureClass failure, const ReplyStatus& status);

  UploadState& State() { return *m_state; }
  bool ForDatabase() const { return m_forDatabase; }
  std::unique_ptr<UploadState> Take() { return std::move(m_state); }

 private:
  UploadMove AfterSymbolTable(XActStep step);
  UploadMove AfterTemplate();
  UploadMove AfterHandles();
  UploadMove AfterHandleAttribute();
  UploadMove NextProgramSymbol(bool fromFirst);
  UploadMove TagAttributesOrEnd(bool fromFirst);
  UploadMove Fault(XActStep step, UploadFault fault);
  LogixSymbolTable* TableAt(std::size_t index) const;

  const bool m_forDatabase;
  std::unique_ptr<UploadState> m_state;
  std::uint16_t m_startInstance = 0;        // of the page asked for
  std::size_t m_programWalk = 0;            // the program table steps 15 and 16 work on
  std::size_t m_symbolTable = 0;            // 0 the controller's, n program table n - 1
  std::size_t m_symbolIndex = 0;            // in that table
  LogixSymbolTable* m_uploading = nullptr;  // the table steps 7 and 8 fill
};

}  // namespace nx::cipnet
