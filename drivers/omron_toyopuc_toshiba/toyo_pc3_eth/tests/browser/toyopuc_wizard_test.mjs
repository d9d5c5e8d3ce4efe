// A Toyopuc Ethernet channel and PC3 device made through the wizards in a real browser, read and
// written through a relay hop over loopback TCP: a simulated PC3 answers; nexhost starts on an
// empty project; chromium (driven by puppeteer-core) adds a channel of the Toyopuc Ethernet
// driver and a PC3 on it with the controller's address and the relay path [P1,L2,S3] as its
// device ID and the controller's port on the device's Port page. node-opcua's client reads
// P1-D0100 with Good quality and writes P1-D0101, which the controller then holds; every
// request went through the hop.
//   node toyopuc_wizard_test.mjs PROGRAM_FOLDER TCP_CONTROLLER
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import { addChannel, addDevice, treeItem, typeInto } from "../../../../../tests/end_to_end/main_window_page.mjs";
import { readWhenGood, runBesideNetworkDevice } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { writeNodeValue } from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const ID_EDIT = 1009;
const MODEL_LIST = 2104;
const PORT_EDIT = 5001;
const [built, controller] = process.argv.slice(2);

await runBesideNetworkDevice({ name: "toyopuc_wizard_test", built, device: controller },
  async ({ page, opcua, url, device, port }) => {
    await addChannel(page, "Net", "Toyopuc Ethernet PC3/PC2", {});
    await addDevice(page, "Net", "PLC", {
      [MODEL_LIST]: (selector) => page.select(selector, "PC3 Device"),
      [ID_EDIT]: (selector) => typeInto(page, selector, "127.0.0.1[P1,L2,S3]"),
      [`New Device - Timeout|${PORT_EDIT}`]: (selector) => typeInto(page, selector, port),
    });
    await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

    const word = await readWhenGood(opcua, url, "ns=1;s=Net.PLC.P1-D0100");
    assert.equal(word.statusCode.name, "Good");
    assert.equal(word.value.value, 1234);
    await device.line(/hops: 18\/3/, 20000);
    const written = await writeNodeValue(opcua, url, "ns=1;s=Net.PLC.P1-D0101", opcua.DataType.UInt16, 4321);
    assert.equal(written.name, "Good");
    await device.line(/P1-D0101=4321/, 20000);
  });
