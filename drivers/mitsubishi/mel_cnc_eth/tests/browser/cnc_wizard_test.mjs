// A CNC Ethernet channel and C64 device made through the wizards in a real browser, read and
// written over loopback UDP: a simulated C64 answers; nexhost starts on an empty project;
// chromium (driven by puppeteer-core) adds a channel of the Mitsubishi CNC Ethernet driver, and
// a C64 on it with the CNC's address as the device ID and its port on the Network Parameters
// page. node-opcua's client reads D100 with Good quality and writes D101, which the CNC then
// holds.
//   node cnc_wizard_test.mjs PROGRAM_FOLDER UDP_CNC
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import { addChannel, addDevice, treeItem, typeInto } from "../../../../../tests/end_to_end/main_window_page.mjs";
import { readWhenGood, runBesideNetworkDevice } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { writeNodeValue } from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const ID_EDIT = 1009;
const PORT_EDIT = 1002;
const [built, cnc] = process.argv.slice(2);

await runBesideNetworkDevice({ name: "cnc_wizard_test", built, device: cnc },
  async ({ page, opcua, url, device, port }) => {
    await addChannel(page, "Net", "Mitsubishi CNC Ethernet");
    // The one model, C64, needs no choosing.
    await addDevice(page, "Net", "CNC", {
      [ID_EDIT]: (selector) => typeInto(page, selector, "127.0.0.1"),
      [`New Device - Network Parameters|${PORT_EDIT}`]: (selector) => typeInto(page, selector, port),
    });
    await page.waitForSelector(treeItem("CNC"), { timeout: 30000 });

    const word = await readWhenGood(opcua, url, "ns=1;s=Net.CNC.D100");
    assert.equal(word.statusCode.name, "Good");
    assert.equal(word.value.value, 1234);
    const written = await writeNodeValue(opcua, url, "ns=1;s=Net.CNC.D101", opcua.DataType.Int16, 4321);
    assert.equal(written.name, "Good");
    await device.line(/D101=4321/, 20000);
  });
