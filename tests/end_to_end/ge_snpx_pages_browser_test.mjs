// The GE SNPX driver from a user's side in a real browser, run by ge_snpx_pages_end_to_end_test
// (which serves the page on a project with the GE SNPX channel "Line", whose COM1 is a
// pseudo-terminal a simulated controller of ID PLC1 holds, R100 holding 77): chromium (driven
// by puppeteer-core)
// - adds the device "PLC1", a "9030 - 350", through the new-device wizard with the controller's
//   ID, the SNF file chosen with the "..." button's file dialog on Variable Import Settings and
//   descriptions left on, and finds them in the wizard's summary;
// - sees the file on the property sheet's Variable Import Settings and generates the device's
//   tags with "Generate now": the file's Level (R100) and Setpoint (R101) show in the tag list of
//   the group "Global", "R";
// - opens the OPC test client, reads Level's 77 from the controller with Good quality, writes
//   1234 to Setpoint through the write dialog and reads it back from the controller.
// Screenshots go to the artifacts folder.
//   node ge_snpx_pages_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER SNF_NAME
// (SNF_NAME: the file's name in the program folder's "projects").
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  addDevice, answerWindow, browseToProjectFile, chooseCommand, chooseTreeItem, client, clientGoodValue, control,
  fieldValue, generateTagsNow, openProperties, propertySheet, showChild, showClientGroup, shownElement, showTab,
  tagRow, treeItem, typeInto, writeThroughClient,
} from "./main_window_page.mjs";

const [address, artifacts, snfName] = process.argv.slice(2);
mkdirSync(artifacts, { recursive: true });
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const IDCANCEL = 2;
// The server's device pages.
const ID_EDIT = 1009;
const SUMMARY_TEXT = 4601;
const MODEL_LIST = 2104;
// The driver's page.
const FILE_EDIT = 1003;
const BROWSE = 1004;
const DESCRIPTIONS = 1005;

const checked = (box) => box.evaluate((element) => (element.querySelector("input") ?? element).checked);

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector(treeItem("Line"), { timeout: 20000 });

  // The device through the wizard, its import file on the driver's page.
  await addDevice(page, "Line", "PLC1", {
    [MODEL_LIST]: (selector) => page.select(selector, "9030 - 350"),
    [ID_EDIT]: (selector) => typeInto(page, selector, "PLC1"),
    [`New Device - Variable Import Settings|${FILE_EDIT}`]: async (selector) => {
      const edit = await shownElement(page, selector);
      assert.equal(await fieldValue(edit), "*.snf");
      assert.equal(await checked(await shownElement(page, control(DESCRIPTIONS))), true);
      await browseToProjectFile(page, control(BROWSE), snfName);
      assert.ok((await fieldValue(edit)).endsWith(snfName), "the chosen file fills the field");
      await page.screenshot({ path: join(artifacts, "ge_snpx_wizard_import.png") });
    },
    // The device's settings in the wizard's summary.
    [SUMMARY_TEXT]: async (selector) => {
      const summary = await (await shownElement(page, selector)).evaluate(
        (element) => (element.querySelector("textarea") ?? element).value ?? element.textContent);
      for (const part of ["Variable Import File Name: ", snfName, "Display Variable Import Descriptions: true"]) {
        assert.ok(summary.includes(part), `the summary holds "${part}": ${summary}`);
      }
    },
  });
  await page.waitForSelector(treeItem("PLC1"), { timeout: 30000 });

  // The property sheet shows the chosen file; its tags from the file.
  await openProperties(page, "PLC1");
  await showTab(page, "Variable Import Settings", FILE_EDIT);
  assert.ok((await fieldValue(await shownElement(page, `${propertySheet} ${control(FILE_EDIT)}`))).endsWith(snfName));
  await page.screenshot({ path: join(artifacts, "ge_snpx_import_settings.png") });
  await answerWindow(page, propertySheet, IDCANCEL);
  await generateTagsNow(page, "PLC1");
  await chooseTreeItem(page, "PLC1");
  await showChild(page, "PLC1", "Global");
  await showChild(page, "Global", "R");
  await chooseTreeItem(page, "R");
  await page.waitForSelector(tagRow("Level"), { timeout: 30000 });
  await page.waitForSelector(tagRow("Setpoint"), { timeout: 30000 });
  await page.screenshot({ path: join(artifacts, "ge_snpx_generated_tags.png") });

  // %R read and written over the line through the OPC test client.
  await chooseCommand(page, "Tools", "OPC Test Client");
  await page.waitForSelector(`xpath/${client}`, { visible: true, timeout: 30000 });
  const level = "Line.PLC1.Global.R.Level";
  const setpoint = "Line.PLC1.Global.R.Setpoint";
  await showClientGroup(page, "Line.PLC1.Global.R", level);
  assert.deepEqual(await clientGoodValue(page, level), ["Good", "77"], "R100 read from the controller");
  assert.equal(await writeThroughClient(page, setpoint, "1234"), "1234", "R101 reads back what was written");
  await page.screenshot({ path: join(artifacts, "ge_snpx_client_values.png") });
});
console.log("ge_snpx_pages_browser_test: passed");
