// Unsaved work survives the tab: leaving a page with unsaved changes asks first, the page is
// kept in the browser's storage as the desktop program keeps it, the next start says so, and
// the bar opens the kept page as --recover opens it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import * as h from "./harness.mjs";

let server, browser;
before(async () => { server = await h.serve(); browser = await h.launch(); });
after(async () => { await browser.close(); server.close(); });

const Editing = [["move", 330, 250], ["key", "F5"], ["text", "Nem mentett lap"], ["key", "Enter"],
                 ["move", 200, 300], ["press", "left"], ["move", 260, 330], ["release", "left"], ["move", 330, 250]];
const SaveButton = [["move", 270, 470], ["press", "left"], ["release", "left"], ["move", 330, 250]];
const keptIn = (names) => names.filter((name) => name.startsWith("/pagedit/.kept/pagedit-"));
const keptPagesIn = (names) => keptIn(names).filter((name) => /\.vrn(\.colours)?$/.test(name));
const dialogsOf = (page) => {
  const seen = [];
  page.on("dialog", (dialog) => { seen.push(dialog.type()); dialog.accept(); });
  return seen;
};

// The desktop program in a scratch folder: the script, then what its kept folder holds.
function desktop(scriptLines, extraArguments, keptFiles = {}) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pagedit-keeping-"));
  try {
    fs.mkdirSync(path.join(work, "kept"));
    for (const [name, bytes] of Object.entries(keptFiles)) fs.writeFileSync(path.join(work, "kept", name), bytes);
    fs.writeFileSync(path.join(work, "input.script"), scriptLines.join("\n") + "\nscreenshot shot.png\n");
    execFileSync(h.Native, ["--script", "input.script", "--recovery-dir", "kept", ...extraArguments], { cwd: work, stdio: "pipe" });
    const kept = {};
    for (const name of fs.readdirSync(path.join(work, "kept"))) kept[name] = fs.readFileSync(path.join(work, "kept", name));
    return { kept, shot: h.readIndexedPng(path.join(work, "shot.png")) };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

const onlyValue = (object) => { assert.equal(Object.keys(object).length, 1); return Object.values(object)[0]; };

test("a reload with unsaved changes asks first, keeps the page as the desktop does, and the bar opens it", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const dialogs = dialogsOf(page);
  await h.play(page, Editing);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.pageditStats.frames > 4, { timeout: 20000 });
  assert.deepEqual(dialogs, ["beforeunload"]);
  assert.match(await page.$eval("#status", (element) => element.textContent), /unsaved page was kept/);
  // The pair the desktop program keeps when the same session ends unsaved, byte for byte.
  const kept = keptIn(await h.storedNames(page));
  assert.equal(kept.length, 2, kept.join(" "));
  const [pageFile, coloursFile] = [kept.find((name) => name.endsWith(".vrn")), kept.find((name) => name.endsWith(".colours"))];
  const desktopKept = desktop(h.scriptOf(Editing), []).kept;
  const storedPage = await h.storedFile(page, pageFile.slice("/pagedit/".length));
  const storedColours = await h.storedFile(page, coloursFile.slice("/pagedit/".length));
  assert.deepEqual(storedPage, desktopKept[Object.keys(desktopKept).find((name) => name.endsWith(".vrn"))]);
  assert.deepEqual(storedColours, desktopKept[Object.keys(desktopKept).find((name) => name.endsWith(".colours"))]);
  assert.equal(keptIn(await h.storedNames(page)).includes("/pagedit/.kept/pagedit-kept-note"), false, "the note is taken");
  // Files → Open: the page starts again with it, as pagedit --recover FILE starts.
  await page.click("#folder");
  await page.waitForSelector("#folder-kept tr[data-name] button[data-action=open]");
  // Found and clicked in one step of the page: the list is drawn anew whenever the kept folder
  // changes, and a button found before may be gone by the click.
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }),
                     page.$eval("#folder-kept button[data-action=open]", (button) => button.click())]);
  await page.waitForFunction(() => window.pageditStats.frames > 4, { timeout: 20000 });
  await h.recordFrames(page);
  assert.equal(new URL(page.url()).search, "", "a reload opens the editor, not the kept page again");
  await h.play(page, [["move", 331, 250], ["move", 330, 250]]);
  const recovered = desktop(["mouse 330 250", "passes 4"], ["--recover", "kept/" + path.basename(pageFile)],
                            { [path.basename(pageFile)]: storedPage, [path.basename(coloursFile)]: storedColours });
  assert.equal(await h.closestCanvas(page, recovered.shot), 0);
  assert.match(await page.title(), /modified/, "a kept page is saved nowhere yet");
  assert.deepEqual(problems, []);
  await page.close();
});

test("a tab hidden with unsaved changes keeps its page, and once it is saved the next hiding removes it", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const dialogs = dialogsOf(page);
  const hide = () => page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false })));
  const before = keptPagesIn(await h.storedNames(page));
  await h.play(page, Editing);
  await hide();
  await h.sleep(300);
  const keptNow = keptPagesIn(await h.storedNames(page)).filter((name) => !before.includes(name));
  assert.equal(keptNow.length, 2, "the page and its colours: " + keptNow.join(" "));
  assert.ok((await h.storedNames(page)).includes("/pagedit/.kept/pagedit-kept-note"), "the note for the next start");
  await h.play(page, [["name", "megmentve"], ...SaveButton]);
  await hide();
  await h.sleep(300);
  assert.deepEqual(keptPagesIn(await h.storedNames(page)), before);
  // Nothing unsaved: the page is left without a question.
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.pageditStats.frames > 4, { timeout: 20000 });
  assert.deepEqual(dialogs, []);
  assert.deepEqual(keptPagesIn(await h.storedNames(page)), before);
  assert.deepEqual(problems, []);
  await page.close();
});
