// A CX recorder made and configured by a user in a real browser: nexhost starts on a copy of the
// default project in a program folder of its own; chromium (driven by puppeteer-core) deletes the
// project's channels and adds a channel of the Yokogawa CX driver and a CX2020 on it. On the
// way the device ID 192.168.0.256 is refused before 192.168.0.10 is taken; on the Communications
// Parameters page polling intervals of 9 and 30001 are refused with the range message before 500
// is taken, and the data handling, user name and password are chosen; the summary names them
// and never the password. The device's property sheet
// then shows them, changes the tag naming and the date format on OK, and shows them so when it
// opens again. The project saved holds the user name and no readable password.
//   node yk_cx_eth_wizard_test.mjs PROGRAM_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { readFileSync, rmSync } from "node:fs";
import { resolve } from "node:path";
import { loadPuppeteer } from "../../../../../platform/ui_web/tests/browser/harness.mjs";
import {
  addChannel, addDevice, answerWindow, control, deleteChannels, expand, fieldValue, openProperties, programFolder, propertySheet,
  saveProject, shownElement, showTab, treeItem, typeIntoShown, wizard, withServerPage,
} from "../../../../../tests/end_to_end/main_window_page.mjs";

const MODEL_LIST = 2104;
const ID_EDIT = 1009;
const SUMMARY_TEXT = 4601;
const POLLING_EDIT = 1005;
const HANDLING_LIST = 1006;
const DATE_FORMAT_LIST = 1008;
const USER_EDIT = 1010;
const PASSWORD_EDIT = 1013;
const NAMING_LIST = 1014;
const IDOK = 1;
const ID_WIZNEXT = 0x3024;
const boxSaying = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;

const built = resolve(process.argv[2]);
const puppeteer = await loadPuppeteer();
const { root, folder, project, env } = programFolder(built, "nx-yk-cx-");
const utf16 = (text) => Buffer.from(text, "utf16le");

const shown = (page, id) => shownElement(page, `${wizard} ${control(id)}`);
const pressNext = async (page) => (await shown(page, ID_WIZNEXT)).click();
const sheetControl = (page, id) => shownElement(page, `${propertySheet} ${control(id)}`);
// The text of a list's chosen item.
const chosenText = (list) => list.evaluate((node) => {
  const select = node.querySelector("select") ?? node;
  return select.options[select.selectedIndex]?.textContent;
});

try {
  await withServerPage(puppeteer, { folder, env }, async (page) => {
    await deleteChannels(page);
    await addChannel(page, "Recorders", "Yokogawa CX");
    let summary = "";
    await addDevice(page, "Recorders", "Furnace", {
      [MODEL_LIST]: (selector) => page.select(selector, "CX2020"),
      [ID_EDIT]: async () => {
        await typeIntoShown(await shown(page, ID_EDIT), "192.168.0.256");
        await pressNext(page);
        await answerWindow(page, boxSaying("The device ID is not valid"), IDOK);
        await typeIntoShown(await shown(page, ID_EDIT), "192.168.0.10");
      },
      [`New Device - Communications Parameters|${POLLING_EDIT}`]: async () => {
        assert.equal(await fieldValue(await shown(page, POLLING_EDIT)), "1000", "a new device polls every second");
        assert.equal(await fieldValue(await shown(page, USER_EDIT)), "admin");
        for (const refused of ["9", "30001"]) {
          await typeIntoShown(await shown(page, POLLING_EDIT), refused);
          await pressNext(page);
          await answerWindow(page, boxSaying("Please enter an integer between 10 and 30000."), IDOK);
        }
        await typeIntoShown(await shown(page, POLLING_EDIT), "500");
        await (await shown(page, HANDLING_LIST)).select("+INF");
        await typeIntoShown(await shown(page, USER_EDIT), "operator");
        await typeIntoShown(await shown(page, PASSWORD_EDIT), "ab1cd2");
      },
      [`New Device - Summary|${SUMMARY_TEXT}`]: async (selector) => {
        summary = await (await shownElement(page, selector)).evaluate((node) => node.textContent);
      },
    });
    await page.waitForSelector(treeItem("Furnace"), { timeout: 30000 });
    for (const line of ["Poll Interval: 500", "Special Data Handling: +INF", "Login Username: operator"]) {
      assert.ok(summary.includes(line), `the summary names "${line}": ${summary}`);
    }
    assert.ok(!summary.includes("ab1cd2"), `the summary shows no password: ${summary}`);

    await expand(page, treeItem("Recorders"));
    await openProperties(page, "Furnace");
    await showTab(page, "Device Configuration", POLLING_EDIT);
    assert.equal(await fieldValue(await sheetControl(page, POLLING_EDIT)), "500");
    assert.equal(await chosenText(await sheetControl(page, HANDLING_LIST)), "+INF");
    await (await sheetControl(page, NAMING_LIST)).select("Device Tagname");
    await (await sheetControl(page, DATE_FORMAT_LIST)).select("DD/MM/YY");
    await answerWindow(page, propertySheet, IDOK);

    await openProperties(page, "Furnace");
    await showTab(page, "Device Configuration", NAMING_LIST);
    assert.equal(await chosenText(await sheetControl(page, NAMING_LIST)), "Device Tagname");
    assert.equal(await chosenText(await sheetControl(page, DATE_FORMAT_LIST)), "DD/MM/YY");
    await answerWindow(page, propertySheet, IDOK);

    await saveProject(page, project);
    const saved = readFileSync(project);
    assert.ok(saved.includes(utf16("operator")), "the project holds the user name");
    assert.ok(!saved.includes(utf16("ab1cd2")), "the project holds no readable password");
  });
} finally {
  rmSync(root, { recursive: true, force: true });
}
console.log("yk_cx_eth_wizard_test: passed");
