#!/usr/bin/env bash
# Runs scripts/check-kit-reuse on small trees: a tree whose drivers use the kit passes; each case
# adds one line that writes again what the kit or a protocol library gives and must fail with
# its rule named; the protocol libraries and the exceptions list pass what they are for.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-kit-reuse"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A driver that takes its keys, element types, word orders, BCD and grammars from the kit and the
# protocol libraries, and the kit and a protocol library that define them.
make_tree() {
  local tree=$1
  mkdir -p "$tree"/{scripts,drivers/modbus/drv_rtu,drivers/kit/blocks,drivers/protocols/common,drivers/protocols/modbus}
  mkdir -p "$tree"/{drivers/adkoyo/drv_dl,drivers/siemens/drv_s7_new,drivers/protocols/koyo,drivers/protocols/s7}
  cat > "$tree/drivers/modbus/drv_rtu/tags.cpp" <<'EOF'
void Place(CScanTag& record, int device, const Fields& f) {
  record.blockKey1 = kit::BlockKey(device, f.area, f.start);
  const kit::WideBlockKey key = kit::DeviceBlockKey(device, f.number, 40);
  record.blockKey1 = key.key1;
  kit::BlockSpot spot{.key = MelsecBlockKey(device, f.area, f.start)};
  spot.key = kit::BlockKey(device, 0, f.start, 1);
  const int type = ScalarType(record.dataType) + kArrayDataTypeOffset;
  const WordOrder order = protocols::WordOrderOf(f.highByteFirst, f.firstWordLow);
  constexpr WordOrder kLittleEndian{.highByteFirst = false, .lowWordFirst = true};
  const auto digits = protocols::ToBcd(f.value, 4);
}
DWORD MelsecBlockKey(int device, int area, int start) {
  return kit::BlockKey(device, area, start, 256);
}
EOF
  printf 'constexpr DWORD BlockKey(int device, int area, int start) { return (device * 8 + area) << 16 | start; }\n' \
    > "$tree/drivers/kit/blocks/block_placement.h"
  printf 'constexpr WordOrder WordOrderOf(bool h, bool w) { return {.highByteFirst = h, .lowWordFirst = w}; }\n' \
    > "$tree/drivers/protocols/common/word_order.h"
  printf 'std::uint64_t Bcd(std::uint64_t v) { return (v / 10) << 4 | v %% 10; }\n' > "$tree/drivers/protocols/common/bcd.cpp"
  printf 'constexpr WordOrder OrderOfOptions(std::uint32_t o) { return WordOrderFromBits(o, kOrderOptions); }\n' \
    > "$tree/drivers/protocols/modbus/words.h"
  printf 'constexpr std::u16string_view kPrefixes[] = {u"X", u"GX", u"GY"};\nbool Octal(char16_t c) { return c <= u%s; }\n' \
    "'7'" > "$tree/drivers/protocols/koyo/address_notation.cpp"
  printf 'inline constexpr FormatWord kRealWord{u"REAL", FormatKind::Float, true};\nconst auto w = u",S7TIME";\n' \
    > "$tree/drivers/protocols/s7/format_words.h"
  printf 'const auto real = u"REAL";  // a type name of another language\n' > "$tree/drivers/modbus/drv_rtu/import.cpp"
  printf '#include "drivers/protocols/s7/format_words.h"\n' > "$tree/drivers/siemens/drv_s7_new/addresses.cpp"
  printf '#include "drivers/protocols/koyo/address_notation.h"\n' > "$tree/drivers/adkoyo/drv_dl/addresses.cpp"
  printf '# exceptions\n' > "$tree/scripts/kit-reuse-allowed.txt"
}

. "$(dirname "$0")/tree_cases.sh"

make_tree "$work/clean"
"$script" "$work/clean" > "$work/clean.out" || fail "a tree that uses the kit: $(cat "$work/clean.out")"

# Each case: the file that gets the line, the line, the rule the script must name.
while IFS='~' read -r file line rule; do
  new_case "$file"
  printf '%s\n' "$line" >> "$tree/$file"
  expect_fault "$tree" "$file" "[$rule]" "$file with '$line'"
