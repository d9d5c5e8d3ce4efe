// The MW100 driver's object for one server channel, in a slot of the driver's channel table: the
// kit's link channel with one TCP link a unit (mw_link.h) and one transaction at a time for the
// channel. A transaction goes through the steps the unit's connection still owes before its
// request: the "cc1" log-in once the unit asked for it (codes 501 and 502; a 501 to the log-in
// is answered once more at once), the byte order ("BO1"), the system configuration ("_C",
// "YD?", "*I", "CF 0"), the clock set ("SD"), measuring start ("DS0") and math start ("EX0")
// once a connection where the settings ask for them (a refusal, or math without the option,
// fails that request with its message), and the channel configuration ("ST?", "FE1" of the
// measuring and with math of the math channels, "SR?", "AO?" with output modules, "SA?", "SO?"
// with math). Then the request: the measured data ("FD1" over the channels the unit has), the
// output data ("FO1") or the output states ("VF 0"), or a write. Every other tag is answered
// from the unit's cache, read first where it has not been yet. A reply of another form, or none,
// uses an attempt; an "E1" reply fails the request with its message, logged once a request.
// A tag generation asked for runs as an exchange of its own on the next idle tick: the unit's
// cache read anew (the log-in where asked, the system and channel configuration, no start
// actions), then its tags (generation.h), or a failure: with the log-in refused logged, with
// another code or no answer empty; the kit's generation job hands the result to the server.
//
// Threads: those of kit::LinkChannel.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/protocols/yokogawa/binary_data.h"
#include "drivers/yokogawa/yk_mw_eth/mw_link.h"

namespace nx::yokogawa::yk_mw_eth {

enum class MwStep : std::uint8_t {
  Login,
  ByteOrder,
  SystemConfig,
  HostName,
  SerialNumber,
  Modules,
  ClockSet,
  MeasuringStart,
  MathStart,
  Tags,
  ChannelSettings,
  MathSettings,
  Ranges,
  OutputTypes,
  Alarms,
  MathRanges,
  Request,
};

struct MwExchange {
  CScanTag* record = nullptr;
  CDevice* device = nullptr;
  kit::LinkTarget target;
  std::string login;  // "cc1,user,password"
  DataHandling handling = DataHandling::None;
  bool systemTime = false;
  bool setClock = false;
  bool startMeasuring = false;
  bool startMath = false;
  MwStep step = MwStep::Login;
  MwStep systemAt = MwStep::SystemConfig;
  MwStep configurationAt = MwStep::Tags;
  bool loginRetried = false;
  // A tag served from the cache, which this exchange reads first.
  bool configurationOnly = false;
  int writeCommand = -1;
  int blockKind = 0;
  // The unit's tags generated from its cache, named as the mode says.
  bool generation = false;
  int namingMode = 0;

  void ReleaseRequests() const;
};

class CMwChannel final : public kit::LinkChannel<MwExchange, MwLink> {
 public:
  explicit CMwChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;
  void AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }

 private:
  void Serve(CScanTag& record) override;
  bool SendAttempt(MwExchange& exchange, MwLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(MwExchange done) override;
  bool EveryTick() override;
  bool StartOwnWork() override;

  std::optional<MwExchange> ExchangeFor(CDevice& device);
  MwStep NextStep(const MwExchange& exchange, std::uint32_t state) const;
  std::string StepBytes(const MwExchange& exchange, MwLink& link) const;
  void SendNextStep(MwLink& link);
  void JudgeLogin(std::string_view reply, int code, MwLink& link);
  void StartAction(std::string_view reply, MwLink& link);
  void SystemRead(bool parsed, MwLink& link);
  void ConfigurationRead(bool parsed, MwLink& link);
  void TakeRequestReply(std::span<const std::uint8_t> frame, int code, MwLink& link);
  void TakeWriteReply(std::string_view reply, int code, MwLink& link);
  // The request ends with the unit's code: its message, logged once a request, and a failed
  // write or a read failed without the mark of a unit that does not respond.
  void FailWithCode(int code, MwLink& link);
  // A write's checks before any traffic: false when it was completed here.
  bool WriteMayGo(CScanTag& record, MwLink& link);
  // The generation ends with the unit's code (0 success, kNoAnswer none).
  void EndGeneration(const MwExchange& done, int code);

  CDevice* m_generateFor = nullptr;
  kit::TagGenerationJob m_generation;
};

}  // namespace nx::yokogawa::yk_mw_eth
