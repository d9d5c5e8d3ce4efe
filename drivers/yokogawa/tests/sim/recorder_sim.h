// A simulated recorder on tests/sim, a DX or a DXP: it greets each connection ("E0", or the
// first question of its log-in dialogue) and asks the questions of its dialogue in turn (the
// DX's user name and password; the DXP's user name, user function, user ID and password),
// each answer checked (a wrong one gets the step's refusal, and the dialogue starts again).
// Logged in, it answers the log-in level ("FU0"), the byte order ("BO1"), the system
// configuration ("_C": its model code and math option), the host name ("YN?", "YB?"), the
// serial number ("*I"), the log-scale option ("QA?"), the tag names ("ST?"), the channel
// information ("FE1"), the ranges ("SR?", "SO?", the DX2000's expandable inputs from 201 "ER?"),
// the communication data ("CM"), the alarms ("SA?") and the measured data ("FD1") of its
// channels, each a raw 16-bit value with its decimal places; a channel can count the data
// requests served (a fault case's counter). Its write commands ("SA", "UD0", "AK", "MS", "SG",
// "SD", ...) get "E0", but those it is told to refuse; any other line the command reply set, or
// "E1 12".
//
//   sim::RecorderSim recorder;
//   recorder.SetChannel(1, 1234, 2);     // 12.34
//   sim::Simulator simulator(recorder);
//   sim::TcpServer server(simulator, sim::TestLoopbackAddress(), 34260);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

// A recorder's own command table, asked before the shared reads once the log-in is done.
class RecorderCommands {
 public:
  virtual ~RecorderCommands() = default;
  // The reply to `line` (without its CR LF); nothing where the line is not the table's.
  virtual std::optional<Frames> Answer(const std::string& line) = 0;
};

class RecorderSim final : public Codec {
 public:
  struct Channel {
    std::int16_t raw = 0;
    int places = 0;
    std::string tag;  // "ST?" gives none where empty
    int rangeLow = 0;
    int rangeHigh = 0;
  };
  // One question of the log-in dialogue: the status line asking it, the answer it takes and
  // the status line refusing another.
  struct LoginStep {
    std::string ask;
    std::string answer;
    std::string refusal;
  };

  // A channel with its raw value, decimal places and tag name ("ST?"); a channel from 31 (from
  // 101 on the DX1000 and DX2000) is a math channel.
  void SetChannel(int channel, std::int16_t raw, int places = 0, std::string tag = {});
  // The channel's range as "SR?" (a voltage range) or "SO?" gives it, in raw units.
  void SetRange(int channel, int low, int high);
  // An alarm of the channel: its level 1 to 4, its type ("H", "L", ...) and its setpoint raw.
  void SetAlarm(int channel, int level, std::string type, int raw);
  // The model code "_C" reports ("DX100", "DX2000", "DX100P", ...) and the math option.
  void SetModel(std::string code, bool math);
  // The log-in the recorder asks for; none: it greets with "E0".
  void RequireLogin(std::string user, std::string password);
  void RequireLogin(std::vector<LoginStep> dialogue);
  void GreetWithoutLogin();
  void CountRequestsIn(int channel);
  // The log-in level "FU0" reports: 'A' administrator, 'U' user.
  void SetUserLevel(char level);
  // Lines beginning `prefix` get "E1" with the code (kNoAnswer: nothing; 0: answered again as
  // any other).
  void RefuseCommand(std::string prefix, int code);
  // The reply to a command that is none of the recorder's reads.
  void SetCommandReply(std::string reply);
  // Data requests served so far.
  int DataRequests() const;
  // The table answering first (the CX's); it outlives the recorder.
  void UseCommands(RecorderCommands* commands);

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Bytes Greeting() override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  // Own faults: kBadLength, a data reply whose count is `argument` bytes more than it holds;
  // any number of 100 or more, the status line "E1" with that code in place of the answer.
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

  static constexpr int kBadLength = 1;
  static constexpr int kNoAnswer = -1;

 private:
  Bytes MeasuredData(int first, int last);
  // The reply to a read of the configuration, or nothing for another line.
  std::optional<std::string> ConfigurationReply(const std::string& line) const;
  bool Large() const { return m_model == "DX1000" || m_model == "DX2000"; }

  mutable std::mutex m_mutex;
  std::map<int, Channel> m_channels;
  struct Alarm {
    std::string type;
    int raw = 0;
  };
  std::map<std::pair<int, int>, Alarm> m_alarms;
  std::optional<int> m_counter;
  int m_dataRequests = 0;
  std::vector<LoginStep> m_dialogue;
  std::size_t m_awaiting = 0;  // the dialogue's step answered next; its size: logged in
  std::string m_model = "DX100";
  bool m_math = false;
  char m_level = 'A';
  std::string m_commandReply;
  std::map<std::string, int> m_refused;
  RecorderCommands* m_commands = nullptr;
};

}  // namespace nx::sim
