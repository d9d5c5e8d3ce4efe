#!/usr/bin/env bash
# Runs scripts/check-layering on small trees: a tree that keeps the layers passes; each case
# adds one include to it and must fail with its rule named.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layering"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree that keeps the layers: every library includes what lies below it, and a driver its
# family's shared code, the framework, the kit, the protocol libraries and its own folder.
make_tree() {
  local tree=$1
  mkdir -p "$tree"/{platform/win,common/values,server/model/tags,server/widgets,drivers/vallib_3,drivers/modbus/common}
  mkdir -p "$tree"/{drivers/modbus/drv_rtu,drivers/modbus/drv_tcp,drivers/modbus/tests,wrappers/resolver/tests}
  mkdir -p "$tree"/{drivers/kit/transport,drivers/kit/text,drivers/protocols/common,drivers/protocols/modbus/tests,drivers/dbsim/sim_common}
  printf '#pragma once\n' > "$tree/platform/win/types.h"
  printf '#include "platform/win/types.h"\n' > "$tree/common/values/value.h"
  printf '#include "server/widgets/list.h"\n#include "common/values/value.h"\n' > "$tree/server/model/tags/tag.cpp"
  printf '#include "platform/win/types.h"\n' > "$tree/server/widgets/list.h"
  printf '#include "common/values/value.h"\n' > "$tree/drivers/vallib_3/framework.h"
  printf '#include "drivers/vallib_3/framework.h"\n' > "$tree/drivers/modbus/common/frames.h"
  printf '#include "drivers/vallib_3/framework.h"\n' > "$tree/drivers/kit/transport/serial_master.h"
  printf '#include <cstdint>\n' > "$tree/drivers/protocols/common/bits.h"
  printf '#include "drivers/protocols/common/bits.h"\n' > "$tree/drivers/protocols/modbus/pdu.h"
  printf '#include <sys/socket.h>\n#include <chrono>\n#include "drivers/protocols/modbus/pdu.h"\n' \
    > "$tree/drivers/protocols/modbus/tests/peer_test.cpp"
  printf '#include "drivers/vallib_3/framework.h"\n#include "drivers/protocols/common/bits.h"\n' \
    > "$tree/drivers/kit/text/cursor.h"
  printf '#include "drivers/vallib_3/framework.h"\n' > "$tree/drivers/dbsim/sim_common/sim.h"
  printf '#include "drivers/modbus/common/frames.h"\n#include "drivers/modbus/drv_rtu/rtu.h"\n' \
    > "$tree/drivers/modbus/drv_rtu/rtu.cpp"
  printf '#include "drivers/kit/text/cursor.h"\n#include "drivers/protocols/modbus/pdu.h"\n' \
    >> "$tree/drivers/modbus/drv_rtu/rtu.cpp"
  printf '#include "drivers/kit/transport/serial_master.h"\n' >> "$tree/drivers/modbus/drv_rtu/rtu.cpp"
  printf '#pragma once\n' > "$tree/drivers/modbus/drv_rtu/rtu.h"
  printf '#include "drivers/modbus/drv_rtu/rtu.h"\n' > "$tree/drivers/modbus/tests/family_test.cpp"
  # A driver of another family that reads Modbus over TCP through the kit's channel object.
  mkdir -p "$tree"/{drivers/kit/modbus_tcp,drivers/hc900/drv_hc900}
  printf '#include "drivers/vallib_3/framework.h"\n' > "$tree/drivers/kit/modbus_tcp/modbus_tcp_channel.h"
  printf '#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"\n' > "$tree/drivers/hc900/drv_hc900/driver.cpp"
  printf '#pragma once\n' > "$tree/wrappers/resolver/query.h"
  mkdir -p "$tree"/{tools/txnedit/model,drivers/usercfg/txndrv}
  printf '#include "common/values/value.h"\n' > "$tree/tools/txnedit/model/profile.h"
  printf '#include "tools/txnedit/model/profile.h"\n' > "$tree/drivers/usercfg/txndrv/driver.cpp"
  printf '#include "tools/txnedit/model/profile.h"\n' > "$tree/tools/txnedit/editor.h"
  printf '#include "wrappers/resolver/query.h"\n' > "$tree/wrappers/resolver/tests/query_test.cpp"
  mkdir -p "$tree/plugins/logger"
  printf '#include "common/values/value.h"\n' > "$tree/plugins/logger/logger.cpp"
  # The shared Modbus simulator that two families test against, the Modbus family's own Modbus
  # Plus simulator, included by the family's tests and by the tree-wide tests.
  mkdir -p "$tree"/{tests/sim/modbus,drivers/modbus/tests/sim/mbplus,drivers/modbus/drv_tcp/tests}
  mkdir -p "$tree"/{drivers/hc900/drv_hc900/tests,tests/end_to_end}
  printf '#pragma once\n' > "$tree/tests/sim/modbus/mbap_sim.h"
  printf '#pragma once\n' > "$tree/drivers/modbus/tests/sim/mbplus/adapters.h"
  printf '#include "tests/sim/modbus/mbap_sim.h"\n' > "$tree/drivers/modbus/drv_tcp/tests/tcp_test.cpp"
  printf '#include "drivers/modbus/tests/sim/mbplus/adapters.h"\n' >> "$tree/drivers/modbus/drv_tcp/tests/tcp_test.cpp"
  printf '#include "tests/sim/modbus/mbap_sim.h"\n' > "$tree/drivers/hc900/drv_hc900/tests/driver_test.cpp"
  printf '#include "drivers/modbus/tests/sim/mbplus/adapters.h"\n' > "$tree/tests/end_to_end/mbplus_test.cpp"
  layout_table > "$tree/README.md"
  for family in modbus dbsim usercfg hc900; do printf '# %s\n' "$family" > "$tree/drivers/$family/README.md"; done
}

