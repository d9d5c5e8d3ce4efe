#include "drivers/ti505/hiunet/adapter_images.h"

namespace nx::ti505 {
namespace {

constexpr std::uint32_t kHighestAddress = 254;
constexpr std::uint32_t kMacroStorages = 4;
constexpr std::uint16_t kChannelBAvailableBit = 0x1000;
// Of the HIU buffer word only this bit is kept while HIUs may disconnect.
constexpr std::uint16_t kHiuBufferKeptBit = 0x8000;

struct HostMode {
  std::uint16_t code;
  bool mhiu;
  bool eha;
};
constexpr HostMode kHostModes[] = {{4, true, false}, {2, false, false}, {0, true, true}, {1, false, true}};

std::uint16_t Word(std::uint32_t value) { return static_cast<std::uint16_t>(value); }

// A channel's line byte: bit 7 synchronous, bit 6 full duplex, bit 5 NRZI, bits 0-3 the baud
// rate. Channel A and the HIU carry it in the high byte, channel B in the low byte.
std::uint16_t LineByte(std::uint32_t modem, std::uint32_t duplexing, std::uint32_t encoding, std::uint32_t baudRate) {
  return static_cast<std::uint16_t>((modem == 1 ? 0x80 : 0) | (duplexing == 1 ? 0x40 : 0) | (encoding == 1 ? 0x20 : 0) |
                                    (baudRate & 0x0F));
}

std::uint16_t LineByte(const TiwayChannelSettings& channel) {
  return LineByte(channel.modemOperation, channel.duplexing, channel.encoding, channel.baudRate);
}

void Put(std::vector<std::uint8_t>& bytes, std::uint8_t id, std::uint16_t value) {
  bytes.insert(bytes.end(), {id, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)});
}

}  // namespace

bool DeriveHostSettings(const TiwayAdapterSettings& settings, TiwayHostImage& image) {
  image.tiway1 = settings.adapterType == kAdapterTiway1;
  if (settings.hostConfiguration >= std::size(kHostModes)) return true;
  const HostMode& mode = kHostModes[settings.hostConfiguration];
  image.code = mode.code;
  image.mhiu = mode.mhiu;
  image.eha = mode.eha;
  if (settings.networkAddress == 0 || settings.networkAddress > kHighestAddress) return true;
  image.networkAddress = Word(settings.networkAddress);
  if (settings.maximumSecondaryAddress == 0 || settings.maximumSecondaryAddress > kHighestAddress) return true;
  image.maximumSecondary = Word(settings.maximumSecondaryAddress);
  if (settings.macroStorage >= kMacroStorages) return false;
  image.defaultMacroStorage = settings.macroStorage == 0;
  image.macroStorageCode = Word(settings.macroStorage - 1);
  return true;
}

void DeriveNetworkManagerSettings(const TiwayNetworkManagerSettings& manager, const TiwayChannelSettings& channelA,
                                  const TiwayChannelSettings& channelB, TiwayNetworkManagerImage& image) {
  image.useDefaults = manager.useDefaultConfiguration != 0;
  image.autoRedundantMedia = manager.enableAutoRedundantMedia != 0;
  image.hiusMayDisconnect = manager.allowHiusToIssueDisconnect != 0;
  image.defaultTimeouts = manager.useDefaultTimeouts != 0;
  image.hiuBuffers = Word(manager.buffersForHiusDetected);
  if (image.hiusMayDisconnect) image.hiuBuffers &= kHiuBufferKeptBit;
  if (!image.defaultTimeouts) {
    image.pollDelay = Word(manager.pollDelay);
    image.pollPeriod = Word(manager.pollPeriod);
    image.maximumPollTime = Word(manager.maximumPollTime);
    image.channelRetries = Word(manager.channelRetries);
  }
  image.channelADipSwitches = channelA.useDipSwitchSettings != 0;
  image.channelADefaultTimeouts = channelA.useDefaultTimeouts != 0;
  image.line = 0;
  if (!image.channelADipSwitches) image.line = static_cast<std::uint16_t>(LineByte(channelA) << 8);
  if (!image.channelADefaultTimeouts) {
    image.channelARtsCtsDelay = Word(channelA.rtsCtsDelay);
    image.channelATransmitDelay = Word(channelA.transmitDelay);
    image.channelATurnaround = Word(channelA.secondaryTurnAround);
  }
  if (!image.autoRedundantMedia) return;
  image.channelBDipSwitches = channelB.useDipSwitchSettings != 0;
  image.channelBDefaultTimeouts = channelB.useDefaultTimeouts != 0;
  if (!image.channelBDipSwitches) {
    image.line |= LineByte(channelB);
    if (channelB.channelBAvailable != 0) image.line |= kChannelBAvailableBit;
  }
  if (!image.channelBDefaultTimeouts) {
    image.channelBRtsCtsDelay = Word(channelB.rtsCtsDelay);
    image.channelBTransmitDelay = Word(channelB.transmitDelay);
    image.channelBTurnaround = Word(channelB.secondaryTurnAround);
  }
}

