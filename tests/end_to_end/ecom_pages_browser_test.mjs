// The Ethernet module driver from a user's side in a real browser, run by
// ecom_pages_end_to_end_test (which serves the page on a project with the ECOM channel "Plant"
// and runs a simulated module at MODULE_ADDRESS:MODULE_PORT, V2000 holding 77): chromium
// (driven by puppeteer-core)
// - adds the device "Module1" through the new-device wizard with the module's address as its
//   ID, its port on Communications Parameters and the element file ELEMENT_FILE on Tag Import
//   Settings;
// - generates its tags with the property sheet's "Generate now": the element file's Level
//   (V2000) and Setpoint (V2001) show in the tag list of the device's group "V";
// - opens the OPC test client, reads Level's 77 from the module with Good quality, writes 1234
//   to Setpoint through the write dialog and reads it back from the module.
// Screenshots go to the artifacts folder.
//   node ecom_pages_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER MODULE_ADDRESS MODULE_PORT ELEMENT_FILE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  addDevice, chooseCommand, chooseTreeItem, client, clientCell as cell, generateTagsNow, showChild,
  showClientGroup, shownElement, tagRow, treeItem, typeInto, typeIntoShown, until, writeInClient,
} from "./main_window_page.mjs";

const [address, artifacts, moduleAddress, modulePort, elementFile] = process.argv.slice(2);
mkdirSync(artifacts, { recursive: true });
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

// The server's device pages.
const ID_EDIT = 1009;
// The driver's pages.
const PORT_EDIT = 1004;
const FILE_EDIT = 1001;

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector(treeItem("Plant"), { timeout: 20000 });

  // The device through the wizard.
  await addDevice(page, "Plant", "Module1", {
    [ID_EDIT]: (selector) => typeInto(page, selector, moduleAddress),
    [`New Device - Communications Parameters|${PORT_EDIT}`]: async (selector) => {
      const edit = await shownElement(page, selector);
      assert.equal(await edit.evaluate((element) => (element.querySelector("input") ?? element).value), "28784");
      await typeIntoShown(edit, modulePort);
      await page.screenshot({ path: join(artifacts, "ecom_wizard_communications.png") });
    },
    [`New Device - Tag Import Settings|${FILE_EDIT}`]: async (selector) => {
      await typeIntoShown(await shownElement(page, selector), elementFile);
      await page.screenshot({ path: join(artifacts, "ecom_wizard_tag_import.png") });
    },
  });

  // Its tags from the element file.
  await generateTagsNow(page, "Module1");
  await chooseTreeItem(page, "Module1");
  // The importer groups the tags by their memory type.
  await showChild(page, "Module1", "V");
  await chooseTreeItem(page, "V");
  await page.waitForSelector(tagRow("Level"), { timeout: 30000 });
  await page.waitForSelector(tagRow("Setpoint"), { timeout: 30000 });
  await page.screenshot({ path: join(artifacts, "ecom_generated_tags.png") });

  // V-memory read and written through the OPC test client.
  await chooseCommand(page, "Tools", "OPC Test Client");
  await page.waitForSelector(`xpath/${client}`, { visible: true, timeout: 30000 });
  const level = "Plant.Module1.V.Level";
  const setpoint = "Plant.Module1.V.Setpoint";
  await showClientGroup(page, "Plant.Module1.V", level);
  const read = await until(async () => [await cell(page, level, 5), await cell(page, level, 3)],
    ([quality]) => quality === "Good");
  assert.deepEqual(read, ["Good", "77"], "V2000 read from the module");
  await writeInClient(page, setpoint, "1234");
  assert.equal(await until(() => cell(page, setpoint, 3), (value) => value === "1234"), "1234",
    "V2001 reads back what was written");
  await page.screenshot({ path: join(artifacts, "ecom_client_values.png") });
});
console.log("ecom_pages_browser_test: passed");
