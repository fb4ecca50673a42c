// Real key and pointer events in the page give the pixels the same input gives in script mode.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import * as h from "./harness.mjs";

let server, browser;
before(async () => { server = await h.serve(); browser = await h.launch(); });
after(async () => { await browser.close(); server.close(); });

const TypedLine = [
  ["move", 330, 250],
  ["key", "F5"], ["key", "F5"],
  ["text", "Egy sor: 0123 ABC xyz."],
  ["key", "Backspace"], ["key", "Home"], ["key", "Insert"],
  ["text", ">> "],
  ["key", "Enter"], ["key", "Tab"],
  ["text", "[]{}#&@"],
  ["key", "Down"], ["key", "Right"], ["key", "End"],
];

// A brush stroke in small steps from left to right, then down.
function stroke(fromX, toX, y) {
  const steps = [["move", fromX, y], ["press", "left"]];
  for (let x = fromX + 4; x <= toX; x += 4) steps.push(["move", x, y]);
  for (let down = y + 4; down <= y + 40; down += 4) steps.push(["move", toX, down]);
  steps.push(["release", "left"]);
  return steps;
}

// PA on the toolbar: the round brush; Ctrl+A widens it.
const BrushStroke = [
  ["move", 585, 470], ["press", "left"], ["release", "left"],
  ["ctrl", "a"], ["ctrl", "a"], ["ctrl", "a"],
  ...stroke(100, 180, 120),
  ["move", 330, 250],
];

// A square dab, a block around it selected with the right button, pasted twice with Ctrl+V.
const BlockCopyAndPaste = [
  ["move", 585, 470], ["press", "left"], ["release", "left"],
  ["move", 585, 470], ["press", "left"], ["release", "left"],
  ["move", 128, 108], ["press", "left"], ["release", "left"],
  ["move", 108, 108], ["press", "right"],
  ["move", 150, 130], ["move", 188, 158], ["release", "right"],
  ["move", 308, 208], ["ctrl", "v"],
  ["move", 420, 300], ["ctrl", "v"],
  ["move", 330, 250],
];

// Ctrl+Z and Ctrl+Shift+Z are the page's undo and redo, as in the window.
const UndoAndRedo = [
  ...TypedLine,
  ...BrushStroke,
  ["undo"], ["undo"], ["redo"],
];

