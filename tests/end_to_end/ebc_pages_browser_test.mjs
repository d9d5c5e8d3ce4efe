// The EBC driver from a user's side in a real browser, run by ebc_pages_end_to_end_test (which
// serves the page on a project with the EBC channel "Plant" and runs a simulated "H2" base at
// BASE_ADDRESS:BASE_PORT, a 16-point input module in slot 1 whose point 5 is on): chromium
// (driven by puppeteer-core)
// - adds the device "Base1" through the new-device wizard with the base's address as its ID,
//   enables the link watchdog on Link Configuration, accepts the disclaimer and types a
//   time-out of 500 ms, and types the base's port on Communication Settings;
// - generates its tags with the property sheet's "Generate now": the input module's points show
//   in the tag list of the group "SLOT_01";
// - opens the OPC test client and reads the point S1_DI05_POINT as on, with Good quality.
// Screenshots go to the artifacts folder.
//   node ebc_pages_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER BASE_ADDRESS BASE_PORT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  addDevice, answerWindow, chooseCommand, chooseTreeItem, client, clientCell as cell, control, generateTagsNow,
  showChild, showClientGroup, shownElement, tagRow, treeItem, typeInto, typeIntoShown, until, wizard,
} from "./main_window_page.mjs";

const [address, artifacts, baseAddress, basePort] = process.argv.slice(2);
mkdirSync(artifacts, { recursive: true });
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const IDYES = 6;
// The server's device pages.
const ID_EDIT = 1009;
// The driver's pages.
const TIMEOUT_EDIT = 1008;
const ENABLED_RADIO = 1011;
const PORT_EDIT = 1014;
const disclaimer = `.window:not(:has(${control(ENABLED_RADIO)})):has(${control(IDYES)})`;
const link = "New Device - Link Configuration";

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector(treeItem("Plant"), { timeout: 20000 });

  // The device through the wizard, its watchdog enabled behind the disclaimer.
  await addDevice(page, "Plant", "Base1", {
    [ID_EDIT]: (selector) => typeInto(page, selector, baseAddress),
    [`${link}|${ENABLED_RADIO}`]: async (selector) => {
      await page.click(selector);
      const box = await page.waitForSelector(disclaimer, { visible: true, timeout: 30000 });
      assert.match(await box.evaluate((element) => element.textContent), /\*\* DISCLAIMER\*\*/);
      await page.screenshot({ path: join(artifacts, "ebc_wizard_disclaimer.png") });
      await answerWindow(page, disclaimer, IDYES);
      await page.waitForFunction(
        (selector) => !document.querySelector(selector)?.matches(":disabled, .disabled"), { timeout: 10000 },
        `${wizard} ${control(TIMEOUT_EDIT)}`);
    },
    [`${link}|${TIMEOUT_EDIT}`]: async (selector) => {
      await typeIntoShown(await shownElement(page, selector), "500");
      await page.screenshot({ path: join(artifacts, "ebc_wizard_link.png") });
    },
    [`New Device - Communication Settings|${PORT_EDIT}`]: async (selector) => {
      const edit = await shownElement(page, selector);
      assert.equal(await edit.evaluate((element) => (element.querySelector("input") ?? element).value), "28784");
      await typeIntoShown(edit, basePort);
      await page.screenshot({ path: join(artifacts, "ebc_wizard_communication.png") });
    },
  });

  // Its tags from the base's own description.
  await generateTagsNow(page, "Base1");
  await chooseTreeItem(page, "Base1");
  await showChild(page, "Base1", "SLOT_01");
  await chooseTreeItem(page, "SLOT_01");
  await page.waitForSelector(tagRow("S1_DI05_POINT"), { timeout: 30000 });
  await page.screenshot({ path: join(artifacts, "ebc_generated_tags.png") });

  // The point read through the OPC test client.
  await chooseCommand(page, "Tools", "OPC Test Client");
  await page.waitForSelector(`xpath/${client}`, { visible: true, timeout: 30000 });
  const point = "Plant.Base1.SLOT_01.S1_DI05_POINT";
  await showClientGroup(page, "Plant.Base1.SLOT_01", point);
  const [quality, value] = await until(async () => [await cell(page, point, 5), await cell(page, point, 3)],
    ([q]) => q === "Good");
  assert.equal(quality, "Good");
  assert.notEqual(value, "0", "the point reads as on");
  await page.screenshot({ path: join(artifacts, "ebc_client_values.png") });
});
console.log("ebc_pages_browser_test: passed");
