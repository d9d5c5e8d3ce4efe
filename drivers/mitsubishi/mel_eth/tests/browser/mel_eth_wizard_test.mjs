// A Q-series PLC read and written over loopback TCP from a channel made in a real browser: a
// simulated PLC answers; nexhost starts on an empty project; chromium (driven by puppeteer-core)
// adds a channel of the Mitsubishi Ethernet driver and a Q-series device on it. On the way the
// device ID 127.0.0.1:65 is refused before 127.0.0.1:255 is taken; the Communications page starts
// with UDP on port 5000, and TCP/IP brings 5001 before the PLC's port is typed; on the Time and
// Date Synchronization page an interval of 1441 is refused with its message before 60 is taken,
// and the summary names them. The PLC's clock is then set at the device's first request;
// node-opcua's client reads D100 with Good quality and writes D101, which the PLC then holds. A
// second device, with the daily time 01:05 PM picked, shows it on a 12-hour clock in its summary.
// An "A Series" device has 10.0.0.1:N2:3 refused before 192.168.001.010:05 is taken, rewritten
// 192.168.1.10:5 in its summary, and cannot choose a synchronisation method.
// Last a project is opened whose device names the old model "Mitsubishi Q Series Ethernet" and
// has no "Communications": its properties show "Q Series", TCP/IP and port 5001.
//   node mel_eth_wizard_test.mjs PROGRAM_FOLDER TCP_PLC
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  addChannel, addDevice, addFurtherDevice, answerWindow, control, expand, fieldValue, openProjectFile, openProperties,
  propertySheet, showTab, shownElement, treeItem, typeIntoShown, wizard,
} from "../../../../../tests/end_to_end/main_window_page.mjs";
import { readWhenGood, runBesideNetworkDevice } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { writeNodeValue } from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";
import { olderProject } from "../../../common/tests/browser/older_project.mjs";

const MODEL_LIST = 2104;
const ID_EDIT = 1009;
const PROTOCOL_LIST = 1000;
const PORT_EDIT = 1001;
const INTERVAL_EDIT = 1000;
const METHOD_LIST = 1012;
const TIME_PICKER = 1013;
const SUMMARY_TEXT = 4601;
const IDOK = 1;
const ID_WIZNEXT = 0x3024;
const boxSaying = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;
const [built, plc] = process.argv.slice(2);

// A project of an older release: its device's model has the old name, its settings no
// "Communications".
const oldProject = olderProject({
  channel: "Old", driver: "Mitsubishi Ethernet", schema: "mel_eth",
  link: "<nexhost:Ethernet><nexhost:NetworkAdapter>Default</nexhost:NetworkAdapter></nexhost:Ethernet>",
  device: "OldPLC", model: "Mitsubishi Q Series Ethernet", id: "127.0.0.1:255", idFormat: "String",
  settings: "<mel_eth:FirstWordLow>true</mel_eth:FirstWordLow>",
});

const shown = (page, id) => shownElement(page, `${wizard} ${control(id)}`);
const pressNext = async (page) => (await shown(page, ID_WIZNEXT)).click();

// The shown control once the server has enabled it.
async function enabled(page, id) {
  await page.waitForFunction(
    (selector) => [...document.querySelectorAll(selector)].some((node) => node.checkVisibility() && !node.disabled),
    { timeout: 20000 }, `${wizard} ${control(id)}`);
  return shown(page, id);
}

async function summaryText(page, selector) {
  return (await shownElement(page, selector)).evaluate((node) => node.textContent);
}

