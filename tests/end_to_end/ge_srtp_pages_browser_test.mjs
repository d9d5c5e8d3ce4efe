// The GE Ethernet driver from a user's side in a real browser, run by
// ge_srtp_pages_end_to_end_test (which serves the page on a project with the GE Ethernet channel
// "Plant" and runs a simulated controller at PLC_ADDRESS:PLC_PORT, R100 holding 77): chromium
// (driven by puppeteer-core)
// - adds the device "PLC1", a PACSystems, through the new-device wizard with the controller's
//   address as its ID, its port on Communications Parameters, the SNF file chosen with the "..."
//   button's file dialog on Variable Import Settings and the program name on PLC Settings, and
//   finds them in the wizard's summary;
// - generates its tags with the property sheet's "Generate now": the file's Level (R100) and
//   Setpoint (R101) show in the tag list of the group "Global", "R";
// - opens the OPC test client, reads Level's 77 from the controller with Good quality, writes
//   1234 to Setpoint through the write dialog and reads it back from the controller, and reads
//   Running (I1) as on and the published variable Temp's 21, writes 55 to it and reads it back.
// Screenshots go to the artifacts folder.
//   node ge_srtp_pages_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER PLC_ADDRESS PLC_PORT SNF_NAME
// (SNF_NAME: the file's name in the program folder's "projects").
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  addDevice, answerWindow, chooseCommand, chooseTreeItem, client, clientCell as cell, control, openProperties,
  showChild, showClientGroup, shownElement, showTab, tagRow, treeItem, typeInto, until, writeInClient,
} from "./main_window_page.mjs";

const [address, artifacts, plcAddress, plcPort, snfName] = process.argv.slice(2);
mkdirSync(artifacts, { recursive: true });
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const IDOK = 1;
// The server's device pages.
const ID_EDIT = 1009;
const GENERATE_NOW = 1155;
const SUMMARY_TEXT = 4601;
const MODEL_LIST = 2104;
// The driver's pages.
const PORT_EDIT = 1002;
const FILE_EDIT = 1003;
const BROWSE = 1004;
// The file dialog.
const FOLDER = 1088;
const LIST = 1120;
const NAME = 1152;
const fileDialog = `.window:has(${control(NAME)}):has(${control(LIST)})`;
const PROGRAM_EDIT = 1006;
const sheet = `#desktop > .window:not(:has(> .menubar)):has([role=tab]):has(${control(IDOK)})`;

// The shown edit's text replaced as a user types it, then Tab: the server's pages before the
// driver's hold controls of the same IDs.
async function typeIntoShown(edit, text) {
  await edit.click({ count: 3 });
  await edit.type(text);
  await edit.press("Tab");
}

// The SNF file chosen as a user does: the "..." button, the dialog's folders down to
// "projects", the file's name and Open.
async function browseTo(page, name) {
  await (await shownElement(page, control(BROWSE))).click();
  await page.waitForSelector(fileDialog, { visible: true, timeout: 30000 });
  const folderShown = () => page.$eval(`${fileDialog} ${control(FOLDER)}`, (text) => text.textContent);
  for (let step = 0; step < 8 && (await folderShown()) !== "/projects"; ++step) {
    const listed = await page.$$eval(`${fileDialog} ${control(LIST)} option`, (options) => options.map((o) => o.value));
    const next = listed.includes("[projects]") ? "[projects]" : "[..]";
    const before = await folderShown();
    await page.focus(`${fileDialog} ${control(LIST)}`);
    await page.select(`${fileDialog} ${control(LIST)}`, next);
    await until(folderShown, (shown) => shown !== before);
  }
  assert.equal(await folderShown(), "/projects");
  await page.click(`${fileDialog} ${control(NAME)}`, { clickCount: 3 });
  await page.keyboard.type(name);
  await page.keyboard.press("Tab");
  await page.click(`${fileDialog} ${control(IDOK)}`);
  await page.waitForSelector(fileDialog, { hidden: true, timeout: 30000 });
}

