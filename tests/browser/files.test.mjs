// Screen files reach the editor's folder from the bar, from a drop and from ?page=NAME, and
// draw as LOAD VRN and L RPG draw them.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import * as h from "./harness.mjs";

const PageSteps = [["move", 330, 250], ["key", "F5"], ["text", "Közös lap, kézből kézbe."], ["key", "Enter"],
                   ["key", "F5"], ["key", "F5"], ["text", "Második sor ###"],
                   ["name", "lap"], ["move", 270, 470], ["press", "left"], ["release", "left"]];
const PageFile = h.runScript(h.scriptOf(PageSteps)).files["lap.vrn"];
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "pagedit-files-"));
fs.writeFileSync(path.join(scratch, "megosztott.vrn"), PageFile);
fs.writeFileSync(path.join(scratch, "sérült.vrn"), Buffer.from([7, 0, 1]));

let server, browser;
before(async () => {
  server = await h.serve({ "megosztott.vrn": path.join(scratch, "megosztott.vrn"), "sérült.vrn": path.join(scratch, "sérült.vrn") });
  browser = await h.launch();
});
after(async () => { await browser.close(); server.close(); fs.rmSync(scratch, { recursive: true, force: true }); });

// NAME: and a toolbar button: LOAD VRN at (190, 472), L RPG at (30, 472).
const loading = (name, [x, y]) => [["move", 330, 250], ["name", name], ["move", x, y], ["press", "left"],
                                   ["release", "left"], ...PointerBack];
// The drawing takes the Pointer off the page; a move brings it back.
const PointerBack = [["move", 331, 250], ["move", 330, 250]];
const LoadVrn = [190, 472], LoadRpg = [30, 472];

// What the status line says once the file is opened from the bar.
async function saidAfterOpening(page, file) {
  await page.$eval("#status", (element) => { element.textContent = ""; });
  await h.openFromBar(page, [file]);
  await page.waitForFunction(() => document.getElementById("status").textContent !== "");
  return page.$eval("#status", (element) => element.textContent);
}

