// The transaction editor from a user's side in chromium, run by txnedit_page_end_to_end_test
// (which serves the server's page on a project with a device of the user-configurable driver):
// the user opens the device's properties, launches the editor from its Transaction Editor page,
// finds the editor's window in a new tab with the device's profile in its tree, and chooses
// Update Server there; the editor ends and the server's sheet takes input again. Screenshots go
// to the artifacts folder.
//   node txnedit_page_browser_test.mjs PAGE_ADDRESS ARTIFACTS_FOLDER DEVICE
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand, clickOn, control, openProperties, showChild, showTab, treeItem } from "./main_window_page.mjs";

const [address, artifacts, device] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const IDCANCEL = 2;
const LAUNCH = 1001;

mkdirSync(artifacts, { recursive: true });
async function keepPicture(page, name) {
  const file = join(artifacts, `${name}.png`);
  writeFileSync(file, await page.screenshot());
  console.log(`screenshot: ${file}`);
}

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(address);
  await page.waitForSelector("xpath/.//div[@role='treeitem']", { timeout: 20000 });
  await showChild(page, "Line", device);
  await openProperties(page, device);
  await showTab(page, "Transaction Editor", LAUNCH);
  await keepPicture(page, "txnedit_launch_page");

  const opened = browser.waitForTarget((target) => target.type() === "page" && target.url() !== page.url() &&
    target.url().startsWith("http://127.0.0.1"), { timeout: 30000 });
  await clickOn(page, control(LAUNCH));
  const editor = await (await opened).page();
  await editor.setViewport({ width: 1280, height: 800 });
  const frame = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][starts-with(.,'User Configurable Driver')]]";
  try {
    await editor.waitForSelector(frame, { timeout: 30000 });
    await editor.waitForFunction(() => document.body.innerText.includes("Global Profile"), { timeout: 30000 });
  } finally {
    await keepPicture(editor, "txnedit_editor_window");
  }
  assert.ok(await editor.$(treeItem(device)), "the editor's tree shows the device's profile");

  // Nothing was changed: Update Server hands nothing over and the editor ends.
  await chooseCommand(editor, "File", "Update Server");
  await page.bringToFront();
  await page.waitForFunction((selector) => {
    const button = document.querySelector(selector);
    return button && !button.closest(".window")?.inert;
  }, { timeout: 30000 }, control(IDCANCEL));
  await keepPicture(page, "txnedit_after_editor");
  await clickOn(page, control(IDCANCEL));
});