done <<'CASES'
drivers/modbus/drv_rtu/engine.cpp~  int m_attemptsLeft = 3;~attempt-counter
drivers/modbus/drv_rtu/engine.cpp~  for (int attempt = 0; attempt < device->GetAttempts(); ++attempt) {~attempt-counter
drivers/modbus/drv_rtu/engine.h~  using UnderTable = std::function<void(Fn)>;~under-table
drivers/modbus/drv_rtu/tags.cpp~  record.blockKey1 = static_cast<DWORD>(device) << 16 | start;~block-key
drivers/modbus/drv_rtu/tags.cpp~  spot.key = device << 8 | code;~block-key
drivers/modbus/drv_rtu/tags.cpp~  const kit::BlockSpot spot{.key = (device & 0xFF) << 24 | area << 16, .offset = 0};~block-key
drivers/modbus/drv_rtu/tags.cpp~DWORD SerialBlockKey(int device, int area) { return device << 20 | area; }~block-key
drivers/modbus/drv_rtu/tags.cpp~  const int type = record.dataType >= 20 ? record.dataType - kArrayDataTypeOffset : record.dataType;~element-type
drivers/modbus/drv_rtu/tags.cpp~  if (type >= 20) type -= 20;~element-type
drivers/modbus/drv_rtu/tags.cpp~  switch (type % DATATYPE_STRING_ARRAY) {~element-type
drivers/modbus/drv_rtu/tags.cpp~constexpr int kArrayTypeBase = 20; int Base(int t) { return t - kArrayTypeBase; }~element-type
drivers/modbus/drv_rtu/driver.cpp~void drv_Tick(CChannelContext* c) { g_channels.Tick(c); }~slot-hook
drivers/modbus/drv_rtu/tags.cpp~  return WordOrder{.highByteFirst = true, .lowWordFirst = f.firstWordLow != 0};~word-order
drivers/modbus/drv_rtu/tags.cpp~  return {.highByteFirst = (f.options & kByteOrder) != 0, .lowWordFirst = true};~word-order
drivers/modbus/drv_rtu/tags.cpp~  return protocols::WordOrderFromBits(f.options, kBits);~word-order
drivers/modbus/drv_rtu/tags.cpp~  WordOrder order; order.lowWordFirst = f.firstWordLow;~word-order
drivers/modbus/drv_rtu/tags.cpp~  return static_cast<BYTE>(((value / 10) << 4) | (value % 10));~bcd-codec
drivers/modbus/drv_rtu/tags.cpp~  return (bcd & 0x0F) + (bcd >> 4) * 10;~bcd-codec
drivers/protocols/modbus/clock.cpp~  return (two / 10) << 4 | two % 10;~bcd-codec
drivers/adkoyo/drv_dl/addresses.cpp~  if (c < u'0' || c > u'7') return false;~directlogic-notation
drivers/modbus/drv_rtu/hints.cpp~  constexpr const WCHAR* kAreas[] = {u"X", u"Y", u"GX", u"GY"};~directlogic-notation
drivers/protocols/s7/addresses.cpp~  constexpr const WCHAR* kAreas[] = {u"GX", u"GY"};~directlogic-notation
drivers/modbus/drv_rtu/import.cpp~  if (rest.ends_with(u",REAL")) format = Float;~s7-format-words
drivers/siemens/drv_s7_new/addresses.cpp~  {u"DB", u"KT", 4094, DATATYPE_LONG},~s7-format-words
drivers/siemens/drv_s7_new/addresses.cpp~  if (suffix == u"REAL") return DATATYPE_FLOAT;~s7-format-words
drivers/protocols/koyo/format.cpp~  const auto word = u",S7TIME";~s7-format-words
CASES

# The exceptions: a line of the list lets its file's rule pass, a reason is required, and a line
# that allows nothing fails.
tree="$work/allowed1"
make_tree "$tree"
printf '  spot.key = device << 8 | code;\n' >> "$tree/drivers/modbus/drv_rtu/tags.cpp"
printf 'drivers/modbus/drv_rtu/tags.cpp:block-key  its layout is read back\n' >> "$tree/scripts/kit-reuse-allowed.txt"
"$script" "$tree" > "$tree.out" || fail "an allowed block key: $(cat "$tree.out")"
tree="$work/allowed2"
make_tree "$tree"
printf 'drivers/modbus/drv_rtu/tags.cpp:block-key\n' >> "$tree/scripts/kit-reuse-allowed.txt"
if "$script" "$tree" > "$tree.out" || ! grep -qF "'<path>:<rule>  <reason>' expected" "$tree.out"; then
  fail "an exception without its reason: $(cat "$tree.out")"
fi
tree="$work/allowed3"
make_tree "$tree"
printf 'drivers/modbus/drv_rtu/tags.cpp:word-order  no more\n' >> "$tree/scripts/kit-reuse-allowed.txt"
if "$script" "$tree" > "$tree.out" || ! grep -qF "allows nothing any more" "$tree.out"; then
  fail "an exception that allows nothing: $(cat "$tree.out")"
fi

finish "check-kit-reuse cases"