const valueOf = (edit) => edit.evaluate((element) => (element.querySelector("input") ?? element).value);

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector(treeItem("Plant"), { timeout: 20000 });

  // The device through the wizard's three pages of the driver.
  await addDevice(page, "Plant", "PLC1", {
    [MODEL_LIST]: (selector) => page.select(selector, "PACSystems"),
    [ID_EDIT]: (selector) => typeInto(page, selector, plcAddress),
    [`New Device - Communications Parameters|${PORT_EDIT}`]: async (selector) => {
      const edit = await shownElement(page, selector);
      assert.equal(await valueOf(edit), "18245");
      await typeIntoShown(edit, plcPort);
      await page.screenshot({ path: join(artifacts, "ge_srtp_wizard_communications.png") });
    },
    [`New Device - Variable Import Settings|${FILE_EDIT}`]: async (selector) => {
      const edit = await shownElement(page, selector);
      assert.equal(await valueOf(edit), "*.snf");
      await browseTo(page, snfName);
      assert.ok((await valueOf(edit)).endsWith(snfName), "the chosen file fills the field");
      await page.screenshot({ path: join(artifacts, "ge_srtp_wizard_import.png") });
    },
    [`New Device - PLC Settings|${PROGRAM_EDIT}`]: async (selector) => {
      const edit = await shownElement(page, selector);
      assert.equal(await valueOf(edit), "PROGRAM");
      await typeIntoShown(edit, "main");
    },
    // The device's settings in the wizard's summary.
    [SUMMARY_TEXT]: async (selector) => {
      const summary = await (await shownElement(page, selector)).evaluate(
        (element) => (element.querySelector("textarea") ?? element).value ?? element.textContent);
      for (const part of [`TCP/IP port number: ${plcPort}`, "Request size: 256 bytes",
        `Variable Import File Name: `, snfName, "Display Variable Import Descriptions: true", "Program Name: MAIN"]) {
        assert.ok(summary.includes(part), `the summary holds "${part}": ${summary}`);
      }
      await page.screenshot({ path: join(artifacts, "ge_srtp_wizard_summary.png") });
    },
  });
  await page.waitForSelector(treeItem("PLC1"), { timeout: 30000 });

  // Its tags from the SNF file.
  await openProperties(page, "PLC1");
  await showTab(page, "Database Creation", GENERATE_NOW);
  await page.click(`${sheet} ${control(GENERATE_NOW)}`);
  await answerWindow(page, sheet, IDOK);
  await chooseTreeItem(page, "PLC1");
  await showChild(page, "PLC1", "Global");
  await showChild(page, "Global", "R");
  await chooseTreeItem(page, "R");
  await page.waitForSelector(tagRow("Level"), { timeout: 30000 });
  await page.waitForSelector(tagRow("Setpoint"), { timeout: 30000 });
  await page.screenshot({ path: join(artifacts, "ge_srtp_generated_tags.png") });

  // %R read and written through the OPC test client.
  await chooseCommand(page, "Tools", "OPC Test Client");
  await page.waitForSelector(`xpath/${client}`, { visible: true, timeout: 30000 });
  const level = "Plant.PLC1.Global.R.Level";
  const setpoint = "Plant.PLC1.Global.R.Setpoint";
  await showClientGroup(page, "Plant.PLC1.Global.R", level);
  const read = await until(async () => [await cell(page, level, 5), await cell(page, level, 3)],
    ([quality]) => quality === "Good");
  assert.deepEqual(read, ["Good", "77"], "R100 read from the controller");
  await writeInClient(page, setpoint, "1234");
  assert.equal(await until(() => cell(page, setpoint, 3), (value) => value === "1234"), "1234",
    "R101 reads back what was written");
  await page.screenshot({ path: join(artifacts, "ge_srtp_client_values.png") });

  // %I1 of the group "Global", "I".
  const running = "Plant.PLC1.Global.I.Running";
  await showClientGroup(page, "Plant.PLC1.Global.I", running);
  const input = await until(async () => [await cell(page, running, 5), await cell(page, running, 3)],
    ([quality]) => quality === "Good");
  assert.equal(input[0], "Good", "I1 read from the controller");
  assert.ok(["1", "-1", "True", "true"].includes(input[1]), `I1 reads as on: ${input[1]}`);

  // The published variable Temp of the group "Global", "Symbolic", read and written by name.
  const temp = "Plant.PLC1.Global.Symbolic.Temp";
  await showClientGroup(page, "Plant.PLC1.Global.Symbolic", temp);
  const published = await until(async () => [await cell(page, temp, 5), await cell(page, temp, 3)],
    ([quality]) => quality === "Good");
  assert.deepEqual(published, ["Good", "21"], "Temp read from the published table");
  await writeInClient(page, temp, "55");
  assert.equal(await until(() => cell(page, temp, 3), (value) => value === "55"), "55",
    "Temp reads back what was written");
});
console.log("ge_srtp_pages_browser_test: passed");
