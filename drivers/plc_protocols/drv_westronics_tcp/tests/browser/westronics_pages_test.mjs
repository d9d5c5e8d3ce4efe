// The Westronics drivers' device pages from a user's side in a real browser: nexhost starts on a
// copy of the default project; chromium (driven by puppeteer-core) adds a channel of each driver
// and a device on it through the new-device wizard. On the serial device's Block Sizes page 801
// input coils are refused with their range message before 800 are taken and 100 holding
// registers are stored as 56; the Ethernet device's ID 192.168.000.010.001 is taken, its port
// typed on the TCP/IP page and 801 output coils on the Blocks page are stored as 800; each
// summary names what was stored. Screenshots of the pages go to ARTIFACTS_FOLDER.
//   node westronics_pages_test.mjs PROGRAM_FOLDER ARTIFACTS_FOLDER
// Exits 77 (skipped) when chromium or puppeteer-core is missing.
import assert from "node:assert/strict";
import { mkdirSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { loadPuppeteer } from "../../../../../platform/ui_web/tests/browser/harness.mjs";
import {
  addChannel, addDevice, answerWindow, control, deleteChannels, programFolder, shownElement, typeIntoShown, wizard,
  withServerPage,
} from "../../../../../tests/end_to_end/main_window_page.mjs";

const ID_EDIT = 1009;
const SUMMARY_TEXT = 4601;
const IDOK = 1;
const ID_WIZNEXT = 0x3024;
// The serial driver's Block Sizes page.
const SERIAL_INPUT_COILS = 5002;
const SERIAL_HOLDING = 5004;
// The Ethernet driver's pages.
const PORT_EDIT = 1011;
const OUTPUT_COILS = 1003;
// The Settings page of both.
const ONE_BY_32 = 1033;
const boxSaying = (text) => `xpath/.//div[contains(@class,'window')][.//text()[contains(.,'${text}')]]`;

const built = resolve(process.argv[2]);
const artifacts = resolve(process.argv[3]);
mkdirSync(artifacts, { recursive: true });
const puppeteer = await loadPuppeteer();
const { root, folder, env } = programFolder(built, "nx-westronics-");

const shown = (page, id) => shownElement(page, `${wizard} ${control(id)}`);
const summaryOf = async (page, selector) => (await shownElement(page, selector)).evaluate((n) => n.textContent);
const assertNames = (summary, lines) => {
  for (const line of lines) assert.ok(summary.includes(line), `the summary names "${line}": ${summary}`);
};

try {
  await withServerPage(puppeteer, { folder, env }, async (page) => {
    await deleteChannels(page);

    await addChannel(page, "Line", "Thermo Westronics Serial");
    let summary = "";
    await addDevice(page, "Line", "Recorder", {
      [`New Device - Block Sizes|${SERIAL_HOLDING}`]: async () => {
        await typeIntoShown(await shown(page, SERIAL_INPUT_COILS), "801");
        await typeIntoShown(await shown(page, SERIAL_HOLDING), "100");
        await (await shown(page, ID_WIZNEXT)).click();
        await answerWindow(page, boxSaying("between 8 and 800"), IDOK);
        await typeIntoShown(await shown(page, SERIAL_INPUT_COILS), "800");
        await page.screenshot({ path: join(artifacts, "westronics_serial_block_sizes.png") });
      },
      [`New Device - Settings|${ONE_BY_32}`]: async () =>
        page.screenshot({ path: join(artifacts, "westronics_serial_settings.png") }),
      [`New Device - Summary|${SUMMARY_TEXT}`]: async (selector) => { summary = await summaryOf(page, selector); },
    });
    assertNames(summary, ["Input Coil Block Size: 800", "Holding Register Block Size: 56",
      "Use 1x32 floating point format"]);
    // The tree offers a new channel while the project has none.
    await deleteChannels(page, ["Line"]);

    await addChannel(page, "Net", "Thermo Westronics Ethernet");
    await addDevice(page, "Net", "Recorder", {
      [`New Device - ID|${ID_EDIT}`]: async () => typeIntoShown(await shown(page, ID_EDIT), "192.168.000.010.001"),
      [`New Device - TCP/IP|${PORT_EDIT}`]: async () => {
        await typeIntoShown(await shown(page, PORT_EDIT), "1502");
        await page.screenshot({ path: join(artifacts, "westronics_tcp_port.png") });
      },
      [`New Device - Blocks|${OUTPUT_COILS}`]: async () => {
        await typeIntoShown(await shown(page, OUTPUT_COILS), "801");
        await page.screenshot({ path: join(artifacts, "westronics_tcp_blocks.png") });
      },
      [`New Device - Settings|${ONE_BY_32}`]: async () => {},
      [`New Device - Summary|${SUMMARY_TEXT}`]: async (selector) => { summary = await summaryOf(page, selector); },
    });
    assertNames(summary, ["192.168.0.10.1", "Port Number: 1502", "Output Coil Block Size: 800"]);
    await page.screenshot({ path: join(artifacts, "westronics_devices.png") });
  });
  console.log("westronics_pages_test: passed");
} finally {
  rmSync(root, { recursive: true, force: true });
}
