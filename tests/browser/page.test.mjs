// The page loads cleanly and starts exactly as the desktop program does.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import * as h from "./harness.mjs";

let server, browser;
before(async () => { server = await h.serve(); browser = await h.launch(); });
after(async () => { await browser.close(); server.close(); });

test("the page loads with no console error and shows the start-up screen of the desktop program", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const script = fs.readFileSync(path.join(h.Root, "docs/screenshots/startup.script"), "utf8")
    .split("\n").filter((line) => !line.startsWith("screenshot"));
  // The page's pointer stands where the script's mouse does.
  const at = await h.pageToViewport(page);
  await page.mouse.move(...at(330, 250));
  assert.equal(await h.closestCanvas(page, h.scriptScreenshot(script)), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test("the page stands at the largest whole scale that fits, sharp and centred, the system pointer hidden", async () => {
  const { page } = await h.openEditor(browser, server.url);
  for (const [width, height] of [[1400, 1100], [700, 560], [2000, 1040]]) {
    await page.setViewport({ width, height });
    await h.sleep(100);
    const place = await page.evaluate(() => {
      const canvas = document.getElementById("page"), stage = document.getElementById("stage");
      const c = canvas.getBoundingClientRect(), s = stage.getBoundingClientRect();
      return { c: [c.left, c.top, c.width, c.height], s: [s.left, s.top, s.width, s.height],
               rendering: getComputedStyle(canvas).imageRendering, cursor: getComputedStyle(stage).cursor };
    });
    const [left, top, shownWidth, shownHeight] = place.c, [stageLeft, stageTop, stageWidth, stageHeight] = place.s;
    const scale = Math.max(1, Math.floor(Math.min(stageWidth / 640, stageHeight / 480)));
    assert.deepEqual([shownWidth, shownHeight], [640 * scale, 480 * scale], `${width}x${height}`);
    assert.ok(Math.abs(left - stageLeft - (stageWidth - shownWidth) / 2) <= 1, "centred across");
    assert.ok(Math.abs(top - stageTop - (stageHeight - shownHeight) / 2) <= 1, "centred down");
    assert.ok(["pixelated", "crisp-edges"].includes(place.rendering), place.rendering);
    assert.equal(place.cursor, "none");
  }
  await page.close();
});

for (const [name, breakIt, says] of [
  ["no WebAssembly", () => { delete window.WebAssembly; }, /no WebAssembly/],
  ["storage refused", () => { IDBFactory.prototype.open = () => { throw new DOMException("denied", "SecurityError"); }; },
   /refused its storage/],
]) {
  test(`a page that cannot start says why in words: ${name}`, async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(breakIt);
    await page.goto(server.url, { waitUntil: "load" });
    await page.waitForFunction(() => document.getElementById("notice").classList.contains("shown"));
    assert.match(await page.$eval("#notice", (element) => element.innerText), says);
    await page.close();
  });
}
