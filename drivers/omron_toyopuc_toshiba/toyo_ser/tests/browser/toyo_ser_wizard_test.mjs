// A PC2-series controller read and written over a pseudo-terminal from a channel made in a real
// browser: a simulated controller at station 9 holds the other end of the line, which the server
// takes for COM1; nexhost starts on an empty project; chromium (driven by puppeteer-core) adds a
// channel of the Toyopuc Serial driver and a device on it (its one model, "PC2 Series") with
// device ID 11: IDs are entered in octal, as the station digits are sent.
// node-opcua's client reads D0100 with Good quality and writes D0101, which the controller then
// holds.
//   node toyo_ser_wizard_test.mjs PROGRAM_FOLDER PTY_CONTROLLER
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import { addChannel, addDevice, shownElement, treeItem, typeIntoShown } from "../../../../../tests/end_to_end/main_window_page.mjs";
import { readWhenGood, runOnPtyLine } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { writeNodeValue } from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const ID_EDIT = 1009;
const [built, controller] = process.argv.slice(2);

await runOnPtyLine({ name: "toyo_ser_wizard_test", built, device: controller }, async ({ page, opcua, url, device }) => {
  await addChannel(page, "Line", "Toyopuc Serial");
  await addDevice(page, "Line", "PLC", {
    [ID_EDIT]: async (selector) => typeIntoShown(await shownElement(page, selector), "11"),
  });
  await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

  const word = await readWhenGood(opcua, url, "ns=1;s=Line.PLC.D0100", 20);
  assert.equal(word.statusCode.name, "Good");
  assert.equal(word.value.value, 1234);
  const written = await writeNodeValue(opcua, url, "ns=1;s=Line.PLC.D0101", opcua.DataType.UInt16, 4321);
  assert.equal(written.name, "Good");
  await device.line(/D0101=4321/, 20000);
});
