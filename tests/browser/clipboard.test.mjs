// The page's text to and from the system's clipboard: the bar's Copy text and Paste text, the
// window's keys Ctrl+Shift+C and Ctrl+Shift+V, and the browser's own paste, as the desktop's
// copy-text and paste-text do.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import * as h from "./harness.mjs";

let server, browser;
before(async () => {
  server = await h.serve();
  browser = await h.launch();
  await browser.defaultBrowserContext().overridePermissions(new URL(server.url).origin,
                                                            ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
});
after(async () => { await browser.close(); server.close(); });

const clipboardText = (page) => page.evaluate(() => navigator.clipboard.readText());

async function copyTextKeys(page) {
  for (const key of ["Control", "Shift"]) await page.keyboard.down(key);
  await page.keyboard.press("KeyC");
  for (const key of ["Shift", "Control"]) await page.keyboard.up(key);
}

async function pasteTextKeys(page) {
  for (const key of ["Control", "Shift"]) await page.keyboard.down(key);
  await page.keyboard.press("KeyV");
  for (const key of ["Shift", "Control"]) await page.keyboard.up(key);
}

// Two rows of text, and a block copied from the second in one of the cases.
const Typed = [["move", 330, 250], ["text", "Első sor, ő és ű"], ["key", "Enter"], ["key", "F5"], ["text", "Második: 3 < 4"]];
const BlockCopied = [["move", 60, 42], ["press", "right"], ["move", 140, 56], ["release", "right"], ["move", 330, 250]];

for (const [what, steps] of [["the page's text", Typed], ["the copied block's text", [...Typed, ...BlockCopied]]]) {
  for (const [how, copy] of [["Copy text", (page) => page.click("#copy-text")], ["Ctrl+Shift+C", copyTextKeys]]) {
    test(`${how} puts ${what} on the clipboard, as the desktop reads it`, async () => {
      const { page, problems } = await h.openEditor(browser, server.url);
      await page.evaluate(() => navigator.clipboard.writeText("before"));
      await h.play(page, steps);
      await copy(page);
      await page.waitForFunction(() => /on the clipboard/.test(document.getElementById("status").textContent));
      const expected = h.runScript([...h.scriptOf(steps), "copy-text copied.txt", "passes 2"]).files["copied.txt"];
      assert.ok(expected.length > 10);
      assert.equal(await clipboardText(page), expected.toString("utf8"));
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
}

// Characters outside code page 437 and a control character are left out and counted, as on the
// desktop; the line break is Enter.
const Pasted = "Beillesztve: ő, ű és € \u0007 vége\nÚj sor";

const Pastes = {
  "Paste text": (page) => page.click("#paste-text"),
  "Ctrl+Shift+V": pasteTextKeys,
  // The browser's own paste hands its text over without asking for the clipboard.
  "the browser's paste": (page) => page.evaluate((text) => {
    navigator.clipboard.readText = () => Promise.reject(new DOMException("not allowed", "NotAllowedError"));
    const transfer = new DataTransfer();
    transfer.setData("text/plain", text);
    document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: transfer, bubbles: true, cancelable: true }));
  }, Pasted),
};

for (const [how, paste] of Object.entries(Pastes)) {
  test(`${how} types the clipboard's text at the cursor, as the desktop's paste does`, async () => {
    const { page, problems } = await h.openEditor(browser, server.url);
    await page.evaluate((text) => navigator.clipboard.writeText(text), Pasted);
    const steps = [["move", 330, 250], ["text", "Eleje "]];
    await h.play(page, steps);
    const passes = await h.passesSoFar(page);
    await paste(page);
    await h.waitForPasses(page, passes + [...Pasted].length + 2 * h.StepPasses);
    const reference = h.scriptScreenshot([...h.scriptOf(steps), `paste-text "${Pasted.replace("\u0007", "\\x07").replace("\n", "\\n")}"`,
                                          `passes ${[...Pasted].length + h.StepPasses}`]);
    assert.equal(await h.closestCanvas(page, reference), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });
}
