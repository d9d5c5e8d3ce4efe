// A ROC809 read over a pseudo-terminal from a device made in a real browser: a simulated ROC809
// holds the other end of the line, which the server takes for COM1; nexhost starts on an empty
// project; chromium (driven by puppeteer-core) adds a channel of the Fisher ROC Plus Serial
// driver, whose model list holds exactly ROC809 and ROC827, and a ROC809 device on it through
// the driver's five wizard pages. On the Operator Identification page a two-letter operator is
// refused with its message before the unit's own (LOI) is taken. node-opcua's client then reads
// the clock's year 136-0.5 with Good quality; the device's tags generated from the unit with
// "Generate now" hold the year among the clock's, read Good too.
//   node rocplus_ser_wizard_test.mjs PROGRAM_FOLDER PTY_ROC809
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import {
  addChannel, addDevice, answerWindow, control, generateTagsNow, shownElement, treeItem, typeIntoShown, wizard,
} from "../../../../../tests/end_to_end/main_window_page.mjs";
import { readWhenGood, runOnPtyLine } from "../../../../../tests/end_to_end/device_program_page.mjs";

const MODEL_LIST = 2104;
const USER_NAME = 1025;
const IDOK = 1;
const ID_WIZNEXT = 0x3024;
const boxSaying = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;
const [built, flowComputer] = process.argv.slice(2);

await runOnPtyLine({ name: "rocplus_ser_wizard_test", built, device: flowComputer }, async ({ page, opcua, url }) => {
  await addChannel(page, "Line", "Fisher ROC Plus Serial");
  await addDevice(page, "Line", "Unit", {
    [MODEL_LIST]: async (selector) => {
      const models = await page.$$eval(`${selector} option`, (options) => options.map((o) => o.textContent.trim()));
      assert.deepEqual(models, ["ROC809", "ROC827"]);
      assert.deepEqual(await page.select(selector, "ROC809"), ["ROC809"]);
    },
    [`New Device - Operator Identification|${USER_NAME}`]: async (selector) => {
      await typeIntoShown(await shownElement(page, selector), "LO");
      await (await shownElement(page, `${wizard} ${control(ID_WIZNEXT)}`)).click();
      await answerWindow(page, boxSaying("Operator ID must be 3 characters"), IDOK);
      await typeIntoShown(await shownElement(page, selector), "LOI");
    },
  });
  await page.waitForSelector(treeItem("Unit"), { timeout: 30000 });

  const year = await readWhenGood(opcua, url, "ns=1;s=Line.Unit.136-0.5", 40);
  assert.equal(year.statusCode.name, "Good");
  assert.equal(year.value.value, 2007);

  await generateTagsNow(page, "Unit");
  const generated = await readWhenGood(opcua, url, "ns=1;s=Line.Unit.PointType-136.ROC_Clock_Year_136_0", 80);
  assert.equal(generated.statusCode.name, "Good");
  assert.equal(generated.value.value, 2007);
});
