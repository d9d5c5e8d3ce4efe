// The TIWAY host adapter driver's macro pages in a real browser: nexhost starts on a copy of the
// default project in a program folder of its own; chromium (driven by puppeteer-core) deletes the
// project's channels and makes a TIWAY channel through the channel wizard (UNILINK, MHIU, the
// defaults) with a read macro of secondary 4 (V10 - V19) and a link macro of secondary 9
// triggered by it, and saves the project. The server, started again on the saved project, shows
// the channel's macros on its Macro Setup page as the wizard left them.
//   node nexhost_tiway_macros_wizard_page_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../platform/ui_web/tests/browser/harness.mjs";
import {
  addChannel, answerWindow, chooseTreeItem, clickOn, control, deleteChannels, openProperties, programFolder, propertySheet,
  saveProject, showTab, typeInto, withServerPage,
} from "./main_window_page.mjs";

const IDOK = 1;
// The driver's macro pages and dialogs.
const READ_MACRO_LIST = 1038;
const ADD_READ_MACRO = 1039;
const LINK_MACRO_LIST = 1042;
const ADD_LINK_MACRO = 1043;
const MACRO_SECONDARY = 1033;
const MACRO_START = 1030;
const MACRO_END = 1046;
const MACRO_TRIGGER = 1026;
const readDialog = `.window:has(${control(MACRO_END)})`;
const linkDialog = `.window:has(${control(MACRO_TRIGGER)})`;
const CHANNEL = "Tiway";

const built = resolve(process.argv[2]);
const puppeteer = await loadPuppeteer();
const { root, folder, project, env } = programFolder(built, "nx-tiway-macros-");
const withServer = (run) => withServerPage(puppeteer, { folder, env }, run);

// The rows of a list on the page in front, each as its cells' texts.
const rowsOf = (page, id) =>
  page.$$eval(`${control(id)} [role=row]`, (rows) =>
    rows.filter((row) => row.checkVisibility()).map((row) => [...row.children].map((cell) => cell.textContent)));

// The channel's sheet at its Macro Setup page: both lists' rows, then the sheet closed.
async function shownMacros(page) {
  await openProperties(page, CHANNEL);
  await showTab(page, "Macro Setup", READ_MACRO_LIST);
  const lists = { reads: await rowsOf(page, READ_MACRO_LIST), links: await rowsOf(page, LINK_MACRO_LIST) };
  await answerWindow(page, propertySheet, IDOK);
  return lists;
}

let wizardMacros;
try {
  await withServer(async (page) => {
    await deleteChannels(page);
    await addChannel(page, CHANNEL, "TIWAY Host Adapter", {
      [ADD_READ_MACRO]: async (selector) => {
        await clickOn(page, selector);
        await page.waitForSelector(readDialog, { visible: true, timeout: 30000 });
        await typeInto(page, `${readDialog} ${control(MACRO_SECONDARY)}`, "4");
        await typeInto(page, `${readDialog} ${control(MACRO_START)}`, "10");
        await typeInto(page, `${readDialog} ${control(MACRO_END)}`, "19");
        await answerWindow(page, readDialog, IDOK);
      },
      [ADD_LINK_MACRO]: async (selector) => {
        await clickOn(page, selector);
        await page.waitForSelector(linkDialog, { visible: true, timeout: 30000 });
        await typeInto(page, `${linkDialog} ${control(MACRO_SECONDARY)}`, "9");
        await typeInto(page, `${linkDialog} ${control(MACRO_START)}`, "100");
        await answerWindow(page, linkDialog, IDOK);
      },
    });
    await chooseTreeItem(page, CHANNEL);
    wizardMacros = await shownMacros(page);
    assert.equal(wizardMacros.reads.length, 1, "the wizard's read macro");
    assert.equal(wizardMacros.links.length, 1, "the wizard's link macro");
    assert.ok(wizardMacros.links[0].includes("V100 - V109"), `the link macro's range: ${wizardMacros.links[0]}`);
    await saveProject(page, project);
  });

  // The saved project, loaded again, holds the channel's macros unchanged.
  await withServer(async (page) => {
    await chooseTreeItem(page, CHANNEL);
    assert.deepEqual(await shownMacros(page), wizardMacros, "the macros after the project was opened again");
  });
  console.log("nexhost_tiway_macros_wizard_page_test: passed");
} finally {
  rmSync(root, { recursive: true, force: true });
}
