// A Host Link channel and controller made through the wizards in a real browser, read and
// written over a pseudo-terminal (tests/end_to_end/device_program_page.mjs): chromium adds a channel
// of the driver with its line settings and a device of the model on it (ID 0); node-opcua's
// client reads the item with Good quality and writes the other, which the controller then holds.
//   node hostlink_wizard_test.mjs PROGRAM_FOLDER PTY_CONTROLLER c200h|e5cn
//     c200h: the Omron Host Link driver, a C200H: DM100 reads 1234, 4321 written to DM101
//     e5cn:  the Omron E5 driver, an E5CN_TC: SV reads 25, 12.5 written to SV
import assert from "node:assert/strict";
import { addChannel, addDevice, treeItem } from "../../../../../../tests/end_to_end/main_window_page.mjs";
import { readWhenGood, runOnPtyLine } from "../../../../../../tests/end_to_end/device_program_page.mjs";
import { writeNodeValue } from "../../../../../../plugins/uabridge/tests/client/ua_program.mjs";

const MODEL_LIST = 2104;
const kinds = {
  c200h: {
    driver: "Omron Host Link", model: "C200H", read: "DM100", value: 1234,
    write: "DM101", type: "UInt16", written: 4321, held: /DM101=4321/,
  },
  e5cn: {
    driver: "Omron E5", model: "E5CN_TC", read: "SV", value: 25,
    write: "SV", type: "Float", written: 12.5, held: /S1=0125/,
  },
};
const [built, controller, which] = process.argv.slice(2);
const kind = kinds[which];

await runOnPtyLine({ name: `hostlink-wizard-${which}`, built, device: controller, deviceArgs: [which] },
  async ({ page, opcua, url, device }) => {
    await addChannel(page, "Line", kind.driver);
    await addDevice(page, "Line", "Unit", { [MODEL_LIST]: (selector) => page.select(selector, kind.model) });
    await page.waitForSelector(treeItem("Unit"), { timeout: 30000 });

    const read = await readWhenGood(opcua, url, `ns=1;s=Line.Unit.${kind.read}`);
    assert.equal(read.statusCode.name, "Good");
    assert.equal(read.value.value, kind.value);

    const written = await writeNodeValue(opcua, url, `ns=1;s=Line.Unit.${kind.write}`, opcua.DataType[kind.type],
      kind.written);
    assert.equal(written.name, "Good");
    await device.line(kind.held, 20000);
  });
