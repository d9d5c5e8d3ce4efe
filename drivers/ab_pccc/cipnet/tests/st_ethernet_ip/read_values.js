// Reads the tags named on the command line from the controller at the address given, first one
// by one and then all together as a tag group (one Multiple Service Packet), over a connected
// session of the st-ethernet-ip client; prints "single <name> <value>" for each, then
// "group <name> <value>" for each (a Boolean as 1 or 0), or the error on the error stream.
'use strict';
const runMain = require('./run_main');
const { Controller, Tag, TagGroup } = require('st-ethernet-ip');

function text(value) {
  return typeof value === 'boolean' ? (value ? '1' : '0') : String(value);
}

async function main([address, ...names]) {
  const plc = new Controller(true);
  await plc.connect(address, 0, false);
  for (const name of names) {
    const tag = new Tag(name);
    await plc.readTag(tag);
    console.log(`single ${name} ${text(tag.value)}`);
  }
  const group = new TagGroup();
  const tags = names.map((name) => new Tag(name));
  for (const tag of tags) group.add(tag);
  await plc.readTagGroup(group);
  for (let i = 0; i < names.length; ++i) console.log(`group ${names[i]} ${text(tags[i].value)}`);
  await plc.disconnect();
}

runMain(main);
