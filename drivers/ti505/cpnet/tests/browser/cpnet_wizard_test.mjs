// A 505 Ethernet device made through the wizards in a real browser, read and written over
// loopback UDP: a simulated CP module answers; nexhost starts on an empty project; chromium
// (driven by puppeteer-core) adds a channel of the Simatic 505 Ethernet driver and a device on
// it, typing the module's address as the device ID and its port on the Communications page.
// node-opcua's client reads V100 with Good quality and writes V101, which the module then holds.
//   node cpnet_wizard_test.mjs PROGRAM_FOLDER UDP_MODULE
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import { addChannel, addDevice, treeItem, typeInto } from "../../../../../tests/end_to_end/main_window_page.mjs";
import { runBesideNetworkDevice } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { readNodeValue, writeNodeValue } from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const ID_EDIT = 1009;
const PORT_EDIT = 1000;
const [built, cpModule] = process.argv.slice(2);

await runBesideNetworkDevice({ name: "cpnet_wizard_test", built, device: cpModule },
  async ({ page, opcua, url, device, port }) => {
    await addChannel(page, "Net", "Simatic 505 Ethernet");
    await addDevice(page, "Net", "CP", {
      [ID_EDIT]: (selector) => typeInto(page, selector, "127.0.0.1"),
      [PORT_EDIT]: (selector) => typeInto(page, selector, port),
    });
    await page.waitForSelector(treeItem("CP"), { timeout: 30000 });

    const word = await readNodeValue(opcua, url, "ns=1;s=Net.CP.V100");
    assert.equal(word.statusCode.name, "Good");
    assert.equal(word.value.value, 1234);

    const written = await writeNodeValue(opcua, url, "ns=1;s=Net.CP.V101", opcua.DataType.UInt16, 4321);
    assert.equal(written.name, "Good");
    await device.line(/V101=4321/, 20000);
  });
