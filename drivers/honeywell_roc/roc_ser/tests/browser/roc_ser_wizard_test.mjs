// A FloBoss 407 read over a pseudo-terminal from a device made in a real browser: a simulated
// FloBoss holds the other end of the line, which the server takes for COM1; nexhost starts on an
// empty project; chromium (driven by puppeteer-core) adds a channel of the Fisher ROC Serial
// driver and a FloBoss407 device on it through the driver's five wizard pages. On the Address
// Specification page a destination unit equal to the host's is refused with its message before
// the unit's own (240) is taken. node-opcua's client then reads the Float 1-0.13 with Good
// quality.
//   node roc_ser_wizard_test.mjs PROGRAM_FOLDER PTY_FLO_BOSS
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import {
  addChannel, addDevice, answerWindow, control, fieldValue, shownElement, treeItem, typeIntoShown, wizard,
} from "../../../../../tests/end_to_end/main_window_page.mjs";
import { readWhenGood, runOnPtyLine } from "../../../../../tests/end_to_end/device_program_page.mjs";

const MODEL_LIST = 2104;
const HOST_UNIT = 1001;
const DEVICE_UNIT = 1003;
const IDOK = 1;
const ID_WIZNEXT = 0x3024;
const boxSaying = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;
const [built, flowComputer] = process.argv.slice(2);

await runOnPtyLine({ name: "roc_ser_wizard_test", built, device: flowComputer }, async ({ page, opcua, url }) => {
  await addChannel(page, "Line", "Fisher ROC Serial");
  await addDevice(page, "Line", "FB", {
    [MODEL_LIST]: async (selector) => assert.deepEqual(await page.select(selector, "FloBoss407"), ["FloBoss407"]),
    [`New Device - Address Specification|${DEVICE_UNIT}`]: async (selector) => {
      assert.equal(await fieldValue(await shownElement(page, `${wizard} ${control(HOST_UNIT)}`)), "1");
      await typeIntoShown(await shownElement(page, selector), "1");
      await (await shownElement(page, `${wizard} ${control(ID_WIZNEXT)}`)).click();
      await answerWindow(page, boxSaying("The Host and Destination addresses must be different"), IDOK);
      await typeIntoShown(await shownElement(page, selector), "240");
    },
  });
  await page.waitForSelector(treeItem("FB"), { timeout: 30000 });

  const flow = await readWhenGood(opcua, url, "ns=1;s=Line.FB.1-0.13", 40);
  assert.equal(flow.statusCode.name, "Good");
  assert.equal(flow.value.value, 3.125);
});
