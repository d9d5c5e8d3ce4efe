// Prints, for each address given on the command line, the symbolic request path that the
// st-ethernet-ip client builds for a Tag of that name, as hexadecimal bytes on a line.
'use strict';
const { Tag } = require('st-ethernet-ip');

for (const address of process.argv.slice(2)) {
  const tag = new Tag(address);
  console.log(tag.path.toString('hex'));
}
