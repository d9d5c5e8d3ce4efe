// What the channel tells its host adapter, derived from the channel's configuration: the host
// image (mode, addresses, macro storage), the network manager's (line word of channels A and B,
// timings, polling) and the HIU's (line word, timings), and the bytes of the configuration
// commands made from them.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/protocols/ti505/tiway_frames.h"
#include "drivers/ti505/hiunet/channel_config.h"

namespace nx::ti505 {

struct TiwayHostImage {
  bool tiway1 = false;
  bool mhiu = false;
  bool eha = false;
  bool defaultMacroStorage = true;
  std::uint16_t code = 0;
  std::uint16_t networkAddress = 0;
  std::uint16_t maximumSecondary = 0;
  std::uint16_t macroStorageCode = 0;
};

struct TiwayNetworkManagerImage {
  bool useDefaults = true;
  bool autoRedundantMedia = false;
  bool hiusMayDisconnect = false;
  bool defaultTimeouts = true;
  bool channelADipSwitches = true;
  bool channelADefaultTimeouts = true;
  bool channelBDipSwitches = true;
  bool channelBDefaultTimeouts = true;
  std::uint16_t line = 0;
  std::uint16_t channelARtsCtsDelay = 0;
  std::uint16_t channelATransmitDelay = 0;
  std::uint16_t channelATurnaround = 0;
  std::uint16_t channelBRtsCtsDelay = 0;
  std::uint16_t channelBTransmitDelay = 0;
  std::uint16_t channelBTurnaround = 0;
  std::uint16_t hiuBuffers = 0;
  std::uint16_t pollDelay = 0;
  std::uint16_t pollPeriod = 0;
  std::uint16_t maximumPollTime = 0;
  std::uint16_t channelRetries = 0;
};

struct TiwayHiuImage {
  bool useDefaults = true;
  bool dipSwitches = true;
  bool defaultTimeouts = true;
  std::uint16_t line = 0;
  std::uint16_t ctsWait = 0;
  std::uint16_t transmitDelay = 0;
};

// Takes the adapter's settings into `image`. An unknown host configuration, or a network or
// maximum secondary address outside 1 to 254, stops there and leaves the rest as it was. False
// when the macro storage is unknown (to be logged).
bool DeriveHostSettings(const TiwayAdapterSettings& settings, TiwayHostImage& image);
void DeriveNetworkManagerSettings(const TiwayNetworkManagerSettings& manager, const TiwayChannelSettings& channelA,
                                  const TiwayChannelSettings& channelB, TiwayNetworkManagerImage& image);
void DeriveHiuSettings(const TiwayHiuSettings& settings, TiwayHiuImage& image);

// The bytes of the configuration writes: each a command byte and (id, 16-bit value) triples.
std::vector<std::uint8_t> HostConfigurationWrite(const TiwayHostImage& image);
std::vector<std::uint8_t> NetworkManagerConfigurationWrite(const TiwayNetworkManagerImage& image);
std::vector<std::uint8_t> HiuConfigurationWrite(const TiwayHiuImage& image);

// What a configuration read's reply says.
enum class TiwayConfigurationRead : std::uint8_t {
  Configured,
  NotConfigured,
  Differs,  // configured, but not as the host image says: the adapter is to be reset
  Other,    // not the awaited reply
};
// A reply to 0x21: 18 bytes, configured in bit 0 of byte 5, the host code in bytes 7-8 and, in
// the MHIU modes, the network address in 10-11 and the maximum secondary in 13-14.
TiwayConfigurationRead JudgeHostConfigurationRead(const TiwayHostImage& image, const TiwayCommandReply& reply);
// A reply to 0x12 (15 bytes) or 0x31 (48 bytes): configured in bit 0 of byte 5.
TiwayConfigurationRead JudgeConfigurationRead(std::uint8_t command, const TiwayCommandReply& reply);

}  // namespace nx::ti505
