// The answers of Toshiba controllers to the computer-link commands, taken one character at a
// time (`AnswerReader`) and judged against the request they answer (`Judge`).
//
// An answer is "(", "A" (not on every model), the station digits, two command characters, data
// characters (hexadecimal) up to "&", two checksum digits (the 8-bit sum of the characters from
// "(" through "&"), ")" and CR. "DR" answers carry the registers read, "ST" a write's status
// word, "EE" an error code (four characters, two on the EX200 and EX500). Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/protocols/toshiba/frames.h"

namespace nx::toshiba {

// The most data characters an answer may carry.
inline constexpr std::size_t kMaxAnswerData = 2048;

class AnswerReader {
 public:
  enum class Status : std::uint8_t {
    More,      // the answer is not whole yet
    Whole,     // the CR ended a good answer
    Rejected,  // a character out of place, another station, a wrong checksum, too much data
  };

  // Reads the next answer of `station` in the dialect's answer form.
  void Expect(const Dialect& dialect, int station);
  // Takes one character; once whole or rejected, every further character keeps the status.
  Status Take(char c);
  Status Current() const { return m_status; }
  // The character just taken ended a part of the answer: the "A", the station, the command,
  // the data (its "&"), a checksum that matches, or the ")".
  bool EndedPart() const { return m_endedPart; }

  std::string_view Command() const { return {m_command, m_commandLength}; }
  const std::string& Data() const { return m_data; }

 private:
  enum class State : std::uint8_t { Open, A, Station, Command, Data, Checksum, Close, End };
  Status Step(char c);
  Status Reject();

  Header m_header;
  int m_station = 0;
  State m_state = State::Open;
  Status m_status = Status::More;
  int m_stationRead = 0;
  int m_stationDigits = 0;
  char m_command[2] = {};
  std::size_t m_commandLength = 0;
  std::string m_data;
  std::uint8_t m_sum = 0;
  unsigned m_checksum = 0;
  int m_checksumDigits = 0;
  bool m_endedPart = false;
};

// What an answer means to the request it answers.
enum class Outcome : std::uint8_t {
  ReadData,      // "DR" with the data characters asked for
  BadAddress,    // "EE" with code 0115 (two-character form 09)
  DeviceError,   // "EE" with any other code
  WriteDone,     // "ST" whose status has not both bits of 0300 set
  WriteRefused,  // "ST" with both bits of 0300 set (code 0300)
  NotAccepted,   // anything else
};

struct Expectation {
  bool write = false;
  std::size_t dataLength = 0;  // a read's data characters
  // A read answer holds exactly `dataLength` data characters; otherwise at least that many.
  bool exactLength = true;
  std::size_t errorCodeDigits = 4;
};

struct Judgement {
  Outcome outcome = Outcome::NotAccepted;
  std::uint16_t code = 0;  // the device's error code, or 0300 for a refused write
};

// `command` and `data` of a whole answer.
Judgement Judge(std::string_view command, std::string_view data, const Expectation& expected);

// The status bits that refuse a write when both are set.
inline constexpr std::uint16_t kWriteRefusedMask = 0x0300;
inline constexpr std::uint16_t kBadAddressCode = 0x0115;
inline constexpr std::uint16_t kBadAddressShortCode = 0x09;

}  // namespace nx::toshiba
