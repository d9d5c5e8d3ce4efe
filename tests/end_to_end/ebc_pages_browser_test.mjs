// The EBC driver from a user's side in a real browser, run by ebc_pages_end_to_end_test (which
// serves the page on a project with the EBC channel "Plant" and runs two simulated bases: an
// "H2" at H2_ADDRESS:H2_PORT and an "H4" at H4_ADDRESS:H4_PORT, each with a 16-point input module in
// slot 1 (of base 0) whose point 5 is on and an 8-point output module in slot 2): chromium
// (driven by puppeteer-core)
// - adds the device "Base1" through the new-device wizard with the base's address as its ID,
//   enables the link watchdog on Link Configuration, accepts the disclaimer and types a
//   time-out of 500 ms, and types the H2's port on Communication Settings;
// - adds the device "Base2" of the model "H4" likewise, its watchdog left off, on the H4's port;
// - generates the tags of each with the property sheet's "Generate now": the modules' points
//   show in the tag lists of the groups "SLOT_01" (of "BASE_0" on the H4);
// - opens the OPC test client; of each base it reads the input point 5 as on, with Good
//   quality, writes 1 to the output point 3 through the write dialog and reads it back as on.
// Screenshots go to the artifacts folder.
//   node ebc_pages_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER H2_ADDRESS H2_PORT H4_ADDRESS H4_PORT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  addDevice, answerWindow, chooseCommand, chooseTreeItem, client, clientCell as cell, control, generateTagsNow,
  showChild, showClientGroup, shownElement, tagRow, treeItem, typeInto, typeIntoShown, until, walkWizard, wizard,
  writeThroughClient,
} from "./main_window_page.mjs";

const [address, artifacts, h2Address, h2Port, h4Address, h4Port] = process.argv.slice(2);
mkdirSync(artifacts, { recursive: true });
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const IDYES = 6;
// The server's device pages.
const NAME_EDIT = 1007;
const ID_EDIT = 1009;
const MODEL_LIST = 2104;
// The driver's pages.
const TIMEOUT_EDIT = 1008;
const ENABLED_RADIO = 1011;
const PORT_EDIT = 1014;
const disclaimer = `.window:not(:has(${control(ENABLED_RADIO)})):has(${control(IDYES)})`;
const link = "New Device - Link Configuration";
const communication = "New Device - Communication Settings";

// The port typed on Communication Settings, where the driver's default stood.
async function typePort(page, selector, port, screenshot) {
  const edit = await shownElement(page, selector);
  assert.equal(await edit.evaluate((element) => (element.querySelector("input") ?? element).value), "28784");
  await typeIntoShown(edit, port);
  if (screenshot) await page.screenshot({ path: join(artifacts, screenshot) });
}

// The device's tags generated; the slot group's points shown in its tag list.
async function generate(page, device, groups, point) {
  await generateTagsNow(page, device);
  await chooseTreeItem(page, device);
  for (let i = 0; i < groups.length; ++i) await showChild(page, i === 0 ? device : groups[i - 1], groups[i]);
  await chooseTreeItem(page, groups.at(-1));
  await page.waitForSelector(tagRow(point), { timeout: 30000 });
}

// A point's value once its quality is Good.
async function readGood(page, item) {
  const [quality, value] = await until(async () => [await cell(page, item, 5), await cell(page, item, 3)],
    ([q]) => q === "Good");
  assert.equal(quality, "Good", `${item} reads with Good quality`);
  return value;
}

// The slot 1 input point 5 of a base read as on; its slot 2 output point 3 written on and read
// back from the base. `prefix`: what an H4 puts before the slot's group and the point's name.
async function readAndWrite(page, device, prefix) {
  const group = (slot) => `Plant.${device}.${prefix.group}SLOT_0${slot}`;
  const input = `${group(1)}.${prefix.name}S1_DI05_POINT`;
  const output = `${group(2)}.${prefix.name}S2_DO3_POINT`;
  await showClientGroup(page, group(1), input);
  assert.equal(await readGood(page, input), "True", `${input} reads as on`);
  await showClientGroup(page, group(2), output);
  assert.equal(await readGood(page, output), "False", `${output} reads as off before the write`);
  assert.equal(await writeThroughClient(page, output, "1", "True"), "True", `${output} reads back as on`);
}

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector(treeItem("Plant"), { timeout: 20000 });

  // The device through the wizard, its watchdog enabled behind the disclaimer.
  await addDevice(page, "Plant", "Base1", {
    [ID_EDIT]: (selector) => typeInto(page, selector, h2Address),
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
    [`${communication}|${PORT_EDIT}`]: (selector) => typePort(page, selector, h2Port, "ebc_wizard_communication.png"),
  });
  // The H4 base, its watchdog left off: the channel's second device, through Edit > New Device.
  await chooseTreeItem(page, "Plant");
  await chooseCommand(page, "Edit", "New Device", `${wizard} ${control(NAME_EDIT)}`);
  await walkWizard(page, {
    [NAME_EDIT]: (selector) => typeInto(page, selector, "Base2"),
    [MODEL_LIST]: (selector) => page.select(selector, "H4"),
    [ID_EDIT]: (selector) => typeInto(page, selector, h4Address),
    [`${communication}|${PORT_EDIT}`]: (selector) => typePort(page, selector, h4Port),
  });

  // Their tags from the bases' own descriptions; the H4's first, while its "SLOT_01" is the one
  // the tree shows (the H2's stands above it once Base1 is open).
  await generate(page, "Base2", ["BASE_0", "SLOT_01"], "B0_S1_DI05_POINT");
  await generate(page, "Base1", ["SLOT_01"], "S1_DI05_POINT");
  await page.screenshot({ path: join(artifacts, "ebc_generated_tags.png") });

  // The points read and written through the OPC test client.
  await chooseCommand(page, "Tools", "OPC Test Client");
  await page.waitForSelector(`xpath/${client}`, { visible: true, timeout: 30000 });
  await readAndWrite(page, "Base1", { group: "", name: "" });
  await page.screenshot({ path: join(artifacts, "ebc_client_values.png") });
  await readAndWrite(page, "Base2", { group: "BASE_0.", name: "B0_" });
});
console.log("ebc_pages_browser_test: passed");