# The README's layout table of that tree: every top folder and every folder of drivers/,
# plugins/ and tools/.
layout_table() {
  printf '# tree\n\n## Layout\n\n| folder | holds |\n|---|---|\n'
  printf '| `platform/` | |\n| `common/` | |\n| `server/model/` | |\n| `wrappers/` | |\n'
  printf '| `drivers/` | `vallib_3`, `kit`, `protocols/`, `modbus/`, `dbsim/`, `usercfg`, `hc900` |\n'
  printf '| `plugins/` | `logger` |\n| `tools/` | `txnedit` |\n| `tests/` | `sim`, `end_to_end` |\n\n## Building\n'
}

. "$(dirname "$0")/tree_cases.sh"

make_tree "$work/clean"
"$script" "$work/clean" > "$work/clean.out" || fail "a tree that keeps the layers: $(cat "$work/clean.out")"

# Each case: the file that gets the include, the include as written, the rule the script must name.
while IFS='|' read -r file include rule; do
  new_case "$file"
  printf '#include %s\n' "$include" >> "$tree/$file"
  expect_fault "$tree" "$file" "$rule" "$file including $include"
done <<'CASES'
platform/win/types.h|"server/model/tags/tag.h"|platform/ includes only platform/
platform/win/types.h|"common/values/value.h"|platform/ includes only platform/
common/values/value.h|"drivers/vallib_3/framework.h"|common/ includes only platform/ and common/
server/widgets/list.h|"server/model/tags/tag.h"|server/widgets/ includes nothing else of server/
server/model/tags/tag.cpp|"server/ui/main_window.h"|server/model/ includes of server/ only the model and the widgets
drivers/modbus/drv_rtu/rtu.cpp|"server/model/tags/tag.h"|drivers/ never include server/
drivers/modbus/drv_rtu/rtu.cpp|"drivers/modbus/drv_tcp/tcp.h"|a driver includes no other driver's folder
drivers/modbus/common/frames.h|"drivers/modbus/drv_tcp/tcp.h"|a driver includes no other driver's folder
drivers/vallib_3/framework.h|"drivers/modbus/drv_rtu/rtu.h"|a driver includes no other driver's folder
drivers/kit/transport/serial_master.h|"drivers/modbus/drv_rtu/rtu.h"|a driver includes no other driver's folder
drivers/modbus/drv_rtu/rtu.cpp|"drivers/dbsim/sim_common/sim.h"|a driver includes only its own family's shared code
drivers/modbus/common/frames.h|"drivers/dbsim/sim_common/sim.h"|a driver includes only its own family's shared code
drivers/kit/text/cursor.h|"drivers/modbus/common/frames.h"|a driver includes only its own family's shared code
drivers/protocols/modbus/pdu.h|"drivers/modbus/common/frames.h"|a driver includes only its own family's shared code
drivers/hc900/drv_hc900/driver.cpp|"drivers/modbus/common/frames.h"|a driver includes only its own family's shared code
drivers/protocols/modbus/pdu.h|<sys/socket.h>|drivers/protocols/ is pure
drivers/protocols/common/bits.h|<chrono>|drivers/protocols/ is pure
drivers/protocols/modbus/pdu.h|"platform/net/socket.h"|drivers/protocols/ is pure
drivers/protocols/modbus/pdu.h|"platform/win/clock.h"|drivers/protocols/ is pure
drivers/protocols/modbus/pdu.h|"drivers/vallib_3/framework.h"|drivers/protocols/ is pure
drivers/protocols/common/bits.h|"drivers/kit/text/cursor.h"|drivers/protocols/ is pure
drivers/modbus/drv_rtu/rtu.cpp|"wrappers/resolver/query.h"|their interface headers are in common/contract
server/model/tags/tag.cpp|"wrappers/resolver/query.h"|their interface headers are in common/contract
server/model/tags/tag.cpp|<sys/socket.h>|OS headers outside platform/
server/opc/groups/opc_group.cpp|"server/project/project.h"|server/dde/ reach the project through their interfaces only
server/dde/dde_server.cpp|"server/project/project_lock.h"|server/dde/ reach the project through their interfaces only
tools/txnedit/model/profile.h|"drivers/vallib_3/framework.h"|the definition model includes only platform/, common/ and itself
tools/txnedit/model/profile.h|"server/model/tags/tag.h"|the definition model includes only platform/, common/ and itself
drivers/modbus/drv_rtu/rtu.cpp|"tools/txnedit/model/profile.h"|of tools/, drivers include only the definition model
drivers/usercfg/txndrv/driver.cpp|"tools/txnedit/editor.h"|of tools/, drivers include only the definition model
common/values/value.h|"tools/txnedit/model/profile.h"|common/ includes only platform/ and common/
plugins/logger/logger.cpp|"drivers/vallib_3/framework.h"|plug-ins include nothing of the driver framework
drivers/hc900/drv_hc900/tests/driver_test.cpp|"drivers/modbus/tests/sim/mbplus/adapters.h"|a family's simulators are included only from within the family
server/model/tags/tests/tag_test.cpp|"drivers/modbus/tests/sim/mbplus/adapters.h"|a family's simulators are included only from within the family
tests/sim/modbus/mbap_sim.h|"drivers/modbus/tests/sim/mbplus/adapters.h"|a family's simulators are included only from within the family
CASES

