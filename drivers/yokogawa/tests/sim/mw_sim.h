// A simulated MW100 data acquisition unit on tests/sim: it answers without a greeting and, where
// it is told to require one, asks for the "cc1" log-in with code 501 (a wrong one gets 502).
// It answers the byte order ("BO1"), the system configuration ("_C": "MW100" and the math
// option), the host name ("YD?"), the serial number ("*I"), the modules of its slots ("CF 0"),
// the tags ("ST?"), the channel settings ("FE1" of the measuring and math channels), the ranges
// ("SR?", "SO?"), the output types ("AO?"), the alarms ("SA?"), the output states ("VF 0") and
// the 32-bit binary data ("FD1", "FO1") of its channels, each a raw value with its decimal
// places; a channel can count the data requests served (a fault case's counter). Its writes and
// start actions ("SA", "CM", "EX", "DS", "AK", "CE", "SD", "SP", "VD") get "E0", but those it is
// told to refuse; any other line the command reply set, or "E1 12".
//
//   sim::MwSim unit;
//   unit.SetModule(0, "MX110-UNV-M10");
//   unit.SetChannel(1, 1234, 2);     // 12.34
//   sim::Simulator simulator(unit);
//   sim::TcpServer server(simulator, sim::TestLoopbackAddress(), 34318);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "tests/sim/codec.h"

namespace nx::sim {

class MwSim final : public Codec {
 public:
  struct Channel {
    std::int32_t raw = 0;
    int places = 0;
    std::string tag;
    std::string unit = "V";
    std::uint8_t alarms[2] = {0, 0};
    int rangeLow = 0;
    int rangeHigh = 0;
  };
  static constexpr int kMathBase = 1000;  // SetChannel(kMathBase + n): math channel n

  void SetModule(int slot, std::string model);
  void SetMath(bool math);
  void SetChannel(int channel, std::int32_t raw, int places = 0, std::string tag = {});
  void SetAlarmBytes(int channel, std::uint8_t first, std::uint8_t second);
  void SetAlarm(int channel, int level, std::string type, int raw);
  void SetOutputStates(int slot, std::string states);  // ten characters, "1" on, "0" off
  void RequireLogin(std::string user, std::string password);
  void CountRequestsIn(int channel);
  // Lines beginning `prefix` get "E1" with the code (kNoAnswer: nothing; 0: answered again).
  void RefuseCommand(std::string prefix, int code);
  void SetCommandReply(std::string reply);
  int DataRequests() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  // Own faults: kBadLength, a data reply whose length does not fit records of 8 (3 more bytes);
  // kShortLength, a length of 10, below the date and time; any number of 100 or more, the
  // status line "E1" with that code in place of the answer.
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

  static constexpr int kBadLength = 1;
  static constexpr int kShortLength = 2;
  static constexpr int kNoAnswer = -1;

 private:
  Bytes Data(bool measured, int first, int last);
  std::optional<std::string> Listing(const std::string& line) const;

  mutable std::mutex m_mutex;
  std::map<int, std::string> m_modules;
  std::map<int, std::string> m_states;
  std::map<int, Channel> m_channels;
  std::map<std::pair<int, int>, std::pair<std::string, int>> m_alarms;
  bool m_math = false;
  std::string m_login;  // "cc1,user,password"; empty: none asked
  bool m_loggedIn = false;
  std::optional<int> m_counter;
  int m_dataRequests = 0;
  std::string m_commandReply;
  std::map<std::string, int> m_refused;
};

}  // namespace nx::sim
