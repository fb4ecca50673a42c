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
