// Esc and Ctrl+Break end the program as on the desktop; the page says so and starts it again.
// A long session leaves the program's memory where it was.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import * as h from "./harness.mjs";

let server, browser;
before(async () => { server = await h.serve(); browser = await h.launch(); });
after(async () => { await browser.close(); server.close(); });

const startupScript = () => fs.readFileSync(path.join(h.Root, "docs/screenshots/startup.script"), "utf8")
  .split("\n").filter((line) => !line.startsWith("screenshot"));

for (const [name, press, code, says] of [
  ["Esc", (page) => page.keyboard.press("Escape"), 0, /has ended\./],
  ["Ctrl+Break", async (page) => {
    await page.keyboard.down("Control");
    await page.keyboard.press("Pause");
    await page.keyboard.up("Control");
  }, 255, /Ctrl\+Break/],
]) {
  test(`${name} ends the program, the page says so, and it starts again`, async () => {
    const { page, problems } = await h.openEditor(browser, server.url);
    await h.play(page, [["move", 330, 250], ["text", "Viszlát"]]);
    await press(page);
    await page.waitForFunction(() => window.pageditStats.ended !== null);
    assert.equal(await page.evaluate(() => window.pageditStats.ended), code);
    assert.match(await page.$eval("#notice", (element) => element.innerText), says);
    assert.equal(await page.$eval("#stage", (element) => getComputedStyle(element).cursor), "auto");
    // Keys after the end reach nothing; the new program starts as the first did.
    await page.keyboard.type("x");
    const framesBefore = await page.evaluate(() => window.pageditStats.frames);
    await page.click("#restart");
    await page.waitForFunction((before) => window.pageditStats.frames > before + 4, {}, framesBefore);
    await h.play(page, [["move", 331, 250], ["move", 330, 250]]);
    assert.equal(await h.closestCanvas(page, h.scriptScreenshot(startupScript())), 0);
    assert.equal(await page.$eval("#notice", (element) => element.classList.contains("shown")), false);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

// PAGEDIT_LONG_PASSES sets the length of the session (tens of thousands for a long run by hand).
const Passes = Number(process.env.PAGEDIT_LONG_PASSES || 1500);

test(`a session of ${Passes} passes leaves the program's memory flat`, { timeout: Passes * 100 + 60000 }, async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const session = await page.createCDPSession();
  const heap = async () => {
    await session.send("HeapProfiler.collectGarbage");
    return (await session.send("Runtime.getHeapUsage")).usedSize;
  };
  const passes = () => page.evaluate(() => window.pageditStats.passes);
  // A little of everything once, so that every buffer the editor uses has been made.
  const work = [["move", 585, 470], ["press", "left"], ["release", "left"], ["move", 200, 200],
                ["press", "left"], ["move", 260, 230], ["release", "left"], ["move", 300, 300],
                ["press", "right"], ["move", 340, 330], ["release", "right"], ["move", 420, 330], ["ctrl", "v"],
                ["move", 330, 250]];
  await h.play(page, work);
  const memoryBefore = await page.evaluate(() => window.pageditStats.memoryBytes);
  const heapBefore = await heap();
  const end = (await passes()) + Passes;
  for (let round = 0; (await passes()) < end; ++round) {
    await h.play(page, round % 2 ? work : [["move", 330, 250], ["text", "Hosszú munkamenet. "], ["key", "Enter"]]);
  }
  const memoryAfter = await page.evaluate(() => window.pageditStats.memoryBytes);
  const heapAfter = await heap();
  assert.equal(memoryAfter, memoryBefore, "the program's memory did not grow");
  assert.ok(heapAfter - heapBefore < 1 << 20, `the page's heap grew by ${heapAfter - heapBefore} bytes`);
  assert.deepEqual(problems, []);
  await page.close();
});
