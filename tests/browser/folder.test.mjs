// The editor's folder in the bar: its files listed with size and date, each downloaded,
// renamed or deleted, all of them downloaded as one archive, and the list following the folder.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import * as h from "./harness.mjs";

let server, browser;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "pagedit-folder-"));
before(async () => { server = await h.serve(); browser = await h.launch(); });
after(async () => { await browser.close(); server.close(); fs.rmSync(scratch, { recursive: true, force: true }); });

const SaveButton = [["move", 270, 470], ["press", "left"], ["release", "left"], ["move", 330, 250]];
const saving = (name, text = name) => [["move", 330, 250], ["text", text], ["name", name], ...SaveButton];

// The rows of the list: name, size and date, as shown.
const listed = (page) => page.$$eval("#folder-files tr[data-name]", (rows) =>
  rows.map((row) => [...row.querySelectorAll("td")].slice(0, 3).map((cell) => cell.textContent)));
const listedNames = async (page) => (await listed(page)).map(([name]) => name).sort();
const waitListed = (page, name, shown = true) => page.waitForFunction((wanted, present) =>
  [...document.querySelectorAll("#folder-files tr[data-name]")].some((row) => row.dataset.name === wanted) === present,
  { timeout: 5000 }, name, shown);
const act = (page, name, action) => page.$eval(`#folder-files tr[data-name="${name}"] button[data-action=${action}]`,
                                               (button) => button.click());
const stored = async (page) => (await h.storedNames(page)).filter((name) => !name.startsWith("/pagedit/.kept"));

// The dialogs answer in turn: true accepts, false dismisses, a text is typed into a prompt.
function answering(page) {
  const answers = [];
  page.on("dialog", async (dialog) => {
    const answer = answers.shift();
    if (answer === false || answer === undefined) await dialog.dismiss();
    else await dialog.accept(answer === true ? undefined : answer);
  });
  return answers;
}

