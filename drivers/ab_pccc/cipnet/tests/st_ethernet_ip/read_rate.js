// Reads DINT tags from the controller at the address given for the milliseconds given, as fast
// as the st-ethernet-ip client goes, over one connected session, and prints the tags read:
//   read_rate.js ADDRESS MS symbolic COUNT         tags D0 .. D<COUNT-1>, in tag groups
//   read_rate.js ADDRESS MS block COUNT ELEMENTS   the DINT array Block in reads of ELEMENTS
'use strict';
const runMain = require('./run_main');
const { Controller, Tag, TagGroup } = require('st-ethernet-ip');

async function main([address, ms, mode, count, elements]) {
  const plc = new Controller(true);
  await plc.connect(address, 0, false);
  const total = Number(count);
  const reads = [];
  if (mode === 'symbolic') {
    const group = new TagGroup();
    for (let i = 0; i < total; ++i) group.add(new Tag(`D${i}`));
    reads.push({ run: () => plc.readTagGroup(group), tags: total });
  } else {
    const size = Number(elements);
    for (let first = 0; first < total; first += size) {
      const tag = new Tag(`Block[${first}]`, null, null, 0, 1, Math.min(size, total - first));
      reads.push({ run: () => plc.readTag(tag), tags: Math.min(size, total - first) });
    }
  }
  let read = 0;
  const end = Date.now() + Number(ms);
  while (Date.now() < end) {
    for (const one of reads) {
      await one.run();
      read += one.tags;
    }
  }
  console.log(read);
  await plc.disconnect();
}

runMain(main);
