// An AT-command modem for tests, on the far end of a pseudo-terminal pair: it answers the
// commands the line provider sends as its script says, rings on cue, passes data once
// connected and hangs up on cue. Its carrier flag is the line's carrier probe.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/serial_port.h"
#include "platform/tapi/modem_lines.h"
#include "tests/peers/socat_pair.h"

namespace nx::tapi::testing {

class ScriptedModem {
 public:
  ScriptedModem() = default;
  ~ScriptedModem();
  ScriptedModem(const ScriptedModem&) = delete;
  ScriptedModem& operator=(const ScriptedModem&) = delete;

  // Makes the pty pair and opens the modem's end; false with the reason when it cannot.
  bool Start(std::string& why);
  // Stops the modem and the pair: the line's port then fails.
  void Stop();

  // A line device on this modem, with short guard and reply times.
  ModemLine Line(std::u16string name, DWORD permanentLineID);

  // The result line "ATDT<number>" gets (default "CONNECT 9600"); "" gives no answer.
  void SetDialResult(const std::string& number, const std::string& result);
  void SetAnswerResult(const std::string& result);

  void Ring();
  // Drops the carrier and says "NO CARRIER", as when the remote side hangs up.
  void RemoteHangUp();
  // Data to the line while connected.
  void SendData(const std::string& data);

  bool Connected() const { return m_connected; }
  bool Carrier() const { return m_carrier; }
  // Commands received so far, without their CR.
  std::vector<std::string> Commands();
  // Data received while connected.
  std::string Data();
  // Waits (with a deadline) until a command equal to `command` has arrived.
  bool WaitForCommand(const std::string& command);
  bool WaitForData(const std::string& data);

 private:
  void Run(std::stop_token stop);
  void OnByte(char c);
  void OnCommand(const std::string& command);
  void Say(const std::string& line);

  serial::testing::SocatPair m_pair;
  serial::SerialPort m_port;
  std::mutex m_writeMutex;  // one writer at a time: the reader's replies and the test's cues
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::map<std::string, std::string> m_dialResults;
  std::string m_answerResult = "CONNECT 9600";
  std::vector<std::string> m_commands;
  std::string m_command;
  std::string m_data;
  std::atomic<bool> m_connected{false};
  std::shared_ptr<std::atomic<bool>> m_carrierFlag = std::make_shared<std::atomic<bool>>(false);
  std::atomic<bool>& m_carrier = *m_carrierFlag;
  std::jthread m_reader;
};

}  // namespace nx::tapi::testing