for (const [name, steps, options] of [
  ["a typed line", TypedLine, {}],
  ["undo and redo", UndoAndRedo, {}],
  ["a brush stroke", BrushStroke, {}],
  ["a block copy and a paste", BlockCopyAndPaste, {}],
  ["a brush stroke with a finger", BrushStroke, { touch: true }],
]) {
  test(`${name} gives the pixels of script mode`, async () => {
    const { page, problems } = await h.openEditor(browser, server.url);
    await h.play(page, steps, options);
    await h.sleep(300);
    assert.equal(await h.closestCanvas(page, h.scriptScreenshot(h.scriptOf(steps))), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

// Keys without a character type the glyphs of their codes: the page gives the window's bytes.
const KeyTable = [
  ["move", 330, 250],
  ["chord", ["PageUp"], "PgUp"], ["chord", ["PageDown"], "PgDn"], ["chord", ["Delete"], "Delete"],
  ["chord", ["Control", "KeyB"], "Ctrl+B"], ["chord", ["Alt", "KeyX"], "#0 #45"],
  ["chord", ["Alt", "Digit1"], "#0 #120"], ["chord", ["Shift", "Tab"], "#0 #15"],
  ["chord", ["Control", "Enter"], "#10"], ["chord", ["Control", "Home"], "#0 #119"],
  ["chord", ["Shift", "F3"], "#0 #86"], ["chord", ["Alt", "F4"], "#0 #107"],
  // The numeric pad as with Num Lock off: Home and Delete.
  ["chord", ["Numpad7"], "Home"], ["chord", ["NumpadDecimal"], "Delete"],
  ["chord", ["Alt", "Numpad1", "Numpad3"], "#13"],
  ["chord", ["Control", "Digit5"], ""], ["chord", ["Pause"], ""],
  ["chord", ["Control", "Digit2"], "#0 #3"], ["chord", ["Control", "Digit6"], "#30"],
  ["chord", ["Control", "Backslash"], "#28"], ["chord", ["Control", "Minus"], "#31"],
  ["chord", ["Alt", "Minus"], "#0 #130"], ["chord", ["Control", "ArrowUp"], "#0 #141"],
];

test("keys give the bytes of a PC keyboard, as in the window", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  await h.play(page, KeyTable);
  assert.equal(await h.closestCanvas(page, h.scriptScreenshot(h.scriptOf(KeyTable))), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

// A finger held still gives the right button: a block selected and pasted without a mouse.
test("a long press with a finger selects a block as the right button does", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  const dab = BlockCopyAndPaste.slice(0, 9);
  const selecting = [["move", 108, 108], ["press", "right"], ["move", 150, 130], ["move", 188, 158], ["release", "right"]];
  const pasting = [["move", 308, 208], ["ctrl", "v"], ["move", 330, 250]];
  await h.play(page, dab);
  await h.play(page, [["move", 108, 108], ["press", "left"]], { touch: true });
  await h.sleep(700);
  await h.play(page, [["move", 150, 130], ["move", 188, 158], ["release", "left"]], { touch: true, held: true });
  await h.play(page, pasting);
  const reference = h.scriptScreenshot(h.scriptOf([...dab, ...selecting, ...pasting]));
  assert.equal(await h.closestCanvas(page, reference), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a pen draws as the mouse does", async () => {
  const { page, problems } = await h.openEditor(browser, server.url);
  await h.play(page, BrushStroke, { pen: true });
  assert.equal(await h.closestCanvas(page, h.scriptScreenshot(h.scriptOf(BrushStroke))), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test("characters outside ASCII type their code page 437 forms, as in the window", async () => {
  const { page } = await h.openEditor(browser, server.url);
  const steps = [["move", 330, 250], ["text", "Árvíztűrő tükörfúrógép ő ű é"]];
  await h.play(page, steps);
  await h.sleep(300);
  const script = h.scriptOf([["move", 330, 250], ["text", "Árvíztûrô tükörfúrógép ô û é"]]);
  assert.equal(await h.closestCanvas(page, h.scriptScreenshot(script)), 0);
  await page.close();
});

// A tap shorter than a pass acts where it lands: the program holds the press for a pass before
// the release, as script mode gives a press and a release a pass apart.
async function tap(page, [x, y], finger) {
  const [atX, atY] = (await h.pageToViewport(page))(x, y);
  if (finger) await page.touchscreen.tap(atX, atY); else await page.mouse.click(atX, atY);
  await h.sleep(h.StepMilliseconds);
}

const PaButton = [585, 470], OnThePage = [200, 150];
for (const [name, places, finger, after] of [
  ["a finger's tap places the text cursor", [OnThePage], true, [["text", "tap"]]],
  ["a finger's tap presses a toolbar button and paints a dab", [PaButton, OnThePage], true, []],
  ["a quick click presses a toolbar button and paints a dab", [PaButton, OnThePage], false, []],
]) {
  test(`${name} where it lands`, async () => {
    const { page, problems } = await h.openEditor(browser, server.url);
    for (const place of places) await tap(page, place, finger);
    const rest = [...after, ["move", 330, 250]];
    await h.play(page, rest);
    const clicks = places.flatMap(([x, y]) => [["move", x, y], ["press", "left"], ["release", "left"]]);
    assert.equal(await h.closestCanvas(page, h.scriptScreenshot(h.scriptOf([...clicks, ...rest]))), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

// Keys as a keyboard gives them, without the modifiers and buttons puppeteer still holds.
async function typePlainly(page, text) {
  const session = await page.createCDPSession();
  for (const character of text) {
    const key = { key: character, code: "Key" + character.toUpperCase(), windowsVirtualKeyCode: character.toUpperCase().charCodeAt(0) };
    await session.send("Input.dispatchKeyEvent", { type: "keyDown", text: character, ...key });
    await session.send("Input.dispatchKeyEvent", { type: "keyUp", ...key });
  }
  await session.detach();
}

// A button and a key held when the page loses the focus are let go there: the cursor placed by
// the press stays where it is, and Alt with keypad digits gives its character then.
for (const [name, loseFocus] of [
  ["another tab comes to the front", async (page) => {
    const other = await browser.newPage();
    await other.bringToFront();
    await h.sleep(300);
    await page.bringToFront();
    await other.close();
  }],
  ["the window loses the focus", (page) => page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")))],
]) {
  test(`keys and buttons held when ${name} are let go`, async () => {
    const { page, problems } = await h.openEditor(browser, server.url);
    await h.play(page, [["move", 200, 150], ["press", "left"]]);
    await page.keyboard.down("Alt");
    await page.keyboard.press("Numpad6");
    await page.keyboard.press("Numpad5");
    await loseFocus(page);
    await h.sleep(h.StepMilliseconds);
    const passes = await page.evaluate(() => window.pageditStats.passes);
    await typePlainly(page, "hello");
    await page.waitForFunction((least) => window.pageditStats.passes >= least, {}, passes + 5 + h.StepPasses);
    await page.keyboard.up("Alt");
    await h.play(page, [["move", 330, 250]]);
    const steps = [["move", 200, 150], ["press", "left"], ["release", "left"], ["text", "Ahello"], ["move", 330, 250]];
    assert.equal(await h.closestCanvas(page, h.scriptScreenshot(h.scriptOf(steps))), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });
}
