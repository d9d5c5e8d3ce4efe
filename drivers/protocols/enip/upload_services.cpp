#include "drivers/protocols/enip/upload_services.h"

#include "drivers/protocols/enip/tag_services.h"
#include "platform/bytes/byte_writer.h"

namespace nx::enip {
namespace {

constexpr std::uint8_t kClassSegment = 0x20;
constexpr std::uint8_t kInstance16Segment = 0x25;
constexpr std::uint16_t kSymbolAttributes[] = {2, 7, 8, 1};

void AppendClassInstance(bytes::ByteWriter& writer, std::uint8_t classId, std::uint16_t instance) {
  writer.u8(kClassSegment);
  writer.u8(classId);
  writer.u8(kInstance16Segment);
  writer.u8(0);
  writer.u16le(instance);
}

std::vector<std::uint8_t> OnInstance(std::uint8_t service, std::uint8_t classId, std::uint16_t instance) {
  std::vector<std::uint8_t> out;
  bytes::ByteWriter writer(out);
  writer.u8(service);
  writer.u8(3);
  AppendClassInstance(writer, classId, instance);
  return out;
}

}  // namespace

std::vector<std::uint8_t> BuildSymbolList(std::span<const std::uint8_t> programSegment, std::uint16_t startInstance) {
  std::vector<std::uint8_t> out;
  bytes::ByteWriter writer(out);
  writer.u8(kServiceGetInstanceAttributeList);
  writer.u8(static_cast<std::uint8_t>((programSegment.size() + 7) / 2));
  writer.bytes(programSegment.data(), programSegment.size());
  if (programSegment.size() % 2 != 0) writer.u8(0);
  AppendClassInstance(writer, kClassSymbol, startInstance);
  writer.u16le(static_cast<std::uint16_t>(std::size(kSymbolAttributes)));
  for (const std::uint16_t attribute : kSymbolAttributes) writer.u16le(attribute);
  return out;
}

std::vector<std::uint8_t> BuildTemplateAttributes(std::uint16_t templateInstance) {
  return OnInstance(kServiceGetAttributesAll, kClassTemplate, templateInstance);
}

std::vector<std::uint8_t> BuildTemplateRead(std::uint16_t templateInstance, std::uint32_t offset, std::uint16_t count) {
  std::vector<std::uint8_t> out = OnInstance(kServiceReadTemplate, kClassTemplate, templateInstance);
  bytes::ByteWriter writer(out);
  writer.u32le(offset);
  writer.u16le(count);
  return out;
}

std::vector<std::uint8_t> BuildProgramInstances(std::uint16_t startInstance) {
  return OnInstance(kServiceListProgramInstances, kClassProgram, startInstance);
}

std::vector<std::uint8_t> BuildAttributeList(std::span<const ClassInstance> path,
                                             std::span<const std::uint16_t> attributes) {
  std::vector<std::uint8_t> out;
  bytes::ByteWriter writer(out);
  writer.u8(kServiceGetAttributeList);
  writer.u8(static_cast<std::uint8_t>(3 * path.size()));
  for (const ClassInstance& step : path) AppendClassInstance(writer, step.classId, step.instance);
  writer.u16le(static_cast<std::uint16_t>(attributes.size()));
  for (const std::uint16_t attribute : attributes) writer.u16le(attribute);
  return out;
}

}  // namespace nx::enip
