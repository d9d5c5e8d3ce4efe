// An MW100 unit made and configured by a user in a real browser: nexhost starts on a copy of the
// default project in a program folder of its own; chromium (driven by puppeteer-core) deletes the
// project's channels and adds a channel of the Yokogawa MW driver and an MW100 (its one model) on
// it. On the way the Timing page refuses an inter-request delay of 30001 ms with the range message
// before 200 is taken, and the Communications Parameters page starts measuring and recording; the
// summary names the delay and the starts. The device's property sheet then shows the delay, takes
// 0 on OK and shows it so when it opens again.
//   node yk_mw_eth_wizard_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../../../../platform/ui_web/tests/browser/harness.mjs";
import {
  addChannel, addDevice, answerWindow, control, deleteChannels, expand, fieldValue, openProperties, programFolder, propertySheet,
  shownElement, showTab, treeItem, typeIntoShown, wizard, withServerPage,
} from "../../../../../tests/end_to_end/main_window_page.mjs";

const ID_EDIT = 1009;
const SUMMARY_TEXT = 4601;
const DELAY_EDIT = 1278;
const START_MEASURING_CHECK = 1012;
const START_RECORDING_CHECK = 1016;
const IDOK = 1;
const ID_WIZNEXT = 0x3024;
const boxSaying = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;

const built = resolve(process.argv[2]);
const puppeteer = await loadPuppeteer();
const { root, folder, env } = programFolder(built, "nx-yk-mw-");

const shown = (page, id) => shownElement(page, `${wizard} ${control(id)}`);
const pressNext = async (page) => (await shown(page, ID_WIZNEXT)).click();
const sheetControl = (page, id) => shownElement(page, `${propertySheet} ${control(id)}`);

try {
  await withServerPage(puppeteer, { folder, env }, async (page) => {
    await deleteChannels(page);
    await addChannel(page, "Units", "Yokogawa MW");
    let summary = "";
    await addDevice(page, "Units", "Plant", {
      [ID_EDIT]: async () => typeIntoShown(await shown(page, ID_EDIT), "192.168.0.10"),
      [`New Device - Timing|${DELAY_EDIT}`]: async () => {
        assert.equal(await fieldValue(await shown(page, DELAY_EDIT)), "0", "a new unit has no delay");
        await typeIntoShown(await shown(page, DELAY_EDIT), "30001");
        await pressNext(page);
        await answerWindow(page, boxSaying("Please enter an integer between 0 and 30000."), IDOK);
        await typeIntoShown(await shown(page, DELAY_EDIT), "200");
      },
      [`New Device - Communications Parameters|${START_MEASURING_CHECK}`]: async () => {
        await (await shown(page, START_MEASURING_CHECK)).click();
        await (await shown(page, START_RECORDING_CHECK)).click();
      },
      [`New Device - Summary|${SUMMARY_TEXT}`]: async (selector) => {
        summary = await (await shownElement(page, selector)).evaluate((node) => node.textContent);
      },
    });
    await page.waitForSelector(treeItem("Plant"), { timeout: 30000 });
    for (const line of ["Inter-request delay: 200 ms", "Start measuring when start: On", "Start recording when start: On"]) {
      assert.ok(summary.includes(line), `the summary names "${line}": ${summary}`);
    }

    await expand(page, treeItem("Units"));
    await openProperties(page, "Plant");
    await showTab(page, "Timing", DELAY_EDIT);
    assert.equal(await fieldValue(await sheetControl(page, DELAY_EDIT)), "200");
    await typeIntoShown(await sheetControl(page, DELAY_EDIT), "0");
    await answerWindow(page, propertySheet, IDOK);

    await openProperties(page, "Plant");
    await showTab(page, "Timing", DELAY_EDIT);
    assert.equal(await fieldValue(await sheetControl(page, DELAY_EDIT)), "0");
    await answerWindow(page, propertySheet, IDOK);
  });
} finally {
  rmSync(root, { recursive: true, force: true });
}
console.log("yk_mw_eth_wizard_test: passed");