await runBesideNetworkDevice({ name: "mel_eth_wizard_test", built, device: plc },
  async ({ page, opcua, url, device, port, folder }) => {
    await addChannel(page, "Net", "Mitsubishi Ethernet");
    let summary = "";
    await addDevice(page, "Net", "PLC", {
      [MODEL_LIST]: (selector) => page.select(selector, "Q Series"),
      [ID_EDIT]: async () => {
        await typeIntoShown(await shown(page, ID_EDIT), "127.0.0.1:65");
        await pressNext(page);
        await answerWindow(page, boxSaying("The device ID is not valid"), IDOK);
        await typeIntoShown(await shown(page, ID_EDIT), "127.0.0.1:255");
      },
      [`New Device - Communications Parameters|${PROTOCOL_LIST}`]: async (selector) => {
        assert.equal(await fieldValue(await shown(page, PORT_EDIT)), "5000", "a wizard device starts on UDP");
        await (await shownElement(page, selector)).select("TCP/IP");
        await page.waitForFunction(
          (edit) => edit.value === "5001", { timeout: 20000 }, await shown(page, PORT_EDIT));
        await typeIntoShown(await shown(page, PORT_EDIT), port);
      },
      [`New Device - Time and Date Synchronization|${METHOD_LIST}`]: async (selector) => {
        await (await shownElement(page, selector)).select("Interval");
        await typeIntoShown(await enabled(page, INTERVAL_EDIT), "1441");
        await pressNext(page);
        await answerWindow(page, boxSaying("Please enter an interval between 5 and 1440 minutes."), IDOK);
        await typeIntoShown(await shown(page, INTERVAL_EDIT), "60");
      },
      [`New Device - Summary|${SUMMARY_TEXT}`]: async (selector) => { summary = await summaryText(page, selector); },
    });
    await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });
    for (const line of ["Protocol: TCP/IP", `Port Number: ${port}`, "Synchronization Method: Interval",
      "Synchronization Interval: 60 (minutes)"]) {
      assert.ok(summary.includes(line), `the summary names "${line}": ${summary}`);
    }

    await device.line(/clock set/, 30000);
    const word = await readWhenGood(opcua, url, "ns=1;s=Net.PLC.D100", 40);
    assert.equal(word.statusCode.name, "Good");
    assert.equal(word.value.value, 1234);
    const written = await writeNodeValue(opcua, url, "ns=1;s=Net.PLC.D101", opcua.DataType.Int16, 4321);
    assert.equal(written.name, "Good");
    await device.line(/D101=4321/, 20000);

    await addFurtherDevice(page, "Net", "Clock", {
      [MODEL_LIST]: (selector) => page.select(selector, "Q Series"),
      [ID_EDIT]: async () => typeIntoShown(await shown(page, ID_EDIT), "127.0.0.2:255"),
      [`New Device - Time and Date Synchronization|${METHOD_LIST}`]: async (selector) => {
        await (await shownElement(page, selector)).select("Absolute");
        await typeIntoShown(await enabled(page, TIME_PICKER), "01:05 PM");
        await page.waitForFunction(
          (picker) => picker.value === "01:05 PM", { timeout: 20000 }, await shown(page, TIME_PICKER));
      },
      [`New Device - Summary|${SUMMARY_TEXT}`]: async (selector) => { summary = await summaryText(page, selector); },
    });
    assert.ok(summary.includes("Absolute Synchronization Time: 01:05 PM"), summary);

    await addFurtherDevice(page, "Net", "APLC", {
      [MODEL_LIST]: (selector) => page.select(selector, "A Series"),
      [ID_EDIT]: async () => {
        await typeIntoShown(await shown(page, ID_EDIT), "10.0.0.1:N2:3");
        await pressNext(page);
        await answerWindow(page, boxSaying("The device ID is not valid"), IDOK);
        await typeIntoShown(await shown(page, ID_EDIT), "192.168.001.010:05");
      },
      [`New Device - Time and Date Synchronization|${METHOD_LIST}`]: async () => {
        for (const id of [METHOD_LIST, INTERVAL_EDIT, TIME_PICKER]) {
          assert.ok(await (await shown(page, id)).evaluate((node) => node.disabled), `control ${id} is fixed`);
        }
      },
      [`New Device - Summary|${SUMMARY_TEXT}`]: async (selector) => { summary = await summaryText(page, selector); },
    });
    assert.ok(summary.includes("192.168.1.10:5"), summary);
    assert.ok(summary.includes("Synchronization Method: Disabled"), summary);

    writeFileSync(join(folder, "projects", "old_names.xml"), oldProject);
    await openProjectFile(page, "old_names.xml");
    await page.waitForSelector(treeItem("Old"), { timeout: 30000 });
    await expand(page, treeItem("Old"));
    await openProperties(page, "OldPLC");
    const sheetControl = (id) => shownElement(page, `${propertySheet} ${control(id)}`);
    assert.equal(await fieldValue(await sheetControl(MODEL_LIST)), "Q Series");
    await showTab(page, "Communications Parameters", PORT_EDIT);
    assert.equal(await fieldValue(await sheetControl(PROTOCOL_LIST)), "TCP/IP");
    assert.equal(await fieldValue(await sheetControl(PORT_EDIT)), "5001");
  });
