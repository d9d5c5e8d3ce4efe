// FINS commands in Host Link frames on a serial line: "@", the unit number in two decimal
// digits, the header code "FA", the response wait "0", the FINS header and command in upper-case
// hexadecimal, the FCS (the XOR of every character from "@" on, in two hexadecimal digits), "*"
// and CR. The response is "@", thirty characters the check only adds to the FCS (the unit, the
// header code, the Host Link response code and the FINS header and command echoed), the main
// and sub end codes, the data in hexadecimal, the FCS, "*" and CR. The abort frame "@", unit,
// "XZ", FCS, "*", CR ends whatever the unit was doing. Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "drivers/protocols/omron/fins_frames.h"
#include "drivers/protocols/omron/hostlink_frame.h"

namespace nx::omron {

// The network and node of the destination (the source is always 0.0.0, the service ID 00).
struct HostLinkRoute {
  std::uint8_t unit = 0;
  std::uint8_t network = 0;
  std::uint8_t node = 0;
};

// A whole command frame for `command` and its binary parameters (fins_frames.h).
std::string HostLinkFinsFrame(const HostLinkRoute& route, std::uint16_t command,
                              std::span<const std::uint8_t> parameters);
std::string HostLinkAbortFrame(std::uint8_t unit);

// Characters before the end codes in a response.
inline constexpr std::size_t kHostLinkResponseHead = 31;

// A response fed character by character.
class HostLinkResponseAssembler {
 public:
  enum class Feed : std::uint8_t {
    Pending,  // taken; the response goes on
    Noise,    // not a response's: no "@" where one starts
    Whole,    // the response ended with its CR
  };

  // Waits for a response that carries `dataCharacters` of data when its main end code is 0.
  void Listen(std::size_t dataCharacters);
  Feed Take(std::uint8_t character);

  // Of a whole response.
  std::uint8_t Main() const { return m_main; }  // masked to 7 bits
  std::uint8_t Sub() const { return m_sub; }    // masked to 6 bits
  bool FcsMatches() const { return m_fcsMatches; }
  // The data characters (none after a non-zero main end code).
  std::string_view Data() const { return m_data; }

 private:
  enum class State : std::uint8_t { Start, Head, Codes, Data, Fcs, Star, Cr, ErrorTail, Done };
  void EndCodes();

  State m_state = State::Start;
  std::size_t m_dataCharacters = 0;
  std::size_t m_count = 0;
  std::uint8_t m_xor = 0;
  std::string m_codes;
  std::string m_data;
  std::string m_fcs;
  std::string m_tail;  // after a non-zero main end code: up to "*"
  std::uint8_t m_main = 0;
  std::uint8_t m_sub = 0;
  bool m_fcsMatches = false;
};

}  // namespace nx::omron
