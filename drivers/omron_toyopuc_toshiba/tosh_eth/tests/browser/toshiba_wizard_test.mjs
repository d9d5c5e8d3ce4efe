// A Toshiba Ethernet channel and T3 device made through the wizards in a real browser, read and
// written over loopback UDP: a simulated T3 answers; nexhost starts on an empty project;
// chromium (driven by puppeteer-core) adds a channel of the Toshiba Ethernet driver and a T3 on
// it with the controller's address as its device ID and the controller's port on the device's
// Communications page. node-opcua's client reads D100 with Good quality and writes D101, which
// the controller then holds.
//   node toshiba_wizard_test.mjs PROGRAM_FOLDER UDP_CONTROLLER
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import { addChannel, addDevice, treeItem, typeInto } from "../../../../../tests/end_to_end/main_window_page.mjs";
import { readWhenGood, runBesideNetworkDevice } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { writeNodeValue } from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const ID_EDIT = 1009;
const MODEL_LIST = 2104;
const PORT_EDIT = 1000;
const [built, controller] = process.argv.slice(2);

await runBesideNetworkDevice({ name: "toshiba_wizard_test", built, device: controller },
  async ({ page, opcua, url, device, port }) => {
    await addChannel(page, "Net", "Toshiba Ethernet", {});
    await addDevice(page, "Net", "PLC", {
      [MODEL_LIST]: (selector) => page.select(selector, "T3"),
      [ID_EDIT]: (selector) => typeInto(page, selector, "127.0.0.1"),
      [`New Device - Communications|${PORT_EDIT}`]: (selector) => typeInto(page, selector, port),
    });
    await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

    const word = await readWhenGood(opcua, url, "ns=1;s=Net.PLC.D100");
    assert.equal(word.statusCode.name, "Good");
    assert.equal(word.value.value, 1234);
    const written = await writeNodeValue(opcua, url, "ns=1;s=Net.PLC.D101", opcua.DataType.UInt16, 4321);
    assert.equal(written.name, "Good");
    await device.line(/D101=4321/, 20000);
  });
