// The CX recorder's command table for the simulated recorder (recorder_sim.h, which greets, logs
// in and answers the log-in level, byte order, system configuration, host name and serial number):
// its channels and math channels with their tags, units, decimals, ranges and alarm set points,
// internal loops (PV, SP and OUT, their SP and PID numbers, set points, P, I and D by PID
// number, alarm switches and set points, modes, ramp rates) and external loops, the measured
// data of all of them ("FD1", a 6-byte header), the communication data, the digital status of
// the units and the relay module ("FN"), and the writes ("GO", "HH", "DP", ...), which change
// what it holds where a read shows it. An empty line (the second line end of a loop's write)
// gets no answer.
//
//   sim::CxCommands cx;
//   cx.SetChannel(1, -1234, 2);            // -12.34
//   cx.SetLoop(1, {500, 600, 700}, 1);     // LP01: PV 50.0, SP 60.0, OUT 70.0
//   sim::RecorderSim recorder;
//   recorder.SetModel("CX2000", true);
//   recorder.UseCommands(&cx);
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "drivers/yokogawa/tests/sim/recorder_sim.h"

namespace nx::sim {

class CxCommands final : public RecorderCommands {
 public:
  struct Channel {
    std::int32_t raw = 0;
    bool wide = false;  // a 4-byte value in the measured data
    int places = 0;
    std::string tag;
    std::string mode = "Volt";  // of "SR?"; "Skip" gives no span
    int low = 0;
    int high = 0;
    std::array<std::optional<int>, 4> alarms{};  // set points of the alarms switched on, raw
  };
  struct Loop {
    std::array<std::int16_t, 3> raw{};  // PV, SP, OUT
    int places = 0;
    std::string tag;
    int spNumber = 1;
    int pidNumber = 1;
    std::array<int, 9> setpoints{};  // raw, by PID number
    std::array<int, 9> proportional{};
    std::array<bool, 4> alarmOn{};
    std::optional<int> rampUp;  // tenths; none: off
    int low = 0;
    int high = 0;
  };

  void SetChannel(int channel, std::int32_t raw, int places = 0, std::string tag = {}, bool wide = false);
  void SetRange(int channel, std::string mode, int low, int high);
  void SetAlarm(int channel, int level, int raw);
  void SetLoop(int loop, std::array<std::int16_t, 3> raw, int places, std::string tag = {});
  void SetExternalLoop(int loop, std::array<std::int16_t, 3> raw, int places);
  void SetLoopNumbers(int loop, int spNumber, int pidNumber);
  void SetDigitalUnits(std::uint8_t units);
  // Channel `channel` reads the count of measured-data requests served (a fault case's counter).
  void CountRequestsIn(int channel);

  std::optional<Loop> LoopOf(int loop) const;
  // The digital outputs of a unit, bit k point k + 1.
  std::uint8_t Outputs(int unit) const;

  std::optional<Frames> Answer(const std::string& line) override;

 private:
  std::optional<std::string> Listing(const std::string& line) const;
  std::optional<std::string> Write(const std::string& line);
  Bytes MeasuredData(int first, int last);
  Bytes DigitalStatus() const;

  mutable std::mutex m_mutex;
  std::map<int, Channel> m_channels;
  std::map<int, Loop> m_loops;
  std::map<int, Loop> m_external;
  std::array<std::uint8_t, 3> m_outputs{};
  std::uint8_t m_units = 0;
  std::optional<int> m_counter;
  int m_dataRequests = 0;
};

}  // namespace nx::sim