# README cases: a folder the layout table does not name, and a README without the table.
tree="$work/readme1"
make_tree "$tree"
mkdir -p "$tree/drivers/newfamily"
if "$script" "$tree" > "$tree.out" || ! grep -qF "misses these folders: drivers/newfamily" "$tree.out"; then
  fail "a driver family missing from the layout table: $(cat "$tree.out")"
fi
tree="$work/readme2"
make_tree "$tree"
printf '# tree\n' > "$tree/README.md"
if "$script" "$tree" > "$tree.out" || ! grep -qF 'has no "## Layout" table' "$tree.out"; then
  fail "a README without a layout table: $(cat "$tree.out")"
fi

tree="$work/readme3"
make_tree "$tree"
rm "$tree/drivers/hc900/README.md"
if "$script" "$tree" > "$tree.out" || ! grep -qF "drivers/hc900 has no README.md" "$tree.out"; then
  fail "a driver family without its README: $(cat "$tree.out")"
fi
tree="$work/readme4"
make_tree "$tree"
sed -i "s/| \`tools\/\` | \`txnedit\` |/| \`tools\/\` | \`txnedit\`, the editor so far |/" "$tree/README.md"
printf '| `schemas/` | %0301d |\n' 0 > "$tree/long_row"
sed -i "/^| \`tools\/\`/r $tree/long_row" "$tree/README.md"
if "$script" "$tree" > "$tree.out" || ! grep -qF "over 300 characters" "$tree.out" || ! grep -qF "so far" "$tree.out"; then
  fail "a layout row too long and one that says so far: $(cat "$tree.out")"
fi

# A folder of tests/sim that only one family includes belongs in the family's tests/sim; the
# tree-wide tests do not count as a second family.
tree="$work/sim1"
make_tree "$tree"
rm "$tree/drivers/hc900/drv_hc900/tests/driver_test.cpp"
printf '#include "tests/sim/modbus/mbap_sim.h"\n' >> "$tree/tests/end_to_end/mbplus_test.cpp"
if "$script" "$tree" > "$tree.out" ||
   ! grep -qF "tests/sim/modbus is a simulator of drivers/modbus only: it belongs in drivers/modbus/tests/sim" "$tree.out"; then
  fail "a simulator of tests/sim that one family includes: $(cat "$tree.out")"
fi

# A folder of drivers/ with more than 60 source files of its own fails; its tests do not count.
tree="$work/crowded1"
make_tree "$tree"
for i in $(seq 1 61); do printf '#pragma once\n' > "$tree/drivers/modbus/drv_tcp/tests/case_$i.h"; done
for i in $(seq 1 60); do printf '#pragma once\n' > "$tree/drivers/modbus/drv_tcp/part_$i.h"; done
"$script" "$tree" > "$tree.out" || fail "a driver folder of 60 source files and its tests: $(cat "$tree.out")"
printf '#pragma once\n' > "$tree/drivers/modbus/drv_tcp/part_61.cpp"
if "$script" "$tree" > "$tree.out" || ! grep -qF "drivers/modbus/drv_tcp (61 source files)" "$tree.out"; then
  fail "a driver folder of 61 source files: $(cat "$tree.out")"
fi

finish "check-layering cases"
