#include "common/contract/driver_info.h"

#include "platform/bytes/byte_writer.h"

namespace {

constexpr std::size_t kTrailingReservedBytes = 180;

void WriteName(nx::bytes::ByteWriter& out, const WCHAR (&name)[kDriverNameUnits]) {
  for (std::size_t i = 0; i + 1 < kDriverNameUnits; ++i) out.u16le(name[i]);
  out.u16le(0);
}

void ReadName(nx::bytes::ByteReader& in, WCHAR (&name)[kDriverNameUnits]) {
  for (WCHAR& unit : name) {
    std::uint16_t raw = 0;
    in.u16le(raw);
    unit = raw;
  }
  name[kDriverNameUnits - 1] = 0;
}

template <std::size_t n>
void WriteWords(nx::bytes::ByteWriter& out, const DWORD (&words)[n]) {
  for (DWORD word : words) out.u32le(word);
}

template <std::size_t n>
void ReadWords(nx::bytes::ByteReader& in, DWORD (&words)[n]) {
  for (DWORD& word : words) in.u32le(word);
}

}  // namespace

void WriteDriverInfo(std::vector<std::uint8_t>& out, const _tagDRIVERINFO& info) {
  nx::bytes::ByteWriter writer(out);
  writer.u32le(kDriverInfoSize);
  WriteName(writer, info.szName);
  writer.u16le(0);
  writer.u32le(info.dwInterfaceType);
  writer.u32le(info.dwMaxChannels);
  writer.u32le(info.dwNumModels);
  WriteComParams(writer, info.DefaultComParams);
  writer.u32le(info.dwDriverID);
  WriteWords(writer, info.dwChannelPageIDs);
  writer.u16le(info.wNumDeviceWizardPages);
  writer.u16le(info.wServerWord);
  WriteWords(writer, info.dwDevicePageIDs);
  writer.u32le(info.dwFlags);
  writer.u32le(info.dwFamilyID);
  WriteName(writer, info.szFamilyName);
  writer.u16le(0);
  writer.u32le(info.dwBlockBufferSize);
  writer.i32le(info.DefaultAutoDBAction);
  const std::uint8_t reserved[kTrailingReservedBytes] = {};
  writer.bytes(reserved, sizeof reserved);
}

bool ReadDriverInfo(nx::bytes::ByteReader& in, _tagDRIVERINFO& info) {
  if (in.remaining() < kDriverInfoSize) return false;
  nx::bytes::ByteReader peek = in;
  std::uint32_t size = 0;
  if (!peek.u32le(size) || size != kDriverInfoSize) return false;

  // Every read below lies inside the block that `take` has checked.
  nx::bytes::ByteReader block = in.take(kDriverInfoSize);
  _tagDRIVERINFO read;
  block.u32le(read.dwSize);
  ReadName(block, read.szName);
  block.skip(2);
  block.u32le(read.dwInterfaceType);
  block.u32le(read.dwMaxChannels);
  block.u32le(read.dwNumModels);
  ReadComParams(block, read.DefaultComParams);
  block.u32le(read.dwDriverID);
  ReadWords(block, read.dwChannelPageIDs);
  block.u16le(read.wNumDeviceWizardPages);
  block.u16le(read.wServerWord);
  ReadWords(block, read.dwDevicePageIDs);
  block.u32le(read.dwFlags);
  block.u32le(read.dwFamilyID);
  ReadName(block, read.szFamilyName);
  block.skip(2);
  block.u32le(read.dwBlockBufferSize);
  std::int32_t action = 0;
  block.i32le(action);
  read.DefaultAutoDBAction = static_cast<_tagAUTODBACTION>(action);
  info = read;
  return true;
}
