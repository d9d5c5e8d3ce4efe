// A TIWAY channel and device made through the wizards in a real browser, read and written over
// a pseudo-terminal: a simulated MHIU host adapter holds the other end of the line, which the
// server takes for COM1; nexhost starts on an empty project; chromium (driven by
// puppeteer-core) adds a channel of the TIWAY Host Adapter driver, walking its wizard with the
// defaults (UNILINK, MHIU), and a device on it (secondary 1). node-opcua's client reads V100
// with Good quality and writes V101, which the secondary then holds.
//   node hiunet_wizard_test.mjs PROGRAM_FOLDER PTY_ADAPTER
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import { addChannel, addDevice, treeItem } from "../../../../../tests/end_to_end/main_window_page.mjs";
import { runOnPtyLine } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { readNodeValue, writeNodeValue } from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const [built, adapter] = process.argv.slice(2);

await runOnPtyLine({ name: "hiunet_wizard_test", built, device: adapter }, async ({ page, opcua, url, device }) => {
  await addChannel(page, "Network", "TIWAY Host Adapter");
  await addDevice(page, "Network", "Secondary");
  await page.waitForSelector(treeItem("Secondary"), { timeout: 30000 });

  const word = await readNodeValue(opcua, url, "ns=1;s=Network.Secondary.V100");
  assert.equal(word.statusCode.name, "Good");
  assert.equal(word.value.value, 4660);

  const written = await writeNodeValue(opcua, url, "ns=1;s=Network.Secondary.V101", opcua.DataType.UInt16, 4321);
  assert.equal(written.name, "Good");
  await device.line(/V101=4321/, 20000);
});
