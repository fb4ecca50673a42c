// The editor's folder lives in the browser's storage: saves under several names, with reloads
// between them, all come back, and a storage failure reads as a file that cannot be written.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import * as h from "./harness.mjs";

let server, browser;
before(async () => { server = await h.serve(); browser = await h.launch(); });
after(async () => { await browser.close(); server.close(); });

const Names = ["elso", "másik", "terv"];
const SaveButton = [["move", 270, 470], ["press", "left"], ["release", "left"], ["move", 330, 250]];

function savingSession(number) {
  const name = Names[number % Names.length];
  return {
    file: name + ".vrn",
    steps: [["move", 330, 250], ...Array(number % 4).fill(["key", "F5"]),
            ["text", `Mentés ${number}: ${"#".repeat(number + 1)}`], ["name", name], ...SaveButton],
  };
}

test("ten saves under several names, with a reload after each, are stored and load back", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const latest = {};
  for (let number = 0; number < 10; ++number) {
    const session = savingSession(number);
    const expected = h.runScript(h.scriptOf(session.steps)).files[session.file];
    assert.ok(expected, "the desktop program saved " + session.file);
    await h.play(page, session.steps);
    // Stored before the program went on: no wait for the browser beyond the steps' own.
    assert.deepEqual(await h.storedFile(page, session.file), expected, `save ${number} as it was made`);
    latest[session.file] = expected;
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.pageditStats.frames > 4);
    for (const [file, bytes] of Object.entries(latest))
      assert.deepEqual(await h.storedFile(page, file), bytes, `${file} after reload ${number}`);
  }
  // LOAD VRN of a stored page draws what the desktop program draws from the same file.
  const loading = [["move", 330, 250], ["name", "másik"], ["move", 190, 472], ["press", "left"],
                   ["release", "left"], ["move", 330, 250]];
  await h.play(page, loading);
  await h.recordFrames(page);
  const reference = h.scriptScreenshot(h.scriptOf(loading), { "másik.vrn": latest["másik.vrn"] });
  assert.equal(await h.closestCanvas(page, reference), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a save the browser refuses to store says the file cannot be written", async () => {
  const { page } = await h.openEditor(browser, server.url);
  const steps = [["move", 330, 250], ["text", "Nem megy"], ["name", "tele"], ...SaveButton];
  await h.play(page, steps.slice(0, -SaveButton.length));
  await page.evaluate(() => {
    IDBDatabase.prototype.transaction = () => { throw new DOMException("The disk is full", "QuotaExceededError"); };
  });
  await h.play(page, SaveButton);
  // The desktop program, whose save cannot replace a folder of the same name.
  const reference = h.scriptScreenshot(h.scriptOf(steps), { "tele.vrn": null });
  assert.equal(await h.closestCanvas(page, reference), 0);
  assert.match(await page.$eval("#status", (element) => element.textContent), /did not store/);
  await page.close();
});

test("two tabs of the editor each keep what they saved", async () => {
  const first = await h.openEditor(browser, server.url);
  const second = await h.openEditor(browser, server.url);
  const saving = (name) => [["move", 330, 250], ["text", name], ["name", name], ...SaveButton];
  // Each tab in front while it is used: a tab behind gets its timers slowed down.
  await first.page.bringToFront();
  await h.play(first.page, saving("egyik"));
  await second.page.bringToFront();
  await h.play(second.page, saving("masik"));
  await first.page.bringToFront();
  const expected = (name) => h.runScript(h.scriptOf(saving(name))).files[name + ".vrn"];
  await first.page.reload({ waitUntil: "load" });
  assert.deepEqual(await h.storedFile(first.page, "egyik.vrn"), expected("egyik"));
  assert.deepEqual(await h.storedFile(first.page, "masik.vrn"), expected("masik"));
  await first.page.close();
  await second.page.close();
});

test("a name holding a path saves where LOAD VRN finds it or says it cannot be written", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  // Outside the editor's folder, or in a folder it does not have: the page stays modified.
  const cases = [["../kint", null], ["/gyoker", null], ["nincs/ilyen", null],
                 ["../pagedit/vissza", "vissza.vrn"], ["/pagedit/teljes", "teljes.vrn"]];
  for (const [name, file] of cases) {
    const before = await h.storedNames(page);
    await h.play(page, [["move", 330, 250], ["text", "x"], ["name", name]]);
    const modified = await page.title();
    await h.play(page, SaveButton);
    const after = await h.storedNames(page);
    if (file === null) {
      assert.equal(await page.title(), modified, name + ": still modified");
      assert.deepEqual(after, before, name + ": nothing stored");
    } else {
      assert.notEqual(await page.title(), modified, name + ": saved");
      assert.deepEqual(after, [...new Set([...before, "/pagedit/" + file])].sort(), name + ": stored in the folder");
    }
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("a save refused at its rename keeps the earlier file and leaves no temporary file", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const first = [["move", 330, 250], ["text", "Elso"], ["name", "atnevez"], ...SaveButton];
  await h.play(page, first);
  const earlier = await h.storedFile(page, "atnevez.vrn");
  assert.ok(earlier);
  await h.play(page, [["move", 330, 250], ["text", " masodik"]]);
  // The browser takes the temporary file but refuses the file under its own name.
  await page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    window.restoreStorage = () => { IDBObjectStore.prototype.put = put; };
    IDBObjectStore.prototype.put = function (value, key) {
      if (key === "/pagedit/atnevez.vrn") throw new DOMException("The disk is full", "QuotaExceededError");
      return put.call(this, value, key);
    };
  });
  await h.play(page, SaveButton);
  assert.match(await page.$eval("#status", (element) => element.textContent), /did not store/);
  const temporaries = (names) => names.filter((name) => /\/\.pagedit-/.test(name));
  assert.deepEqual(temporaries(await h.storedNames(page)), []);
  assert.deepEqual(await h.storedFile(page, "atnevez.vrn"), earlier);
  // LOAD VRN in this tab draws the earlier file.
  const loading = [["move", 190, 472], ["press", "left"], ["release", "left"], ["move", 331, 250], ["move", 330, 250]];
  await h.play(page, loading);
  const reference = h.scriptScreenshot([...h.scriptOf(first), ...h.scriptOf(loading)]);
  // Below the title strip, which tells that the unsaved page the load drew over was kept.
  assert.equal(await h.closestCanvas(page, reference, [20, 459]), 0);
  await page.evaluate(() => window.restoreStorage());
  await h.play(page, [["text", "!"], ...SaveButton]);
  assert.equal(await page.$eval("#status", (element) => element.classList.contains("trouble")), false);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.pageditStats.frames > 4);
  assert.deepEqual(temporaries(await h.storedNames(page)), []);
  assert.deepEqual(problems, []);
  await page.close();
});
