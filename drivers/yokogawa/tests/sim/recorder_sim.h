// A simulated DX recorder on tests/sim: it greets each connection ("E0", or "E1 400" where it
// asks for a log-in), takes the user name and password it was given (another user gets 402,
// another password 403), and answers the log-in level ("FU0"), the byte order ("BO1"), the
// system configuration ("_C"), the channel information ("FE1"), the alarms ("SA?") and the measured data ("FD1")
// of its channels, each a raw 16-bit value with its decimal places; a channel can count the
// data requests served (a fault case's counter). Its write commands ("SA", "UD0", "AK", "MS",
// "SG", ...) get "E0"; any other line the command reply set, or "E1 12".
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

#include "tests/sim/codec.h"

namespace nx::sim {

class RecorderSim final : public Codec {
 public:
  struct Channel {
    std::int16_t raw = 0;
    int places = 0;
  };

  void SetChannel(int channel, std::int16_t raw, int places = 0);
  // An alarm of the channel: its level 1 to 4, its type ("H", "L", ...) and its setpoint raw.
  void SetAlarm(int channel, int level, std::string type, int raw);
  // The log-in the recorder asks for; none: it greets with "E0".
  void RequireLogin(std::string user, std::string password);
  void GreetWithoutLogin();
  void CountRequestsIn(int channel);
  // The log-in level "FU0" reports: 'A' administrator, 'U' user.
  void SetUserLevel(char level);
  // The reply to a command that is none of the recorder's reads.
  void SetCommandReply(std::string reply);
  // Data requests served so far.
  int DataRequests() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Bytes Greeting() override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  // Own faults: kBadLength, a data reply whose count is `argument` bytes more than it holds;
  // any number of 100 or more, the status line "E1" with that code in place of the answer.
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

  static constexpr int kBadLength = 1;

 private:
  enum class Login : std::uint8_t { None, User, Password };

  Bytes MeasuredData(int first, int last);

  mutable std::mutex m_mutex;
  std::map<int, Channel> m_channels;
  struct Alarm {
    std::string type;
    int raw = 0;
  };
  std::map<std::pair<int, int>, Alarm> m_alarms;
  std::optional<int> m_counter;
  int m_dataRequests = 0;
  std::string m_user;
  std::string m_password;
  bool m_loginRequired = false;
  char m_level = 'A';
  std::string m_commandReply;
  Login m_awaiting = Login::None;
};

}  // namespace nx::sim
