// An HC900 controller read and written over loopback TCP from a device made in a real browser: a
// simulated controller answers; nexhost starts on an empty project; chromium (driven by
// puppeteer-core) adds a channel of the HC900 Ethernet driver and a device on it through the
// driver's five wizard pages. On the way the device ID 255.255.255.255 is refused before
// 127.0.0.1 is taken, the port of the controller is typed, 805 output coils are stored as 800,
// 33 loops are refused with their range message before 2 are taken, an export file is added on
// the Tag Import page (chosen in the file dialog from the program's projects folder), and the
// summary names them. node-opcua's client then reads 400001 with
// Good quality and writes 400002, which the controller then holds, and reads a tag the export
// file gave the device, which the server generated once the wizard had ended.
//   node hc900_wizard_test.mjs PROGRAM_FOLDER CONTROLLER EXPORT_FILE
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import { copyFileSync } from "node:fs";
import { basename, join } from "node:path";
import {
  addChannel, addDevice, answerWindow, browseToProjectFile, control, shownElement, typeIntoShown, wizard,
} from "../../../../../tests/end_to_end/main_window_page.mjs";
import { readWhenGood, runBesideNetworkDevice } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { writeNodeValue } from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const ID_EDIT = 1009;
const PORT_EDIT = 1011;
const FIRST_WORD_LOW = 1002;
const OUTPUT_COILS_EDIT = 1003;
const LOOPS_EDIT = 1033;
const IMPORT_FILES = 1051;
const ADD_IMPORT_FILE = 1052;
const IMPORT_FILE_PATH = 1039;
const IMPORT_FILE_BROWSE = 1054;
const SUMMARY_TEXT = 4601;
const IDOK = 1;
const ID_WIZNEXT = 0x3024;
const boxSaying = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;
const addFileDialog = `.window:has(${control(IMPORT_FILE_PATH)}):has(${control(IMPORT_FILE_BROWSE)})`;
const [built, controller, exportFile] = process.argv.slice(2);

const shown = (page, id) => shownElement(page, `${wizard} ${control(id)}`);
const pressNext = async (page) => (await shown(page, ID_WIZNEXT)).click();

await runBesideNetworkDevice({ name: "hc900_wizard_test", built, device: controller },
  async ({ page, opcua, url, device, port, folder }) => {
    copyFileSync(exportFile, join(folder, "projects", basename(exportFile)));
    await addChannel(page, "Net", "Honeywell HC900 Ethernet");
    let summary = "";
    await addDevice(page, "Net", "HC", {
      [ID_EDIT]: async () => {
        await typeIntoShown(await shown(page, ID_EDIT), "255.255.255.255");
        await pressNext(page);
        await answerWindow(page, boxSaying("The device ID is not valid"), IDOK);
        await typeIntoShown(await shown(page, ID_EDIT), "127.0.0.1");
      },
      [`New Device - TCP/IP|${PORT_EDIT}`]: async () => typeIntoShown(await shown(page, PORT_EDIT), port),
      [`New Device - Settings|${FIRST_WORD_LOW}`]: async () => {},
      [`New Device - Block Sizes|${OUTPUT_COILS_EDIT}`]: async () =>
        typeIntoShown(await shown(page, OUTPUT_COILS_EDIT), "805"),
      [`New Device - Tag Generation|${LOOPS_EDIT}`]: async () => {
        await typeIntoShown(await shown(page, LOOPS_EDIT), "33");
        await pressNext(page);
        await answerWindow(page, boxSaying("between 0 and 32"), IDOK);
        await typeIntoShown(await shown(page, LOOPS_EDIT), "2");
      },
      [`New Device - Tag Import|${IMPORT_FILES}`]: async () => {
        await (await shown(page, ADD_IMPORT_FILE)).click();
        await page.waitForSelector(addFileDialog, { visible: true, timeout: 30000 });
        await browseToProjectFile(page, `${addFileDialog} ${control(IMPORT_FILE_BROWSE)}`, basename(exportFile));
        await answerWindow(page, addFileDialog, IDOK);
      },
      [`New Device - Summary|${SUMMARY_TEXT}`]: async (selector) => {
        summary = await (await shownElement(page, selector)).evaluate((node) => node.textContent);
      },
    });
    for (const line of [`Port Number: ${port}`, "Output Coil Block Size: 800", "Number of loops: 2",
      "Number of tag import files: 1", `${basename(exportFile)}'`]) {
      assert.ok(summary.includes(line), `the summary names "${line}": ${summary}`);
    }

    const word = await readWhenGood(opcua, url, "ns=1;s=Net.HC.400001", 40);
    assert.equal(word.statusCode.name, "Good");
    assert.equal(word.value.value, 1234);
    const written = await writeNodeValue(opcua, url, "ns=1;s=Net.HC.400002", opcua.DataType.UInt16, 4321);
    assert.equal(written.name, "Good");
    await device.line(/400002=4321/, 20000);

    // The export file's variable Flow.Rate, a Float at 46337, which the controller holds as 1.5.
    const imported = await readWhenGood(opcua, url, "ns=1;s=Net.HC.UserDefinedVariables.Flow_Rate", 80);
    assert.equal(imported.statusCode.name, "Good");
    assert.equal(imported.value.value, 1.5);
  });