// The other tab saves after this one has read the folder.
test("files opened in a tab opened earlier never replace what another tab saved", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const other = await h.openEditor(browser, server.url);
  await other.page.bringToFront();
  const saving = [["move", 330, 250], ["text", "Masik fulben"], ["name", "kozos"], ["move", 270, 470],
                  ["press", "left"], ["release", "left"]];
  await h.play(other.page, saving);
  const saved = await h.storedFile(other.page, "kozos.vrn");
  await other.page.close();
  await page.bringToFront();
  const opened = path.join(scratch, "kozos.vrn");
  fs.writeFileSync(opened, PageFile);
  assert.match(await saidAfterOpening(page, opened), /kozos-2\.vrn is in the editor's folder/);
  // The contents already stored under the name it would take: nothing is added.
  assert.match(await saidAfterOpening(page, opened), /kozos-2\.vrn is in the editor's folder/);
  fs.writeFileSync(opened, saved);
  assert.match(await saidAfterOpening(page, opened), /kozos\.vrn is in the editor's folder/);
  const text = path.join(scratch, "jegyzet.txt");
  fs.writeFileSync(text, "nem lap");
  assert.match(await saidAfterOpening(page, text), /jegyzet\.txt is not taken/);
  assert.deepEqual(await h.storedFile(page, "kozos.vrn"), saved);
  assert.deepEqual(await h.storedFile(page, "kozos-2.vrn"), PageFile);
  assert.deepEqual((await h.storedNames(page)).filter((name) => /kozos|jegyzet/.test(name)),
                   ["/pagedit/kozos-2.vrn", "/pagedit/kozos.vrn"]);
  assert.deepEqual(problems, []);
  await page.close();
});

test("files opened from the bar go into the editor's folder, a name already there kept", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const opened = path.join(scratch, "kep.vrn");
  for (const contents of [PageFile, Buffer.from([7, 0])]) {
    fs.writeFileSync(opened, contents);
    await h.openFromBar(page, [opened]);
    await page.waitForFunction(() => /in the editor's folder/.test(document.getElementById("status").textContent));
    await page.$eval("#status", (element) => { element.textContent = ""; });
  }
  // The editor finds names in any case of their letters: KEP.VRN is a name kep.vrn has.
  const capitals = path.join(scratch, "KEP.VRN");
  fs.writeFileSync(capitals, PageFile);
  assert.match(await saidAfterOpening(page, capitals), /kep\.vrn is in the editor's folder/);
  fs.writeFileSync(capitals, Buffer.from([9, 0]));
  assert.match(await saidAfterOpening(page, capitals), /KEP-3\.VRN is in the editor's folder/);
  assert.deepEqual(await h.storedFile(page, "kep.vrn"), PageFile);
  assert.deepEqual(await h.storedFile(page, "kep-2.vrn"), Buffer.from([7, 0]));
  assert.deepEqual((await h.storedNames(page)).filter((name) => /kep/i.test(name)),
                   ["/pagedit/KEP-3.VRN", "/pagedit/kep-2.vrn", "/pagedit/kep.vrn"]);
  const steps = loading("kep", LoadVrn);
  await h.play(page, steps);
  assert.equal(await h.closestCanvas(page, h.scriptScreenshot(h.scriptOf(steps), { "kep.vrn": PageFile })), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

for (const [name, button] of [["ledobott.vrn", LoadVrn], ["ledobott.rpg", LoadRpg]]) {
  test(`a dropped ${path.extname(name)} file draws as its toolbar button draws it`, async () => {
    const { page, problems } = await h.openEditor(browser, server.url);
    // The name in the field too, so that the page differs from LOAD VRN's only if the drawing does.
    await h.play(page, [["move", 330, 250], ["name", "ledobott"], ["move", ...button]]);
    await h.drop(page, name, PageFile);
    await page.waitForFunction(() => /in the editor's folder/.test(document.getElementById("status").textContent));
    assert.deepEqual(await h.storedFile(page, name), PageFile);
    await h.sleep(200);
    await h.play(page, PointerBack);
    const reference = h.scriptScreenshot(h.scriptOf(loading("ledobott", button)), { [name]: PageFile });
    assert.equal(await h.closestCanvas(page, reference), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

// The Pointer on the page's text when the page is dropped: once it moves on, the text under it
// is the dropped page's, not a patch of the page before.
test("a page dropped under the Pointer leaves no patch of the page before", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  await h.play(page, [["move", 330, 250], ["name", "alatta"], ["move", 60, 45]]);
  await h.drop(page, "alatta.vrn", PageFile);
  await page.waitForFunction(() => /in the editor's folder/.test(document.getElementById("status").textContent));
  await h.sleep(200);
  await h.play(page, PointerBack);
  const reference = h.scriptScreenshot(h.scriptOf(loading("alatta", LoadVrn)), { "alatta.vrn": PageFile });
  assert.equal(await h.closestCanvas(page, reference), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test("?page=NAME opens a page served beside the app", async () => {
  const { page, problems } = await h.openEditor(browser, server.url + "?page=megosztott.vrn");
  await page.waitForFunction(() => /opened/.test(document.getElementById("status").textContent));
  await h.sleep(200);
  await h.play(page, PointerBack);
  const reference = h.scriptScreenshot(h.scriptOf(loading("megosztott", LoadVrn)), { "megosztott.vrn": PageFile });
  // All but the toolbar, whose NAME: field shows the name only where it was typed.
  assert.equal(await h.closestCanvas(page, reference, [0, 459]), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

for (const [name, says] of [["sérült.vrn", /^sérült\.vrn cannot be drawn: it is damaged/],
                            ["mappa/lap.vrn", /^\?page=mappa\/lap\.vrn cannot be opened: .*without folders/]]) {
  test(`?page=${name} says in the status line why it is not drawn`, async () => {
    const { page, problems } = await h.openEditor(browser, server.url + "?page=" + encodeURIComponent(name));
    await page.waitForFunction(() => document.getElementById("status").classList.contains("trouble"), { timeout: 5000 });
    assert.match(await page.$eval("#status", (element) => element.textContent), says);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test("the page downloads as the screen file SAVE VRN writes", async () => {
  const { page } = await h.openEditor(browser, server.url);
  const steps = PageSteps.slice(0, -4);
  await h.play(page, steps);
  const downloads = fs.mkdtempSync(path.join(scratch, "downloads-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.click("#download");
  const file = path.join(downloads, "vrn.vrn");
  for (let tries = 0; tries < 100 && !fs.existsSync(file); ++tries) await h.sleep(50);
  const expected = h.runScript([...h.scriptOf(steps), "mouse 270 470", "press left", "release left", "passes 4"]).files["vrn.vrn"];
  assert.deepEqual(fs.readFileSync(file), expected);
  await page.close();
});

test("a download named by a path never writes into the editor's folder", async () => {
  const { page } = await h.openEditor(browser, server.url);
  const first = [["move", 330, 250], ["text", "Tarolt"], ["name", "p0"], ["move", 270, 470],
                 ["press", "left"], ["release", "left"]];
  await h.play(page, first);
  const stored = await h.storedFile(page, "p0.vrn");
  await h.play(page, [["move", 330, 250], ["text", " letoltes"], ["name", "../pagedit/p0"]]);
  // The page has unsaved changes: the reload asks first.
  page.on("dialog", (dialog) => dialog.accept());
  const downloads = fs.mkdtempSync(path.join(scratch, "downloads-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.click("#download");
  const file = path.join(downloads, "p0.vrn");
  for (let tries = 0; tries < 100 && !fs.existsSync(file); ++tries) await h.sleep(50);
  assert.ok(fs.existsSync(file), "downloaded as p0.vrn");
  assert.deepEqual(await h.storedFile(page, "p0.vrn"), stored);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.pageditStats.frames > 4);
  assert.deepEqual(await h.storedFile(page, "p0.vrn"), stored);
  await page.close();
});
