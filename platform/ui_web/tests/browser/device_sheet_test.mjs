// The Modbus Ethernet driver's device property sheet in a real browser: chromium, driven by
// puppeteer-core, opens the page of the test program (ui_web_device_sheet) at 1280x800,
// compares the sheet as first drawn with its reference image, reaches every
// control of the first page by the keyboard alone, every tab by the mouse through the tab
// strip's scroll arrows, finds each of the Block Sizes page's four fields labelled on its left
// (the page kept as reference images at 1280x800 and 1920x1080), changes the holding-register
// block size there, presses Apply, and the device's stored settings must change.
//   node device_sheet_test.mjs PATH_TO_ui_web_device_sheet PATH_TO_DRIVER_MODULE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { expectLikeReference, loadPuppeteer, startProgram, withBrowser } from "./harness.mjs";

const BLOCK_SIZE_EDITS = [1004, 1007, 1009, 1010];
const HOLDING_REGISTERS_EDIT = 1010;
const ID_APPLY_NOW = 0x3021;

const puppeteer = await loadPuppeteer();
const program = startProgram(process.argv[2], [process.argv[3]]);
const [, address] = await program.line(/page: (\S+)/);
const [, before] = await program.line(/model: holdingBlock=(\d+)/);

await withBrowser(puppeteer, program, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  const control = (id) => `[data-control-id="${id}"]`;
  const sheet = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][text()='Device1 Properties']]";
  await page.waitForSelector(sheet);
  await page.waitForSelector("[role=tab][aria-selected=true]");
  // The sheet as first drawn, kept as a reference image.
  await new Promise((resolve) => setTimeout(resolve, 500));
  const drawn = await page.$(sheet);
  await expectLikeReference(browser, await drawn.screenshot(),
    join(dirname(fileURLToPath(import.meta.url)), "reference", "modbus_device_sheet.png"));

  // Keyboard only: from the selected tab, Tab reaches every control of the shown page and the
  // sheet's buttons that take the focus.
  const focusable = await page.evaluate(() =>
    [...document.querySelectorAll(".window:not([hidden]) [data-control-id]")]
      .filter((element) => element.checkVisibility() && !element.closest(".hidden"))
      .map((element) => (element.matches("label") ? element.querySelector("input") : element))
      .filter((element) => element.tabIndex >= 0 && !element.disabled && element.matches("input,select,button,textarea"))
      .map((element) => element.closest("[data-control-id]").dataset.controlId));
  assert.ok(focusable.length > 3, `too few controls on the first page: ${focusable}`);
  await page.focus("[role=tab][aria-selected=true]");
  const reached = new Set();
  for (let i = 0; i < focusable.length * 2 + 4; ++i) {
    await page.keyboard.press("Tab");
    reached.add(await page.evaluate(() => document.activeElement.closest("[data-control-id]")?.dataset.controlId));
  }
  for (const id of focusable) assert.ok(reached.has(id), `control ${id} is not reached by Tab`);

  // Every tab by the mouse alone: the strip is wider than the sheet and shows its scroll
  // arrows; where a tab is not shown, the next arrow brings it, and a click on it selects it.
  assert.ok(await page.$(".tab-arrows:not([hidden])"), "the tab strip shows no scroll arrows");
  const tabCount = await page.$$eval("[role=tab]", (all) => all.length);
  // The middle of the tab when the user can click it there (not clipped, not under the arrows).
  const clickable = (index) => page.evaluate((i) => {
    const tab = document.querySelectorAll("[role=tab]")[i];
    const box = tab.getBoundingClientRect();
    const strip = tab.parentElement.getBoundingClientRect();
    const x = box.left + box.width / 2;
    const y = box.top + box.height / 2;
    return box.left >= strip.left - 1 && box.right <= strip.right + 1 && document.elementFromPoint(x, y) === tab
      ? { x, y } : null;
  }, index);
  for (let index = 0; index < tabCount; ++index) {
    let at = await clickable(index);
    for (let step = 0; step < tabCount && !at; ++step) {
      await page.click(".tab-arrows button[aria-label='Next tabs']");
      at = await clickable(index);
    }
    assert.ok(at, `tab ${index} of ${tabCount} cannot be reached by the mouse`);
    await page.mouse.click(at.x, at.y);
    await page.waitForFunction((i) => document.querySelectorAll("[role=tab]")[i]?.getAttribute("aria-selected") === "true",
      { timeout: 30000 }, index);
  }

  // The Block Sizes page: a new holding-register block size, then Apply.
  const tabs = await page.$$eval("[role=tab]", (all) => all.map((tab) => tab.textContent));
  const blocks = tabs.findIndex((text) => /block/i.test(text));
  assert.ok(blocks >= 0, `no Block Sizes tab among ${tabs}`);
  await page.click(`[role=tab]:nth-child(${blocks + 1})`);
  await page.waitForFunction((s) => document.querySelector(s)?.checkVisibility(), {}, control(HOLDING_REGISTERS_EDIT));
  // Each field's label: the shown static text on its row, left of it.
  const labels = await page.evaluate((ids) => ids.map((id) => {
    const field = document.querySelector(`[data-control-id="${id}"]`).getBoundingClientRect();
    const label = [...document.querySelectorAll(".static")].find((element) => {
      const box = element.getBoundingClientRect();
      return element.checkVisibility() && box.right <= field.left && box.bottom > field.top && box.top < field.bottom;
    });
    return label?.textContent ?? null;
  }), BLOCK_SIZE_EDITS);
  assert.deepEqual(labels, ["Output coils:", "Input coils:", "Internal registers:", "Holding registers:"],
    "the four block sizes are labelled");
  for (const [width, height] of [[1920, 1080], [1280, 800]]) {
    await page.setViewport({ width, height });
    await new Promise((resolve) => setTimeout(resolve, 300));
    await expectLikeReference(browser, await (await page.$(sheet)).screenshot(),
      join(dirname(fileURLToPath(import.meta.url)), "reference", `modbus_block_sizes_${width}.png`));
  }
  const wanted = before === "100" ? "80" : "100";
  await page.click(control(HOLDING_REGISTERS_EDIT), { clickCount: 3 });
  await page.keyboard.type(wanted);
  await page.keyboard.press("Tab");
  await page.waitForFunction((s) => !document.querySelector(s).disabled, {}, control(ID_APPLY_NOW));
  program.forget();
  await page.click(control(ID_APPLY_NOW));
  const [, after] = await program.line(/model: holdingBlock=(\d+)/);
  assert.equal(after, wanted);
  console.log("device_sheet_test: passed");
});