async function downloadsOf(page) {
  const folder = fs.mkdtempSync(path.join(scratch, "downloads-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  // The file of that name (or matching that pattern) once the browser has written it whole.
  return async (name) => {
    const done = () => fs.readdirSync(folder).find((file) => (name instanceof RegExp ? name.test(file) : file === name));
    for (let tries = 0; tries < 100 && (!done() || fs.readdirSync(folder).some((file) => file.endsWith(".crdownload"))); ++tries)
      await h.sleep(50);
    return path.join(folder, done());
  };
}

test("the bar lists the folder with sizes and dates, downloads a file and the whole folder as one archive", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  await h.play(page, [...saving("elso", "Elso lap"), ...saving("második", "Második lap, hosszabb")]);
  await page.click("#folder");
  await waitListed(page, "második.vrn");
  const rows = await listed(page);
  for (const name of ["elso.vrn", "második.vrn"]) {
    const [, size, date] = rows.find(([shown]) => shown === name);
    assert.equal(size, `${(await h.storedFile(page, name)).length} B`, name);
    assert.match(date, /^\d{4}-\d\d-\d\d \d\d:\d\d$/, name);
  }
  const downloaded = await downloadsOf(page);
  await act(page, "második.vrn", "download");
  assert.deepEqual(fs.readFileSync(await downloaded("második.vrn")), await h.storedFile(page, "második.vrn"));
  // A save while the list is open shows in it at once.
  await h.play(page, saving("harmadik"));
  await waitListed(page, "harmadik.vrn");
  await page.click("#download-all");
  const archive = await downloaded(/^pagedit-\d{8}\.zip$/);
  execFileSync("unzip", ["-tq", archive]);  // every file's CRC-32 checks
  const reading = "import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1]) as archive: sys.stdout.buffer.write(archive.read(sys.argv[2]))";
  for (const name of ["elso.vrn", "második.vrn", "harmadik.vrn"])
    assert.deepEqual(execFileSync("python3", ["-c", reading, archive, name]), await h.storedFile(page, name), name);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a file is deleted only when the user agrees, and renamed only to a name NAME: can give", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const answers = answering(page);
  const earlier = await stored(page);
  await h.play(page, [...saving("torlendo"), ...saving("megtart", "Megtartott lap"), ...saving("masik")]);
  const kept = await h.storedFile(page, "megtart.vrn"), other = await h.storedFile(page, "masik.vrn");
  await page.click("#folder");
  await waitListed(page, "torlendo.vrn");
  answers.push(false);
  await act(page, "torlendo.vrn", "delete");
  await h.sleep(200);
  assert.ok((await stored(page)).includes("/pagedit/torlendo.vrn"), "kept when the user says no");
  answers.push(true);
  await act(page, "torlendo.vrn", "delete");
  await waitListed(page, "torlendo.vrn", false);
  assert.equal((await stored(page)).includes("/pagedit/torlendo.vrn"), false);
  // Names NAME: cannot give, or files the editor does not use: refused, the folder as it was.
  const before = await stored(page);
  for (const wanted of ["mappa/lap.vrn", "huszonegy-betus-neve-.vrn", "jegyzet.txt", "日本.vrn", ".pagedit-abcdefgh.vrn"]) {
    answers.push(wanted);
    await act(page, "megtart.vrn", "rename");
    await page.waitForFunction(() => /is not renamed/.test(document.getElementById("status").textContent), { timeout: 5000 });
    await page.$eval("#status", (element) => { element.textContent = ""; });
    assert.deepEqual(await stored(page), before, wanted);
  }
  // Onto another file: only when the user agrees to replace it.
  answers.push("masik.vrn", false);
  await act(page, "megtart.vrn", "rename");
  await h.sleep(200);
  assert.deepEqual(await h.storedFile(page, "masik.vrn"), other);
  answers.push("masik.vrn", true);
  await act(page, "megtart.vrn", "rename");
  await waitListed(page, "megtart.vrn", false);
  assert.deepEqual(await h.storedFile(page, "masik.vrn"), kept);
  // A new name that NAME: gives: LOAD VRN finds the file under it.
  answers.push("új név.vrn");
  await act(page, "masik.vrn", "rename");
  await waitListed(page, "új név.vrn");
  assert.deepEqual((await listedNames(page)).filter((name) => !earlier.includes("/pagedit/" + name)), ["új név.vrn"]);
  const loading = [["move", 330, 250], ["name", "új név"], ["move", 190, 472], ["press", "left"], ["release", "left"],
                   ["move", 331, 250], ["move", 330, 250]];
  await h.play(page, loading);
  const reference = h.scriptScreenshot(h.scriptOf(loading), { "új név.vrn": kept });
  // Below the title strip, which tells that the page whose file was renamed away was kept.
  assert.equal(await h.closestCanvas(page, reference, [20, 459]), 0);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.pageditStats.frames > 4);
  assert.deepEqual((await stored(page)).filter((name) => !earlier.includes(name)), ["/pagedit/új név.vrn"]);
  assert.deepEqual(problems, []);
  await page.close();
});

// One pixel of PNG, a picture the browser decodes for the stamp.
const Pixel = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==",
                          "base64");

test("a picture the browser decodes is renamed as the pages are", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const answers = answering(page);
  const file = path.join(scratch, "kep.png");
  fs.writeFileSync(file, Pixel);
  await h.openFromBar(page, [file]);
  await page.click("#folder");
  await waitListed(page, "kep.png");
  answers.push("virag.png");
  await act(page, "kep.png", "rename");
  await waitListed(page, "virag.png");
  assert.deepEqual(await h.storedFile(page, "virag.png"), Pixel);
  assert.equal((await stored(page)).includes("/pagedit/kep.png"), false);
  assert.deepEqual(problems, []);
  await page.close();
});

test("another tab's save shows in the list, and LOAD VRN finds it, when the tab comes back", async () => {
  const first = await h.openEditor(browser, server.url);
  const second = await h.openEditor(browser, server.url);
  await first.page.bringToFront();
  await first.page.click("#folder");
  await second.page.bringToFront();
  await h.play(second.page, saving("masik-fulben", "Masik fulben mentve"));
  const saved = await h.storedFile(second.page, "masik-fulben.vrn");
  await first.page.bringToFront();
  await waitListed(first.page, "masik-fulben.vrn");
  const loading = [["move", 330, 250], ["name", "masik-fulben"], ["move", 190, 472], ["press", "left"],
                   ["release", "left"], ["move", 331, 250], ["move", 330, 250]];
  await h.play(first.page, loading);
  const reference = h.scriptScreenshot(h.scriptOf(loading), { "masik-fulben.vrn": saved });
  assert.equal(await h.closestCanvas(first.page, reference, [0, 459]), 0);
  assert.deepEqual(first.problems, []);
  await first.page.close();
  await second.page.close();
});