void DeriveHiuSettings(const TiwayHiuSettings& settings, TiwayHiuImage& image) {
  image.useDefaults = settings.useDefaultConfiguration != 0;
  if (image.useDefaults) return;
  image.dipSwitches = settings.useDipSwitchSettings != 0;
  image.line = 0;
  if (!image.dipSwitches)
    image.line = static_cast<std::uint16_t>(
        LineByte(settings.modemOperation, settings.duplexing, settings.encoding, settings.baudRate) << 8);
  image.defaultTimeouts = settings.useDefaultTimeouts != 0;
  if (!image.defaultTimeouts) {
    image.ctsWait = Word(settings.ctsWait);
    image.transmitDelay = Word(settings.transmitDelay);
  }
}

std::vector<std::uint8_t> HostConfigurationWrite(const TiwayHostImage& image) {
  std::vector<std::uint8_t> bytes{tiway_command::kWriteHostConfiguration};
  Put(bytes, 1, image.code);
  if (image.mhiu) {
    Put(bytes, 3, image.maximumSecondary);
  } else {
    Put(bytes, 2, image.networkAddress);
  }
  if (!image.defaultMacroStorage) Put(bytes, 4, image.macroStorageCode);
  return bytes;
}

std::vector<std::uint8_t> NetworkManagerConfigurationWrite(const TiwayNetworkManagerImage& image) {
  std::vector<std::uint8_t> bytes{tiway_command::kWriteNetworkManagerConfiguration};
  if (image.useDefaults) return bytes;
  const bool channelBNeedsNothing = !image.autoRedundantMedia || image.channelBDipSwitches;
  if (!(image.channelADipSwitches && channelBNeedsNothing)) Put(bytes, 1, image.line);
  if (!image.channelADefaultTimeouts) {
    Put(bytes, 2, image.channelARtsCtsDelay);
    Put(bytes, 4, image.channelATransmitDelay);
    Put(bytes, 6, image.channelATurnaround);
  }
  Put(bytes, 8, image.autoRedundantMedia ? 1 : 0);
  if (image.hiuBuffers != 0) Put(bytes, 9, image.hiuBuffers);
  if (!image.defaultTimeouts) {
    Put(bytes, 10, image.pollDelay);
    Put(bytes, 11, image.pollPeriod);
    Put(bytes, 12, image.maximumPollTime);
    Put(bytes, 14, image.channelRetries);
  }
  if (image.autoRedundantMedia && !image.channelBDefaultTimeouts) {
    Put(bytes, 3, image.channelBRtsCtsDelay);
    Put(bytes, 5, image.channelBTransmitDelay);
    Put(bytes, 7, image.channelBTurnaround);
  }
  return bytes;
}

std::vector<std::uint8_t> HiuConfigurationWrite(const TiwayHiuImage& image) {
  std::vector<std::uint8_t> bytes{tiway_command::kWriteHiuConfiguration};
  if (image.useDefaults) return bytes;
  if (!image.dipSwitches) Put(bytes, 1, image.line);
  if (!image.defaultTimeouts) {
    Put(bytes, 2, image.ctsWait);
    Put(bytes, 3, image.transmitDelay);
  }
  return bytes;
}

namespace {

constexpr std::size_t kConfiguredByte = 5;

std::size_t ConfigurationReadBytes(std::uint8_t command) {
  switch (command) {
    case tiway_command::kReadHostConfiguration:
      return 18;
    case tiway_command::kReadHiuConfiguration:
      return 15;
    case tiway_command::kReadNetworkManagerConfiguration:
      return 48;
    default:
      return 0;
  }
}

}  // namespace

TiwayConfigurationRead JudgeConfigurationRead(std::uint8_t command, const TiwayCommandReply& reply) {
  if (reply.payload.size() != ConfigurationReadBytes(command) || reply.Echo() != command)
    return TiwayConfigurationRead::Other;
  return (reply.Byte(kConfiguredByte) & 1) != 0 ? TiwayConfigurationRead::Configured
                                                : TiwayConfigurationRead::NotConfigured;
}

TiwayConfigurationRead JudgeHostConfigurationRead(const TiwayHostImage& image, const TiwayCommandReply& reply) {
  const TiwayConfigurationRead read = JudgeConfigurationRead(tiway_command::kReadHostConfiguration, reply);
  if (read != TiwayConfigurationRead::Configured) return read;
  const bool same =
      reply.Word(7) == image.code &&
      (!image.mhiu || (reply.Word(10) == image.networkAddress && reply.Word(13) == image.maximumSecondary));
  return same ? TiwayConfigurationRead::Configured : TiwayConfigurationRead::Differs;
}

}  // namespace nx::ti505
