// A derived tag made through the advanced tag view in a real browser, run by
// nexhost_advanced_tag_page_test (which serves the page and answers the open dialog with the
// project's file): on the Advanced Tags tab the root group's context menu offers the new
// derived tag, its sheet shows the expression's syntax by an example beside the field, refuses
// an expression that does not parse with a message that names the field, takes the name and
// an expression over two of the project's tags, the tag view lists the new tag; the project
// is saved, opened again, and the tag is listed again. The sheet is kept as reference images
// at 1280x800 and 1920x1080.
//   node nexhost_advanced_tag_page_test.mjs PAGE_ADDRESS
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  answerWindow, chooseCommand, control, derivedTagSheet, expectLikeReferences, openNewDerivedTag, pause, showAdvancedRoot,
  tagRow, treeItem, typeInto,
} from "./main_window_page.mjs";

const IDOK = 1;
const TAG_NAME_EDIT = 1249;
const EXPRESSION_EDIT = 1299;
const TAG = "Sum";
const EXPRESSION = "TAG(Simulator.Registers.Constant) + TAG(Memory.Setpoints.Setpoint)";
const sheet = derivedTagSheet;

const [address] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector("xpath/.//div[@role='treeitem']", { timeout: 20000 });
  await openNewDerivedTag(page);
  await typeInto(page, `${sheet} ${control(TAG_NAME_EDIT)}`, TAG);
  const example = await page.$$eval(`${sheet} .static`, (all) => all.map((label) => label.textContent));
  assert.ok(example.includes("Example: (TAG(Channel1.Device1.Tag1) + 5) * 2"), `the syntax by example: ${example}`);
  await expectLikeReferences(page, sheet, "derived_tag_sheet");
  await typeInto(page, `${sheet} ${control(EXPRESSION_EDIT)}`, "TAG(Simulator.Registers.Constant) +");
  await page.click(`${sheet} ${control(IDOK)}`);
  const refusal = "xpath/.//div[contains(@class,'window')][.//text()[starts-with(.,'Expression: Error: ')]]";
  await answerWindow(page, refusal, IDOK);
  assert.ok(await page.$(sheet), "the sheet stays open");
  await typeInto(page, `${sheet} ${control(EXPRESSION_EDIT)}`, EXPRESSION);
  await page.click(`${sheet} ${control(IDOK)}`);
  await page.waitForFunction((selector) => !document.querySelector(selector), { timeout: 30000 }, sheet);
  assert.ok(await page.waitForSelector(tagRow(TAG), { timeout: 30000 }), "the tag view lists the new tag");

  await chooseCommand(page, "File", "Save");
  await pause(500);
  await chooseCommand(page, "File", "Open");
  await page.waitForSelector(tagRow(TAG), { hidden: true, timeout: 20000 });
  await page.waitForSelector(treeItem("Simulator"), { timeout: 20000 });
  await showAdvancedRoot(page);
  assert.ok(await page.waitForSelector(tagRow(TAG), { timeout: 20000 }), "the opened project holds the tag");
  console.log("nexhost_advanced_tag_page_test: passed");
});
