// Reads the DINT tag named on the command line from the controller at the address given, writes
// the value given and reads it back, over a connected session (Forward Open) of the
// st-ethernet-ip client; prints "<before> <after>", or the error on the error stream.
'use strict';
const runMain = require('./run_main');
const { Controller, Tag } = require('st-ethernet-ip');

async function main([address, name, value]) {
  const plc = new Controller(true);
  await plc.connect(address, 0, false);
  const tag = new Tag(name);
  await plc.readTag(tag);
  const before = tag.value;
  await plc.writeTag(tag, Number(value));
  await plc.readTag(tag);
  console.log(`${before} ${tag.value}`);
  await plc.disconnect();
}

runMain(main);
