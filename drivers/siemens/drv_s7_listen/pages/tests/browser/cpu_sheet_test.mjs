// The property sheet of a virtual CPU in a real browser: chromium, driven by puppeteer-core,
// opens the page of the test program (ui_web_s7_listen_cpu_sheet) at 1280x800, where Cpu2's
// sheet shows its CPU Settings page. The slot of Cpu1 (2) is typed and Apply pressed: the
// message naming Cpu1 shows and nothing is stored; answered, slot 5 is typed and Apply stores
// it. The sheet's picture is kept as an artifact.
//   node cpu_sheet_test.mjs PATH_TO_ui_web_s7_listen_cpu_sheet PATH_TO_DRIVER_MODULE PATH_OF_THE_SCREENSHOT
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../../../../../platform/ui_web/tests/browser/harness.mjs";

const SLOT_EDIT = 1005;
const ID_APPLY_NOW = 0x3021;
const IDOK = 1;
const TAKEN = "Unable to change the rack/slot value. A device ('Cpu1') with that value already exists.";

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const [, rack, slot] = await program.line(/model: rack=(\d+) slot=(\d+)/);
assert.equal(rack, "0");
assert.equal(slot, "0");
const screenshot = process.argv[4];

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `.window:not([hidden]) [data-control-id="${id}"]`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Cpu2 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector("[role=tab][aria-selected=true]");
  const tabs = await page.$$eval("[role=tab]", (all) => all.map((tab) => tab.textContent));
  assert.deepEqual(tabs, ["CPU Settings"]);

  const typeSlot = async (text) => {
    await page.waitForFunction((s) => document.querySelector(s)?.checkVisibility(), {}, control(SLOT_EDIT));
    await page.click(control(SLOT_EDIT), { clickCount: 3 });
    await page.keyboard.type(text);
    await page.keyboard.press("Tab");
  };
  const apply = async () => {
    await page.waitForFunction((s) => !document.querySelector(s).disabled, {}, `[data-control-id="${ID_APPLY_NOW}"]`);
    await page.click(`[data-control-id="${ID_APPLY_NOW}"]`);
  };

  await typeSlot("2");
  await new Promise((resolve) => setTimeout(resolve, 300));
  const picture = await (await page.$(sheet)).screenshot();
  mkdirSync(dirname(screenshot), { recursive: true });
  writeFileSync(screenshot, picture);

  program.forget();
  await apply();
  await page.waitForFunction((text) => document.body.innerText.includes(text), { timeout: 30000 }, TAKEN);
  const ok = `xpath/.//div[contains(@class,'window')][.//*[contains(text(),"${TAKEN}")]]//*[@data-control-id='${IDOK}']`;
  await (await page.waitForSelector(ok)).click();
  await page.waitForFunction((text) => !document.body.innerText.includes(text), { timeout: 30000 }, TAKEN);

  await typeSlot("5");
  await apply();
  const [, storedRack, storedSlot] = await program.line(/model: rack=(\d+) slot=(\d+)/);
  assert.equal(storedRack, "0");
  assert.equal(storedSlot, "5", "the taken slot was never stored");
  console.log("s7_listen cpu_sheet_test: passed");
});
