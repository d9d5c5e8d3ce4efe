// A FINS Ethernet channel and CS1 device made through the wizards in a real browser, read and
// written over loopback UDP: a simulated CS1 answers; nexhost starts on an empty project;
// chromium (driven by puppeteer-core) adds a channel of the Omron FINS Ethernet driver with the
// controller's port on its Communications Parameters page, and a CS1 on it with the
// controller's address as the device ID. node-opcua's client reads D100 with Good quality and
// writes D101, which the controller then holds.
//   node fins_wizard_test.mjs PROGRAM_FOLDER UDP_CONTROLLER
// (tests/end_to_end/device_program_page.mjs)
import { addChannel, addDevice, treeItem, typeInto } from "../../../../../tests/end_to_end/main_window_page.mjs";
import { runBesideNetworkDevice } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { readAndWriteCs1 } from "../../../common/fins/tests/browser/cs1_values.mjs";

const ID_EDIT = 1009;
const PORT_EDIT = 1000;
const MODEL_LIST = 2104;
const [built, controller] = process.argv.slice(2);

await runBesideNetworkDevice({ name: "fins_wizard_test", built, device: controller },
  async ({ page, opcua, url, device, port }) => {
    await addChannel(page, "Net", "Omron FINS Ethernet", {
      [`New Channel - Communications Parameters|${PORT_EDIT}`]: (selector) => typeInto(page, selector, port),
    });
    await addDevice(page, "Net", "PLC", {
      [MODEL_LIST]: (selector) => page.select(selector, "CS1"),
      [ID_EDIT]: (selector) => typeInto(page, selector, "127.0.0.1"),
    });
    await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

    await readAndWriteCs1(opcua, url, "Net.PLC", device);
  });
