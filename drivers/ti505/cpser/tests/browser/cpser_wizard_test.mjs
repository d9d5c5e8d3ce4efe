// A 505 serial device made through the wizards in a real browser, read and written over a
// pseudo-terminal: a simulated controller holds the other end of the line, which the server
// takes for COM1; nexhost starts on an empty project; chromium (driven by puppeteer-core) adds a
// channel of the Simatic 505 driver and a device on it, choosing 1-based bits on the device's
// Addressing Options page. node-opcua's client reads V100 and its bit 16 (the most significant
// with 1-based, least-significant-first numbering) with Good quality, and writes V101, which the
// controller then holds.
//   node cpser_wizard_test.mjs PROGRAM_FOLDER PTY_CONTROLLER
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import { addChannel, addDevice, treeItem } from "../../../../../tests/end_to_end/main_window_page.mjs";
import { runOnPtyLine } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { readNodeValue, writeNodeValue } from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const ONE_BASED = 1011;
const [built, controller] = process.argv.slice(2);

await runOnPtyLine({ name: "cpser_wizard_test", built, device: controller, deviceArgs: ["nitp"] },
  async ({ page, opcua, url, device }) => {
    await addChannel(page, "Line", "Simatic 505");
    await addDevice(page, "Line", "PLC", { [ONE_BASED]: (selector) => page.click(selector) });
    await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

    const word = await readNodeValue(opcua, url, "ns=1;s=Line.PLC.V100");
    assert.equal(word.statusCode.name, "Good");
    assert.equal(word.value.value, 0x8001);
    const bit = await readNodeValue(opcua, url, "ns=1;s=Line.PLC.V100.16");
    assert.equal(bit.statusCode.name, "Good");
    assert.equal(bit.value.value, true);

    const written = await writeNodeValue(opcua, url, "ns=1;s=Line.PLC.V101", opcua.DataType.UInt16, 4321);
    assert.equal(written.name, "Good");
    await device.line(/V101=4321/, 20000);
  });
