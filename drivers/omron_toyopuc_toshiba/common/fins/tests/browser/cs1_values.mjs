// What the FINS drivers' browser tests ask of a simulated CS1 made through the wizards, through
// node-opcua's client: D100 read with Good quality and the value 1234 (read again while the
// device's first answer is still to come), then D101 written with 4321, which the simulator
// prints as "D101=4321" once it holds it.
import assert from "node:assert/strict";
import { readNodeValue, writeNodeValue } from "../../../../../../plugins/uabridge/tests/client/ua_program.mjs";

export async function readAndWriteCs1(opcua, url, device, simulator) {
  let word = await readNodeValue(opcua, url, `ns=1;s=${device}.D100`);
  for (let tries = 0; tries < 20 && word.statusCode.name !== "Good"; ++tries) {
    await new Promise((done) => setTimeout(done, 250));
    word = await readNodeValue(opcua, url, `ns=1;s=${device}.D100`);
  }
  assert.equal(word.statusCode.name, "Good");
  assert.equal(word.value.value, 1234);

  const written = await writeNodeValue(opcua, url, `ns=1;s=${device}.D101`, opcua.DataType.UInt16, 4321);
  assert.equal(written.name, "Good");
  await simulator.line(/D101=4321/, 20000);
}
