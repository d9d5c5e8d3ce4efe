// The data exchange client in a real browser: the program dxclient started alone serves its
// own page, which shows the client's window; the server's command "Data Exchange Client" opens
// the same window in the server's process, in the server's page. Screenshots of both go to the
// artifacts folder.
//   node dxclient_page_test.mjs PROGRAM_FOLDER ARTIFACTS_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer, startProgram, withBrowser } from "../../platform/ui_web/tests/browser/harness.mjs";
import { chooseCommand, expand, programFolder, withServerPage } from "./main_window_page.mjs";

const clientWindow = "xpath/.//div[contains(@class,'window')][./div[@class='caption'][starts-with(text(),'Data Exchange Client')]]";

const puppeteer = await loadPuppeteer();
const built = resolve(process.argv[2]);
const artifacts = resolve(process.argv[3]);
mkdirSync(artifacts, { recursive: true });
const where = programFolder(built, "nx-dxclient-");
copyFileSync(join(built, "dxclient"), join(where.folder, "dxclient"));
writeFileSync(join(where.folder, "dxclient.ini"), "[Web]\nPort=0\n");

try {
  // Alone: its own page, its window in it, and an orderly end on SIGTERM.
  const alone = startProgram(join(where.folder, "dxclient"), [], where.env);
  try {
    const [, address] = await alone.line(/the page is at (\S+)/, 60000);
    await withBrowser(puppeteer, alone, async (browser) => {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(address);
      const shown = await page.waitForSelector(clientWindow, { visible: true, timeout: 30000 });
      const caption = await shown.$eval("div.caption", (element) => element.textContent);
      assert.match(caption, /\[Configuration View\]/);
      await page.screenshot({ path: join(artifacts, "dxclient_alone.png") });
    });
  } finally {
    alone.stop();
    assert.equal(await alone.exited(), 0, "the client ends in order on SIGTERM");
  }

  // From the server: the command opens the window in the server's page.
  await withServerPage(puppeteer, where, async (page) => {
    await chooseCommand(page, "Tools", "Data Exchange Client");
    await page.waitForSelector(clientWindow, { visible: true, timeout: 30000 });
    const localComputer = `${clientWindow}//div[@role='treeitem'][./span[text()='Local Computer']]`;
    assert.equal((await page.$$(localComputer)).length, 3, "both browse panes and the DX server pane show the local computer");
    // The source pane lists the server's own OPC server, found in the server's process.
    for (const index of [1, 2, 3]) await expand(page, `xpath/(${localComputer.slice("xpath/".length)})[${index}]`);
    await page.waitForFunction((selector) => document.evaluate(`count(${selector})`, document, null, XPathResult.NUMBER_TYPE, null).numberValue > 2,
      { timeout: 30000 }, `${clientWindow.slice("xpath/".length)}//div[@role='treeitem']`);
    // Its address space, browsed through OPC DA in the same process: the demo project's channel.
    await expand(page, `${clientWindow}//div[@role='treeitem'][./span[starts-with(text(),'Valdora.Plexaro')]]`);
    await page.waitForSelector(`${clientWindow}//div[@role='treeitem'][./span[text()='Simulator']]`, { visible: true, timeout: 30000 });
    await page.screenshot({ path: join(artifacts, "dxclient_in_server.png") });
    assert.deepEqual(page.errors, [], "the browser reports no errors of the page");
  });
  console.log("dxclient_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
