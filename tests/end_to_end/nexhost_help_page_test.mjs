// The Help menu in a real browser: Help Contents, whose help file the page cannot show, is
// answered with a box that says so instead of nothing; About opens the About dialog (and its
// versions dialog); Technical Support opens its box, which says that no support file is
// installed, and Drivers opens its dialog.
// The Help button of a driver's page, whose help file cannot be opened either, is answered
// with a box that says so too, and so is Tools > DCOM Configuration, which has nothing to
// configure on this system.
//   node nexhost_help_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  answerWindow, chooseCommand, clickOn, control, expectLikeReferences, programFolder, treeItem, withServerPage,
  chooseTreeItem,
} from "./main_window_page.mjs";

const IDOK = 1;
const IDCANCEL = 2;
const IDHELP = 9;
const VERSIONS_BUTTON = 1239;
const SUPPORT_TEXT = 1701;
const window = (caption) => `xpath/.//div[contains(@class,'window')][./div[@class='caption'][starts-with(text(),'${caption}')]]`;
const boxSaying = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;

const puppeteer = await loadPuppeteer();
const where = programFolder(resolve(process.argv[2]), "nx-help-");

try {
  await withServerPage(puppeteer, where, async (page) => {
    await chooseCommand(page, "Help", "Help Contents");
    await answerWindow(page, boxSaying("cannot be shown here"), IDOK);

    await chooseCommand(page, "Help", "About");
    const about = await page.waitForSelector(window("About"), { visible: true, timeout: 30000 });
    await (await about.waitForSelector(control(VERSIONS_BUTTON))).click();
    await answerWindow(page, window("Version"), IDOK);
    await answerWindow(page, window("About"), IDOK);

    await chooseCommand(page, "Help", "Technical Support");
    const support = await page.waitForSelector(window("Technical Support"), { visible: true, timeout: 30000 });
    const supportText = await support.$eval(control(SUPPORT_TEXT), (edit) => (edit.querySelector("textarea,input") ?? edit).value ?? edit.textContent);
    assert.match(supportText, /^No technical support file \(technicalsupport\.rtf/, "the box says what is missing");
    await expectLikeReferences(page, window("Technical Support"), "technical_support");
    await answerWindow(page, window("Technical Support"), IDOK);

    await chooseCommand(page, "Tools", "DCOM Configuration");
    const noDcom = boxSaying("DCOM configuration is not available");
    await page.waitForSelector(noDcom, { visible: true, timeout: 30000 });
    await expectLikeReferences(page, noDcom, "dcom_configuration");
    await answerWindow(page, noDcom, IDOK);

    await chooseCommand(page, "Help", "Drivers");
    await answerWindow(page, window("Driver Help"), IDCANCEL);

    // The simulator's own page of its channel's sheet.
    await chooseTreeItem(page, "Simulator");
    await chooseCommand(page, "Edit", "Properties");
    const sheet = await page.waitForSelector(window("Channel Properties"), { visible: true, timeout: 10000 });
    const [driverPage] = await sheet.$$("xpath/.//*[@role='tab'][contains(.,'Item Persistence')]");
    assert.ok(driverPage, "the channel's sheet shows the driver's page");
    await driverPage.click();
    const help = await sheet.$(control(IDHELP));
    await page.waitForFunction((button) => !button.disabled, { timeout: 10000 }, help);
    await help.click();
    await answerWindow(page, boxSaying("drv_sim_basic.chm"), IDOK);
    await answerWindow(page, window("Channel Properties"), IDCANCEL);
    assert.deepEqual(page.errors, [], "the browser reports no errors of the page");
  });
  console.log("nexhost_help_page_test: passed");
} finally {
  rmSync(where.root, { recursive: true, force: true });
}
