// A Q-series PLC read and written over a pseudo-terminal from a channel made in a real browser:
// a simulated PLC holds the other end of the line, which the server takes for COM1; nexhost
// starts on an empty project; chromium (driven by puppeteer-core) adds a channel of the
// Mitsubishi Serial driver and a Q-series device on it, going through its Bridging page (where
// PC number 65 is refused with a message before 255 is taken) and its First Word Low page.
// node-opcua's client reads D100 with Good quality and writes D101, which the PLC then holds.
// The Q-series device takes device ID 0; an "A Series" device added next has device ID 32
// refused before 31 is taken, and its Bridging page keeps the network number fixed. Last a
// project is opened whose device names the old model "Mitsubishi A Series": its properties
// show "A Series".
//   node mel_ser_wizard_test.mjs PROGRAM_FOLDER PTY_PLC
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  addChannel, addDevice, addFurtherDevice, answerWindow, control, expand, fieldValue, openProjectFile, openProperties,
  propertySheet, shownElement, treeItem, typeIntoShown, wizard,
} from "../../../../../tests/end_to_end/main_window_page.mjs";
import { readWhenGood, runOnPtyLine } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { writeNodeValue } from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";
import { olderProject } from "../../../common/tests/browser/older_project.mjs";

const MODEL_LIST = 2104;
const ID_EDIT = 1009;
const NETWORK_NUMBER = 1000;
const PC_NUMBER = 1001;
const IDOK = 1;
const ID_WIZNEXT = 0x3024;
const boxSaying = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;
const [built, plc] = process.argv.slice(2);

// A project of an older release: its device's model has the old name.
const oldProject = olderProject({
  channel: "OldLine", driver: "Mitsubishi Serial", schema: "mel_ser",
  link: "<nexhost:Serial><nexhost:Port>COM 1</nexhost:Port><nexhost:Baud>9600</nexhost:Baud>" +
    "<nexhost:DataBits>8</nexhost:DataBits><nexhost:Parity>Odd</nexhost:Parity><nexhost:StopBits>1</nexhost:StopBits>" +
    "<nexhost:FlowControl>None</nexhost:FlowControl></nexhost:Serial>",
  device: "OldPLC", model: "Mitsubishi A Series", id: "5", idFormat: "Decimal",
});

await runOnPtyLine({ name: "mel_ser_wizard_test", built, device: plc }, async ({ page, opcua, url, device, folder }) => {
  await addChannel(page, "Line", "Mitsubishi Serial");
  await addDevice(page, "Line", "PLC", {
    [MODEL_LIST]: (selector) => page.select(selector, "Q Series"),
    [ID_EDIT]: async (selector) => typeIntoShown(await shownElement(page, selector), "0"),
    [`New Device - Bridging|${PC_NUMBER}`]: async (selector) => {
      // The server's pages hold controls of the same ID: the edit is the one shown.
      await typeIntoShown(await shownElement(page, selector), "65");
      await (await shownElement(page, `${wizard} ${control(ID_WIZNEXT)}`)).click();
      await answerWindow(page, boxSaying("Please enter a PC Number between 0 and 64, or 255 for local."), IDOK);
      await typeIntoShown(await shownElement(page, selector), "255");
    },
  });
  await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

  const word = await readWhenGood(opcua, url, "ns=1;s=Line.PLC.D100", 20);
  assert.equal(word.statusCode.name, "Good");
  assert.equal(word.value.value, 1234);

  const written = await writeNodeValue(opcua, url, "ns=1;s=Line.PLC.D101", opcua.DataType.Int16, 4321);
  assert.equal(written.name, "Good");
  await device.line(/D101=4321/, 20000);

  await addFurtherDevice(page, "Line", "APLC", {
    [MODEL_LIST]: (selector) => page.select(selector, "A Series"),
    [ID_EDIT]: async (selector) => {
      await typeIntoShown(await shownElement(page, selector), "32");
      await (await shownElement(page, `${wizard} ${control(ID_WIZNEXT)}`)).click();
      await answerWindow(page, boxSaying("it must lie between 0 and 31"), IDOK);
      await typeIntoShown(await shownElement(page, selector), "31");
    },
    [`New Device - Bridging|${NETWORK_NUMBER}`]: async (selector) => {
      const network = await shownElement(page, selector);
      await page.waitForFunction((edit) => edit.disabled, { timeout: 20000 }, network);
      assert.ok(!(await (await shownElement(page, `${wizard} ${control(PC_NUMBER)}`)).evaluate((edit) => edit.disabled)));
    },
  });
  await page.waitForSelector(treeItem("APLC"), { timeout: 30000 });

  writeFileSync(join(folder, "projects", "old_names.xml"), oldProject);
  await openProjectFile(page, "old_names.xml");
  await page.waitForSelector(treeItem("OldLine"), { timeout: 30000 });
  await expand(page, treeItem("OldLine"));
  await openProperties(page, "OldPLC");
  assert.equal(await fieldValue(await shownElement(page, `${propertySheet} ${control(MODEL_LIST)}`)), "A Series");
});
