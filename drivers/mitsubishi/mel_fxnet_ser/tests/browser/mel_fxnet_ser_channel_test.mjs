// A simulated FX3U on a computer link read and written over a pseudo-terminal from a channel
// made in a real browser: a simulated station 0 holds the other end of the line, which the
// server takes for COM1; nexhost starts on an empty project; chromium (driven by puppeteer-core)
// adds a channel of the Mitsubishi FX Net driver and an FX3U device on it. node-opcua's client
// reads D100 with Good quality and writes D101, which the PLC then holds.
//   node mel_fxnet_ser_channel_test.mjs PROGRAM_FOLDER PTY_LINE
// (tests/end_to_end/device_program_page.mjs)
import assert from "node:assert/strict";
import { addChannel, addDevice, treeItem } from "../../../../../tests/end_to_end/main_window_page.mjs";
import { readWhenGood, runOnPtyLine } from "../../../../../tests/end_to_end/device_program_page.mjs";
import { writeNodeValue } from "../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const MODEL_LIST = 2104;
const [built, plc] = process.argv.slice(2);

await runOnPtyLine({ name: "mel_fxnet_ser_channel_test", built, device: plc }, async ({ page, opcua, url, device }) => {
  await addChannel(page, "Line", "Mitsubishi FX Net");
  await addDevice(page, "Line", "PLC", { [MODEL_LIST]: (selector) => page.select(selector, "FX3U") });
  await page.waitForSelector(treeItem("PLC"), { timeout: 30000 });

  const word = await readWhenGood(opcua, url, "ns=1;s=Line.PLC.D100", 20);
  assert.equal(word.statusCode.name, "Good");
  assert.equal(word.value.value, 1234);

  const written = await writeNodeValue(opcua, url, "ns=1;s=Line.PLC.D101", opcua.DataType.Int16, 4321);
  assert.equal(written.name, "Good");
  await device.line(/D101=4321/, 20000);
});
