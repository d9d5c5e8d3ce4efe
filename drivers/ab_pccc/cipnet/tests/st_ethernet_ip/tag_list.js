// Reads the controller's tag list (controller scope, then every program's) from the controller
// at the address given with the st-ethernet-ip client; prints one line a symbol,
// "<program or empty>|<name>|<type code in hex>", or the error on the error stream.
'use strict';
const { Controller, TagList } = require('st-ethernet-ip');

async function main([address]) {
  const plc = new Controller(true);
  await plc.connect(address, 0, false);
  const list = new TagList();
  await plc.getControllerTagList(list);
  for (const tag of list.tags) console.log(`${tag.program || ''}|${tag.name}|${tag.type.code.toString(16)}`);
  await plc.disconnect();
}

main(process.argv.slice(2)).then(
  () => process.exit(0),
  (error) => {
    console.error(error && error.stack ? error.stack : error);
    process.exit(1);
  });
