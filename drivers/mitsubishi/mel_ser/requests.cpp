/*
 * Turns a request and its route into the bytes to send. SerialFrame picks the series: the A series
 * gets a text command chosen by direction, unit and address reach, with its words as hex digits,
 * while the Q series gets one set of binary fields. SpanPoints supplies the length in the device's
 * own addresses, on which the choice of an extended command rests. No state is kept; bitUnits
 * tells the caller how to decode a read's answer.
 */
#include "drivers/mitsubishi/mel_ser/requests.h"

#include <string>

#include "drivers/mitsubishi/common/melsec_serial_devices.h"
#include "drivers/protocols/melsec/computer_link_frames.h"

namespace nx::mitsubishi {
namespace {

namespace melsec = protocols::melsec;

constexpr std::uint32_t kBitsPerWord = 16;
constexpr std::uint32_t kSpecialFrom = 9000;

melsec::HeadNumber HeadFormOf(int device) {
  // Hex numbering is tested first, so a hex device never gets the two-letter form.
  if (MelsecSerialDeviceAt(device).hex) return melsec::HeadNumber::Hex;
  const bool twoLetter = IsSerialContact(device) || device == kSerTN || device == kSerCN;
  return twoLetter ? melsec::HeadNumber::TwoLetter : melsec::HeadNumber::Decimal;
}

// Above the basic commands' reach and below the special ranges.
bool Extended(const SerialRequest& request) {
  // The last point is inclusive, so a request must span at least one point: start 0 with none
  // would wrap round to the largest unsigned value.
  const std::uint32_t last = request.start + SpanPoints(request) - 1;
  const auto limit = MelsecSerialDeviceAt(request.device).basicLimit;
  // One point past the limit makes the whole request extended: with a limit of 1023, eight words
  // from 1020 end at 1027 and need the extended command.
  return request.start < kSpecialFrom && last < kSpecialFrom && last > static_cast<std::uint32_t>(limit);
}

std::vector<std::uint8_t> ComputerLinkFrame(const SerialRoute& route, const SerialRequest& request, bool& bitUnits) {
  const int d = request.device;
  const bool extended = Extended(request);
  const std::string head =
      melsec::ComputerLinkHeadDevice(MelsecSerialDeviceAt(d).asciiCode, request.start, HeadFormOf(d), extended);
  const std::uint8_t station = route.route.station;
  const std::uint8_t pc = route.route.pcNumber;
  bitUnits = false;
  if (request.write) {
    if (request.bitWrite) {
      return melsec::ComputerLinkRequest(station, pc, extended ? "JW" : "BW", head, 1, request.on ? "1" : "0");
    }
    std::vector<std::uint16_t> words;
    for (std::size_t i = 0; i + 1 < request.data.size(); i += 2) {
      // Low byte first: 0x34, 0x12 becomes 0x1234. An odd last byte is dropped.
      words.push_back(static_cast<std::uint16_t>(request.data[i] | request.data[i + 1] << 8));
    }
    return melsec::ComputerLinkRequest(station, pc, extended ? "QW" : "WW", head,
                                       static_cast<std::uint8_t>(words.size()), melsec::WordsAsHex(words));
  }
  bitUnits = IsSerialContact(d);
  // Contacts are read point by point, so 2 words ask for 32 points. 16 words make 256, which the
  // one-byte count below turns into 0, the protocol's form of 256.
  const std::uint32_t points = bitUnits ? request.words * kBitsPerWord : request.words;
  const char* command = bitUnits ? (extended ? "JR" : "BR") : (extended ? "QR" : "WR");
  return melsec::ComputerLinkRequest(station, pc, command, head, static_cast<std::uint8_t>(points));
}

std::vector<std::uint8_t> FourCFrame(const SerialRoute& route, const SerialRequest& request) {
  melsec::FourCRequestFields fields;
  fields.route = route.route;
  fields.command = request.write ? melsec::kBatchWrite : melsec::kBatchRead;
  fields.headDevice = request.start;
  fields.deviceCode = MelsecSerialDeviceAt(request.device).binaryCode;
  fields.points = static_cast<std::uint16_t>(request.words);
  // In binary bit units the first point sits in the high half of the byte, hence 0x10 for on. The
  // array stands outside the branch because fields.data refers to it until the frame is built.
  const std::uint8_t bit[1] = {static_cast<std::uint8_t>(request.on ? 0x10 : 0x00)};
  if (request.bitWrite) {
    fields.subcommand = melsec::kBitUnits;
    fields.points = 1;
    fields.data = bit;
  } else if (request.write) {
    // A write counts its data, replacing the count taken from request.words above, which serves
    // reads.
    fields.points = static_cast<std::uint16_t>(request.data.size() / 2);
    fields.data = request.data;
  }
  return melsec::FourCRequest(fields);
}

}  // namespace

std::uint32_t SpanPoints(const SerialRequest& request) {
  if (request.bitWrite) return 1;
  // On a bit device each word covers 16 points: 4 bytes of write data are 2 words and span 32
  // points.
  const std::uint32_t words = request.write ? static_cast<std::uint32_t>(request.data.size() / 2) : request.words;
  return IsSerialBitDevice(request.device) ? words * kBitsPerWord : words;
}

std::vector<std::uint8_t> SerialFrame(const SerialRoute& route, const SerialRequest& request, bool& bitUnits) {
  bitUnits = false;
  return route.aSeries ? ComputerLinkFrame(route, request, bitUnits) : FourCFrame(route, request);
}

}  // namespace nx::mitsubishi
