// File > New and File > Open in a real browser while a client holds an item of the project,
// run by nexhost_project_page_test (which serves the page, keeps an OPC item attached and
// answers the open dialog with the project's file): chromium (driven by puppeteer-core) sees
// the device tree lose the closed project's channel, keeps the page drawing the emptied tree
// for a while, and sees the channel again once the project is open again.
//   node nexhost_project_page_test.mjs PAGE_ADDRESS CHANNEL_NAME
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { loadPuppeteer, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand } from "./main_window_page.mjs";

const [address, channel] = process.argv.slice(2);
const puppeteer = await loadPuppeteer();
// The server runs in the calling test's process: it ends that itself.
const server = { stop() {} };

const treeItem = (text) => `xpath/.//div[@role='treeitem'][./span[text()='${text}']]`;
const addChannel = "xpath/.//div[@role='treeitem'][./span[starts-with(text(),'Click to add a channel')]]";
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

await withBrowser(puppeteer, server, async (browser) => {
  const page = await browser.newPage();
  await page.goto(address);
  await (await page.waitForSelector(treeItem(channel), { timeout: 20000 })).click();
  for (let round = 0; round < 2; ++round) {
    await chooseCommand(page, "File", "New");
    await page.waitForSelector(treeItem(channel), { hidden: true, timeout: 20000 });
    assert.ok(await page.waitForSelector(addChannel, { timeout: 30000 }), "the tree of the new project");
    // The page goes on drawing the tree of the new project.
    await pause(1500);
    assert.ok(await page.$(addChannel), "still drawn");
    await chooseCommand(page, "File", "Open");
    assert.ok(await page.waitForSelector(treeItem(channel), { timeout: 20000 }), "the project is open again");
    await pause(500);
  }
  console.log("nexhost_project_page_test: passed");
});
