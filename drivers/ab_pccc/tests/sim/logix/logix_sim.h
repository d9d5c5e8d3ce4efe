// A Logix controller on EtherNet/IP, as a codec for the device simulators: sessions, several at
// once (Register and UnRegister Session), class 3 connections (Forward Open and Close, each of a
// session and closed with it), unconnected requests
// in SendRRData (directly or inside an Unconnected Send) and connected ones in SendUnitData,
// the Identity object's Get_Attributes_All, the project check, the upload of its project, and
// tags of elementary types (arrays too, and the members of structures and STRINGs) by symbolic
// path: Read and Write Tag, Read and Write Tag Fragmented (replies of at most FragmentBytes()
// value bytes, status 6 while more follow), Read Modify Write, the physical read of the memory
// the project's symbols place them in and writes by symbol instance, and any
// of them in a Multiple Service Packet. The own faults of the fault plan (Fault::custom, argument Fault::value):
//
//   kEncapStatus       the header alone, with status `value`
//   kCipStatus         the right envelope, with CIP general status `value` and no data
//   kConnectionInUse   general status 1, extended status 0x0100 (a Forward Open's "in use")
//   kOversizedHeader   a header that states 1001 body bytes, and those bytes
//   kStaleBurst        `value` copies of the answer one sequence number behind, then the answer
//   kPcccStatus ...    the PCCC answers' own faults (logix_pccc.h)
//
// Sequence faults move the sender context of SendRRData replies and the sequence count of
// SendUnitData replies. With ServePccc it is a PLC-5, SLC 500 or MicroLogix behind its carrier
// as well: Execute PCCC connected and unconnected, the DH+ link header in connected data, the
// ENI items in SendRRData. Listen on port 44818 (enip::kEnipTcpPort) for the npm clients.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "drivers/ab_pccc/tests/sim/logix/logix_pccc.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_project.h"
#include "drivers/protocols/enip/connection_manager.h"
#include "drivers/protocols/enip/cpf.h"
#include "tests/sim/codec.h"

namespace nx::sim {

enum LogixFault : int {
  kEncapStatus = 1,
  kCipStatus = 2,
  kConnectionInUse = 3,
  kOversizedHeader = 4,
  kStaleBurst = 5,
};

class LogixSimulator final : public Codec {
 public:
  LogixSimulator();

  // The most value bytes one Read Tag Fragmented reply carries (480 unless set).
  void SetFragmentBytes(std::size_t bytes);
  std::size_t FragmentBytes() const;

  void SetDints(const std::string& name, std::vector<std::int32_t> values);
  // The values of a DINT tag; empty when there is none.
  std::vector<std::int32_t> Dints(const std::string& name) const;
  // A tag of any elementary type (its CIP type code and element width) and its raw bytes.
  void SetTag(const std::string& name, std::uint8_t type, std::size_t width, Bytes bytes);
  Bytes TagBytes(const std::string& name) const;
  // A structure's members, each of an elementary type, reached by "name.member" paths.
  struct Member {
    std::string name;
    std::uint8_t type = 0;
    std::size_t width = 0;
    Bytes bytes;
  };
  void SetStructure(const std::string& name, const std::vector<Member>& members);
  // A STRING structure: LEN (DINT) and DATA (SINT[capacity]) holding `text`.
  void SetString(const std::string& name, const std::string& text, std::size_t capacity = 82);
  // The project check's general status (0 unless set; 5: the project changed).
  void SetProjectCheckStatus(std::uint8_t status);
  // The connections open now, by their triple.
  std::vector<enip::ConnectionTriple> Connections() const;
  // The session registered last, while it is registered (0 otherwise). Each client's
  // connection registers a session of its own; any number may be registered at once.
  std::uint32_t SessionHandle() const;
  // Physical reads (0x4C on class 0x72) answered so far: they read the memory of the tags the
  // project's symbols place (LogixProject::PlacementAt), and physical writes reach those tags
  // by their symbol instance.
  std::size_t PhysicalReads() const;
  // Before serving: PCCC commands reach `responder` through the route's carrier (its DH+ station, its
  // EtherNet/IP requestor); ENI frames reach it whatever the route.
  void ServePccc(PcccResponder& responder, const enip::PcccRoute& route);
  // The project its upload gives (logix_project.h).
  LogixProject& Project() { return m_project; }

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  struct Connection {
    std::uint32_t session = 0;  // the session it was opened in, which closes it with itself
    enip::ConnectionTriple triple;
    std::uint32_t originatorToTarget = 0;  // the ID the originator sends with (ours)
    std::uint32_t targetToOriginator = 0;  // the ID we answer with (the originator's)
  };
  struct Status {
    std::uint8_t general = 0;
    std::uint16_t extended = 0;
    bool extendedGiven = false;
  };

  // The whole answer; with `status`, every CIP reply in it carries that status and no data.
  Frames Respond(std::span<const std::uint8_t> request, const std::optional<Status>& status);
  Bytes Unconnected(std::span<const std::uint8_t> cip, const std::optional<Status>& status, std::uint32_t session);
  Bytes Execute(std::span<const std::uint8_t> cip, const std::optional<Status>& status);
  Bytes ForwardOpen(std::span<const std::uint8_t> cip, std::uint32_t session);
  Bytes ForwardClose(std::span<const std::uint8_t> cip);
  Bytes Multiple(std::span<const std::uint8_t> rest);
  Bytes ReadTag(std::uint8_t service, std::span<const std::uint8_t> path, std::span<const std::uint8_t> rest);
  Bytes WriteTag(std::uint8_t service, std::span<const std::uint8_t> path, std::span<const std::uint8_t> rest);
  Bytes ReadModifyWrite(std::span<const std::uint8_t> path, std::span<const std::uint8_t> rest);
  Bytes PhysicalRead(std::span<const std::uint8_t> rest);
  Bytes EniReply(const enip::CpfPacket& packet);
  PcccAnswerFault TakePcccFault();
  bool NameOf(std::span<const std::uint8_t> path, std::string& name, std::uint32_t& index) const;

  struct Tag {
    std::uint8_t type = 0;
    std::size_t width = 0;
    Bytes bytes;
  };

  mutable std::mutex m_mutex;
  std::map<std::string, Tag> m_tags;
  std::size_t m_fragmentBytes = 480;
  std::uint8_t m_projectStatus = 0;
  std::size_t m_physicalReads = 0;
  std::vector<Connection> m_connections;
  std::uint32_t m_session = 0;  // the one registered last
  std::set<std::uint32_t> m_sessions;
  std::uint32_t m_sessionsGiven = 0;
  std::uint32_t m_connectionsGiven = 0;
  LogixProject m_project;
  std::optional<LogixPccc> m_pccc;
  PcccAnswerFault m_pcccFault;  // for the answer being made
};

}  // namespace nx::sim
