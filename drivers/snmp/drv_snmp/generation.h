// Automatic tag generation for an SNMP device: the event tags of trap reception, the network
// analyst's tags, the rows of the device's template whose module is in its module list, and
// the objects and traps of the modules read into the device's MIB parser object.
//
// A channel keeps one CSnmpTagGeneration. A request (the server's, or a device whose settings
// ask for new tags) waits until no generation runs; the tick starts it on a thread of its own
// and hands its result over on a later tick, polling without waiting. A request made while a
// generation runs waits for the next run.
//
// Threads: Request and Tick run on the tick's side under the driver's channel table; the work
// runs on the job's thread and reads only the device's settings and its parser's tree.
#pragma once

#include <functional>
#include <string>

#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "platform/mfc/cstring.h"

class CChannel;
class CDevice;

namespace nx::snmp {

class CMibParser;

// Adds the device's tags to the builder: event, analyst and template tags, then, with a parser,
// the walk of its tree. Returns the number of event, analyst and template tags.
int GenerateSnmpTags(const SnmpDeviceSettings& settings, const CMibParser* parser, nx::kit::TagBuilder& builder);

class CSnmpTagGeneration {
 public:
  // Builds the device's tags into the container; false when the generation failed.
  using Builder = std::function<bool(CDevice* device, CTagDatabaseContainer& tags)>;

  CSnmpTagGeneration(nx::kit::GenerationHandOver handOver, CString failureText, Builder build);

  // Records the device for generation; a request already waiting is replaced.
  void Request(CDevice* device) {
    if (device != nullptr) m_pending = device;
  }
  CDevice* Pending() const { return m_pending; }
  bool Running() const { return m_job.Busy(); }

  // One tick: hands an ended generation over; with no request waiting, looks at the next
  // device of `channel` (when given) for its regeneration flag; starts a waiting request when
  // no generation runs.
  void Tick(CChannel* channel);

 private:
  void CheckRegeneration(CChannel* channel);

  const Builder m_build;
  CDevice* m_pending = nullptr;
  int m_nextDevice = 0;
  nx::kit::TagGenerationJob m_job;
};

// The builder of the driver: the device's settings and parser, and message 3500 at the end.
bool BuildDeviceTags(CDevice* device, CTagDatabaseContainer& tags);

}  // namespace nx::snmp
