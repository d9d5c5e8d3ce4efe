// A FINS serial channel and CS1 device made through the wizards in a real browser, read and
// written over a pseudo-terminal: a simulated CS1 holds the other end of the Host Link line,
// which the server takes for COM1; nexhost starts on an empty project; chromium (driven by
// puppeteer-core) adds a channel of the Omron FINS Serial driver, walking its wizard with the
// driver's line settings, and a CS1 on it (the default ID 0.0.0), its request size chosen on the
// driver's page, from which Next leads to the summary and Finish. node-opcua's client reads D100
// with Good quality and writes D101, which the controller then holds.
//   node fins_serial_wizard_test.mjs PROGRAM_FOLDER PTY_CONTROLLER
// (tests/end_to_end/device_program_page.mjs)
import { addChannel, addDevice, treeItem } from "../../../../../tests/end_to_end/main_window_page.mjs";
import { runOnPtyLine } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { readAndWriteCs1 } from "../../../common/fins/tests/browser/cs1_values.mjs";

const MODEL_LIST = 2104;
const REQUEST_SIZE_LIST = 1003;
const [built, controller] = process.argv.slice(2);

await runOnPtyLine({ name: "fins_serial_wizard_test", built, device: controller }, async ({ page, opcua, url, device }) => {
  await addChannel(page, "Line", "Omron FINS Serial");
  await addDevice(page, "Line", "PLC", {
    [MODEL_LIST]: (selector) => page.select(selector, "CS1"),
    // The timing page's attempts edit has the list's ID too.
    [`New Device - Communication Parameters|${REQUEST_SIZE_LIST}`]: (selector) =>
      page.select(`${selector}:is(select)`, "256"),
  });
  await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

  await readAndWriteCs1(opcua, url, "Line.PLC", device);
});
