// The page around the editor: it starts the program (pagedit.js, pagedit.wasm), queues the
// keyboard and pointer events the program takes in at the end of its waits, presents the rows it
// changed at the browser's frames, keeps its clock still while the tab is hidden, and runs the
// bar: open files, the editor's folder, download the page, screenshot, copy and paste text,
// full screen. Pictures the editor's own reader does not take are decoded here, as they arrive.
// Leaving a page with unsaved changes asks first, and the page is kept.
"use strict";

(function () {
  const ScreenWidth = 640, ScreenHeight = 480;

  // The numbers of the program's own lists (pc/pc_keyboard.h, backends/browser/browser_device.cpp).
  const PcKey = {
    Other: 0, Modifier: 1, Alt: 2, Letter: 3, Digit: 4, KeypadDigit: 5, KeypadPeriod: 6, Function: 7,
    Home: 8, Up: 9, PageUp: 10, Left: 11, Right: 12, End: 13, Down: 14, PageDown: 15, Insert: 16,
    Delete: 17, Enter: 18, Backspace: 19, Tab: 20, Escape: 21, Pause: 22, PrintScreen: 23,
    Punctuation: 24, KeypadOperator: 25, KeypadEnter: 26,
  };
  const Event = { KeyDown: 1, KeyUp: 2, Move: 3, Press: 4, Release: 5, PageRequest: 6, CopyText: 7, PasteText: 8, Focus: 9 };
  const Flag = { Shift: 1, Ctrl: 2, Alt: 4, NumLock: 8, Repeat: 16 };
  const Button = { Left: 0, Right: 1, Middle: 2 };
  const Request = { WritePageFile: 1, DrawScreenFile: 2, DropPicture: 3 };
  const Action = { ToggleFullScreen: 1, Screenshot: 2, PasteText: 6 };

  const NamedKeys = {
    Home: PcKey.Home, ArrowUp: PcKey.Up, PageUp: PcKey.PageUp, ArrowLeft: PcKey.Left,
    ArrowRight: PcKey.Right, End: PcKey.End, ArrowDown: PcKey.Down, PageDown: PcKey.PageDown,
    Insert: PcKey.Insert, Delete: PcKey.Delete, Enter: PcKey.Enter, Backspace: PcKey.Backspace,
    Tab: PcKey.Tab, Escape: PcKey.Escape, Pause: PcKey.Pause, Cancel: PcKey.Pause,
    PrintScreen: PcKey.PrintScreen, Alt: PcKey.Alt, Shift: PcKey.Modifier, Control: PcKey.Modifier,
    Meta: PcKey.Modifier, OS: PcKey.Modifier, AltGraph: PcKey.Modifier, CapsLock: PcKey.Modifier,
    NumLock: PcKey.Modifier, ScrollLock: PcKey.Modifier,
  };

  // The punctuation keys by their place on a US keyboard, and the numeric pad's operators.
  const PunctuationPlaces = {
    Minus: "-", Equal: "=", BracketLeft: "[", BracketRight: "]", Backslash: "\\", Semicolon: ";",
    Quote: "'", Backquote: "`", Comma: ",", Period: ".", Slash: "/",
  };
  const KeypadOperators = { NumpadDivide: "/", NumpadMultiply: "*", NumpadSubtract: "-", NumpadAdd: "+" };

  const LongPressMilliseconds = 450, TouchSlop = 8;

  const stage = document.getElementById("stage");
  const canvas = document.getElementById("page");
  // The program's screen as last presented, drawn by putImageData alone and read back for
  // screenshots: a canvas kept in memory, its pixels also kept as numbers to compare with. The
  // canvas shown is the page as placed in the stage (fitCanvas).
  const picture = document.createElement("canvas");
  picture.width = ScreenWidth;
  picture.height = ScreenHeight;
  const context = picture.getContext("2d", { alpha: false, willReadFrequently: true });
  const shownContext = canvas.getContext("2d", { alpha: false });
  const shownPixels = new Uint32Array(ScreenWidth * ScreenHeight);
  const shownImage = new ImageData(new Uint8ClampedArray(shownPixels.buffer), ScreenWidth, ScreenHeight);
  let placement = { left: 0, top: 0, width: ScreenWidth, height: ScreenHeight };  // device pixels
  const statusLine = document.getElementById("status");
  const notice = document.getElementById("notice");
  const noticeText = document.getElementById("notice-text");
  const restartButton = document.getElementById("restart");

  // What the tests and the measurements read.
  const stats = window.pageditStats = {
    navigationToFirstFrame: null, navigationToEditorFrame: null, frames: 0, presentedPixels: 0, presentMilliseconds: 0,
    longestPresent: 0, ended: null,
    memoryBytes: 0, placement,
  };

  let program = null;   // the running instance, null before the start and after the end
  let events = [];      // what the program takes in at the end of its next wait
  let lastComplaint = "";  // the program's last line on standard error, said when it ends
  Object.defineProperty(stats, "passes", { enumerable: true, get: () => (program && program.passes) | 0 });
  Object.defineProperty(stats, "clock", { enumerable: true, get: () => (program && program.clock) | 0 });

  function say(text, trouble) {
    statusLine.textContent = text;
    statusLine.classList.toggle("trouble", !!trouble);
  }

  function showNotice(text, offerRestart) {
    noticeText.textContent = text;
    restartButton.hidden = !offerRestart;
    notice.classList.add("shown");
  }

  // ---- The canvas: as the desktop window places the page, in the device pixels the browser
  // reports for the stage (CSS pixels times the ratio round differently at 1.25 or 1.5): the
  // largest whole scale that fits, shrunk to fit below 1×, centred.

  function placementIn(width, height) {
    width = Math.max(width, 1);
    height = Math.max(height, 1);
    const scale = Math.min(Math.floor(width / ScreenWidth), Math.floor(height / ScreenHeight));
    const shownWidth = scale >= 1 ? ScreenWidth * scale
                                  : Math.max(1, Math.min(width, Math.floor(height * ScreenWidth / ScreenHeight)));
    const shownHeight = scale >= 1 ? ScreenHeight * scale
                                   : Math.max(1, Math.min(height, Math.floor(width * ScreenHeight / ScreenWidth)));
    return { left: Math.floor((width - shownWidth) / 2), top: Math.floor((height - shownHeight) / 2),
             width: shownWidth, height: shownHeight };
  }

  function fractionOf(value) { return value - Math.floor(value); }

  function fitCanvas(entry) {
    const ratio = window.devicePixelRatio || 1;
    const { width: cssWidth, height: cssHeight } = entry.contentRect;
    const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    // An emulated ratio (developer tools) reports CSS pixels as device pixels.
    const reported = box && Math.abs(box.inlineSize - cssWidth * ratio) < 1 && Math.abs(box.blockSize - cssHeight * ratio) < 1;
    const width = reported ? box.inlineSize : Math.round(cssWidth * ratio);
    const height = reported ? box.blockSize : Math.round(cssHeight * ratio);
    placement = stats.placement = placementIn(width, height);
    stats.stage = { width, height };
    // At a whole scale the canvas holds the screen's own pixels and the browser enlarges them
    // without smoothing, so that each page pixel is the same square of device pixels; shrunk, it
    // holds the device pixels shown, each the screen pixel under its centre (showPicture). A new
    // size clears the canvas to black; the page is drawn again whole.
    const zoom = Math.max(1, placement.width / ScreenWidth);
    canvas.width = placement.width / zoom;
    canvas.height = placement.height / zoom;
    canvas.style.width = placement.width / ratio + "px";
    canvas.style.height = placement.height / ratio + "px";
    // The canvas starts on a whole device pixel, where the stage's CSS place (under the bar) may
    // not: moved there by a transform, which layout does not round to its units as it does left.
    const stagePlace = stage.getBoundingClientRect();
    const left = (placement.left - fractionOf(stagePlace.left * ratio)) / ratio;
    const top = (placement.top - fractionOf(stagePlace.top * ratio)) / ratio;
    canvas.style.transform = `translate(${left}px, ${top}px)`;
    showPicture(0, 0, ScreenWidth, ScreenHeight);
  }

  function followStageSize() {
    const observer = new ResizeObserver((entries) => fitCanvas(entries[entries.length - 1]));
    try {
      observer.observe(stage, { box: "device-pixel-content-box" });
    } catch {
      observer.observe(stage);  // a browser that does not report device pixels
    }
  }

  // A rectangle of the picture onto the canvas: as it is at a whole scale; shrunk, each shown
  // pixel the screen pixel under its centre (sourceOf).
  function showPicture(x, y, width, height) {
    if (canvas.width === ScreenWidth) {
      shownContext.putImageData(shownImage, 0, 0, x, y, width, height);
      return;
    }
    const { width: shownWidth, height: shownHeight } = placement;
    const [fromColumn, toColumn] = shownRange(x, width, shownWidth, ScreenWidth);
    const [fromRow, toRow] = shownRange(y, height, shownHeight, ScreenHeight);
    if (fromColumn >= toColumn || fromRow >= toRow) return;
    const rowLength = toColumn - fromColumn;
    const image = new ImageData(rowLength, toRow - fromRow);
    const target = new Uint32Array(image.data.buffer);
    let at = 0, lastSource = -1;
    for (let row = fromRow; row < toRow; ++row, at += rowLength) {
      const source = sourceOf(row, shownHeight, ScreenHeight);
      if (source === lastSource) {
        target.copyWithin(at, at - rowLength, at);  // the row above shows the same screen row
        continue;
      }
      lastSource = source;
      const start = source * ScreenWidth;
      for (let column = 0; column < rowLength; ++column)
        target[at + column] = shownPixels[start + sourceOf(fromColumn + column, shownWidth, ScreenWidth)];
    }
    shownContext.putImageData(image, fromColumn, fromRow);
  }

  // The shown offsets [from, to) whose screen pixels lie in [first, first + count).
  function shownRange(first, count, shown, size) {
    let from = Math.floor(first * shown / size), to = Math.ceil((first + count) * shown / size);
    while (from > 0 && sourceOf(from - 1, shown, size) >= first) --from;
    while (from < to && sourceOf(from, shown, size) < first) ++from;
    while (to < shown && sourceOf(to, shown, size) < first + count) ++to;
    while (to > from && sourceOf(to - 1, shown, size) >= first + count) --to;
    return [from, to];
  }

  // ---- Frames: the program tells which rows it changed, and at the browser's next frame those
  // that differ from what is shown are presented, one rectangle for each run of them. A mark
  // drawn and taken back between two frames costs none, and no more frames are drawn than the
  // display shows.

  let pictureOfProgram = () => new Uint8Array(0);  // the program's screen as RGBA bytes
  const rowsToCompare = new Uint8Array(ScreenHeight);
  let frameAsked = false;

  function rowsChanged(first, count) {
    rowsToCompare.fill(1, first, first + count);
    askFrame();
  }

  // One call of the browser's frame clock serves the present and the program's rest alike.
  function askFrame() {
    if (frameAsked) return;
    frameAsked = true;
    requestAnimationFrame(atFrame);
  }

  function atFrame() {
    frameAsked = false;
    presentFrame();
    if (resting && resting.atFrame) endRest();
  }

  // The columns of row y from the first to the last that differ from what is shown, or null.
  function differingColumns(screen, y) {
    const start = y * ScreenWidth;
    let first = start, last = start + ScreenWidth - 1;
    while (first <= last && screen[first] === shownPixels[first]) ++first;
    if (first > last) return null;
    while (screen[last] === shownPixels[last]) --last;
    return [first - start, last - start];
  }

  // The picture takes the rows in one piece, the canvas one rectangle for each run of rows.
  function presentFrame() {
    const started = performance.now();
    const bytes = pictureOfProgram();
    const screen = new Uint32Array(bytes.buffer, bytes.byteOffset, ScreenWidth * ScreenHeight);
    const runs = [];
    let run = null;
    for (let y = 0; y < ScreenHeight; ++y) {
      const columns = rowsToCompare[y] ? differingColumns(screen, y) : null;
      rowsToCompare[y] = 0;
      if (!columns) {
        run = null;
        continue;
      }
      const start = y * ScreenWidth;
      shownPixels.set(screen.subarray(start + columns[0], start + columns[1] + 1), start + columns[0]);
      if (run) {
        run.bottom = y;
        run.left = Math.min(run.left, columns[0]);
        run.right = Math.max(run.right, columns[1]);
      } else {
        runs.push(run = { top: y, bottom: y, left: columns[0], right: columns[1] });
      }
    }
    if (runs.length === 0) return;
    const left = Math.min(...runs.map((each) => each.left)), right = Math.max(...runs.map((each) => each.right));
    const top = runs[0].top, bottom = runs[runs.length - 1].bottom;
    context.putImageData(shownImage, 0, 0, left, top, right - left + 1, bottom - top + 1);
    for (const each of runs) {
      showPicture(each.left, each.top, each.right - each.left + 1, each.bottom - each.top + 1);
      stats.presentedPixels += (each.right - each.left + 1) * (each.bottom - each.top + 1);
    }
    presented(performance.now() - started, bytes.buffer.byteLength);
  }

  // A frame that drew anything: the comparison and the canvas, milliseconds.
  function presented(milliseconds, memoryBytes) {
    stats.frames += 1;
    stats.presentMilliseconds += milliseconds;
    stats.longestPresent = Math.max(stats.longestPresent, milliseconds);
    stats.memoryBytes = memoryBytes;
    if (stats.navigationToFirstFrame === null) stats.navigationToFirstFrame = performance.now();
    if (stats.frames === 2) stats.navigationToEditorFrame = performance.now();
  }

  // For the tests: the rows the next frame will compare, and of them those that differ.
  stats.rowsToCompare = () => rowsToCompare.reduce((sum, marked) => sum + marked, 0);
  stats.rowsThatDiffer = () => {
    const bytes = pictureOfProgram();
    const screen = new Uint32Array(bytes.buffer, bytes.byteOffset, ScreenWidth * ScreenHeight);
    let count = 0;
    for (let y = 0; y < ScreenHeight; ++y) if (rowsToCompare[y] && differingColumns(screen, y)) ++count;
    return count;
  };

  // ---- The program's clock: the sum of its waits. The program runs on while its clock is not
  // ahead of real time, and rests only when it is: until the browser's next frame, where it takes
  // in what came meanwhile, so it wakes at most once a frame; a longer wait, or a tab that gives
  // no frames, rests until the time is due. A hidden tab holds every rest until it is shown
  // again, like a machine suspended: no time passes for the editor, and the tab costs nothing
  // meanwhile.

  const FrameMilliseconds = 1000 / 60, NoFrameMilliseconds = 100;
  // The rest the program is in, or null: resolve ends it; atFrame, whether the next frame ends
  // it; due, when the timer does (performance.now()); endWhenShown, ended in a hidden tab.
  let resting = null;
  // One timer stands for every rest, set again only for a rest due before it: the rests that
  // frames end, one a frame, set no timer each.
  let restTimer = null, restTimerDue = 0;
  // For the tests: how often the program rested, and the most passes it ran between two rests.
  stats.rests = 0;
  stats.mostPassesWithoutRest = 0;
  let passesAtRest = 0;

  function rest(milliseconds) {
    stats.rests += 1;
    stats.mostPassesWithoutRest = Math.max(stats.mostPassesWithoutRest, stats.passes - passesAtRest);
    passesAtRest = stats.passes;
    return new Promise((resolve) => {
      const atFrame = milliseconds <= FrameMilliseconds;
      const due = performance.now() + (atFrame ? milliseconds + NoFrameMilliseconds : milliseconds);
      resting = { resolve, atFrame, due, endWhenShown: false };
      if (atFrame) askFrame();
      timeRest();
    });
  }

  function timeRest() {
    if (restTimer !== null && restTimerDue <= resting.due) return;
    clearTimeout(restTimer);
    restTimerDue = resting.due;
    restTimer = setTimeout(restTimerFired, Math.max(0, resting.due - performance.now()));
  }

  // A timer may fire a little before performance.now() reaches its time.
  function restTimerFired() {
    restTimer = null;
    if (!resting || resting.endWhenShown) return;
    if (performance.now() >= resting.due - 1) endRest(); else timeRest();
  }

  function endRest() {
    if (document.hidden) {
      resting.endWhenShown = true;
      return;
    }
    const { resolve } = resting;
    resting = null;
    resolve();
  }

  // Another tab may have saved over the page's file meanwhile: the program looks at it again.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      letGo();
      return;
    }
    events.push({ fields: [Event.Focus, 0, 0, 0] });
    if (resting && resting.endWhenShown) endRest();
  });

  // ---- Keys: named as the PC keys the program's keyboard mapping knows.

  function pcKeyOf(event) {
    const code = event.code || "", key = event.key || "";
    let match;
    if (code === "Pause") return [PcKey.Pause, 0];
    if ((match = /^Numpad([0-9])$/.exec(code))) return [PcKey.KeypadDigit, Number(match[1])];
    if (code === "NumpadDecimal") return [PcKey.KeypadPeriod, 0];
    if ((match = /^F([0-9]{1,2})$/.exec(key) || /^F([0-9]{1,2})$/.exec(code))) return [PcKey.Function, Number(match[1])];
    if (code === "NumpadEnter") return [PcKey.KeypadEnter, 0];
    if (code in KeypadOperators) return [PcKey.KeypadOperator, KeypadOperators[code].charCodeAt(0)];
    if (key in NamedKeys) return [NamedKeys[key], 0];
    if (Object.values(PunctuationPlaces).includes(key)) return [PcKey.Punctuation, key.charCodeAt(0)];
    if (/^[a-zA-Z]$/.test(key)) return [PcKey.Letter, key.toLowerCase().charCodeAt(0)];
    if ((match = /^Key([A-Z])$/.exec(code))) return [PcKey.Letter, match[1].toLowerCase().charCodeAt(0)];
    if (/^[0-9]$/.test(key) && code.startsWith("Digit")) return [PcKey.Digit, Number(key)];
    if ((match = /^Digit([0-9])$/.exec(code))) return [PcKey.Digit, Number(match[1])];
    // By place where the key types another character: shifted (Ctrl+_ is Ctrl+-) or of another
    // layout (Ctrl+ő where [ stands).
    if (code in PunctuationPlaces) return [PcKey.Punctuation, PunctuationPlaces[code].charCodeAt(0)];
    return [PcKey.Other, 0];
  }

  // A numeric-pad key tells Num Lock by what it types; the lock's own state is not always known.
  function numLockOf(event) {
    if ((event.code || "").startsWith("Numpad")) return /^[0-9.,]$/.test(event.key || "");
    return event.getModifierState("NumLock");
  }

  function flagsOf(event) {
    return (event.shiftKey ? Flag.Shift : 0) | (event.ctrlKey ? Flag.Ctrl : 0) |
           (event.altKey ? Flag.Alt : 0) | (numLockOf(event) ? Flag.NumLock : 0) |
           (event.repeat ? Flag.Repeat : 0);
  }

  // A key that types one character brings it as its text, like a window's text event.
  function typedText(event) {
    const key = event.key || "";
    return [...key].length === 1 ? key : "";
  }

  function fromTheBar(event) {
    return event.target instanceof Element && event.target.closest("#bar, #notice") !== null;
  }

  const heldKeys = new Map();  // the keys down, by their place: the PC key each was given as

  window.addEventListener("keydown", (event) => {
    if (!program || fromTheBar(event)) return;
    const [key, number] = pcKeyOf(event);
    heldKeys.set(event.code, key);
    events.push({ fields: [Event.KeyDown, key, number, flagsOf(event)], text: typedText(event) });
    // The browser's own paste of Ctrl+Shift+V brings the clipboard's text without asking.
    if (isPasteTextKey(event, key, number)) pasteKeys.push({ served: false }); else event.preventDefault();
  });

  window.addEventListener("keyup", (event) => {
    if (!program || fromTheBar(event)) return;
    heldKeys.delete(event.code);
    events.push({ fields: [Event.KeyUp, pcKeyOf(event)[0], 0, 0] });
    event.preventDefault();
  });

  // ---- The pointer: mouse and pen buttons as they are; a finger as the left button, a long
  // press or a second finger as the right one.

  const ButtonBits = [[1, Button.Left], [2, Button.Right], [4, Button.Middle]];
  let heldBits = 0;
  let touch = null;  // the finger that acts: { id, startX, startY, start, button, timer, pressEvent, heldMove }

  // The screen pixel under the centre of a device pixel: at a whole scale each screen pixel
  // repeats alike, and a shrunk page still reaches its edges.
  function sourceOf(offset, shown, size) {
    return Math.min(Math.max(Math.floor((2 * offset + 1) * size / (2 * shown)), 0), size - 1);
  }

  function pagePosition(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * placement.width / box.width);
    const y = Math.floor((event.clientY - box.top) * placement.height / box.height);
    return [sourceOf(x, placement.width, ScreenWidth), sourceOf(y, placement.height, ScreenHeight)];
  }

  function moveTo(x, y) {
    const last = events[events.length - 1];
    // Only the last of a run of moves can be seen by the program.
    if (last && last.fields[0] === Event.Move) { last.fields[1] = x; last.fields[2] = y; return; }
    events.push({ fields: [Event.Move, x, y, 0] });
  }

  function press(button) { events.push({ fields: [Event.Press, button, 0, 0] }); }
  function release(button) { events.push({ fields: [Event.Release, button, 0, 0] }); }

  function followButtons(event) {
    const [x, y] = pagePosition(event);
    moveTo(x, y);
    for (const [bit, button] of ButtonBits) {
      if ((event.buttons & bit) && !(heldBits & bit)) press(button);
      if (!(event.buttons & bit) && (heldBits & bit)) release(button);
    }
    heldBits = event.buttons;
  }

  function touchDown(event) {
    if (touch) {
      // A second finger while the first has not yet acted: the right button at the first.
      if (touch.button === null) pressTouch(Button.Right);
      return;
    }
    touch = { id: event.pointerId, startX: event.clientX, startY: event.clientY,
              start: pagePosition(event), button: null };
    touch.timer = setTimeout(() => pressTouch(Button.Right), LongPressMilliseconds);
  }

  // The button goes down where the finger first touched, whenever it is decided; the finger's
  // moves wait until a pass of the program has seen the press there.
  function pressTouch(button) {
    clearTimeout(touch.timer);
    touch.button = button;
    moveTo(...touch.start);
    press(button);
    touch.pressEvent = events[events.length - 1];
    touch.heldMove = null;
    const finger = touch;
    let passWhenTaken = null;
    const moveWhenSeen = () => {
      if (touch !== finger) return;
      if (passWhenTaken === null && !events.includes(finger.pressEvent)) passWhenTaken = program.passes;
      // Taken at the end of a wait, the press is seen by the pass after the next poll point.
      if (passWhenTaken === null || program.passes < passWhenTaken + 2) { setTimeout(moveWhenSeen, 5); return; }
      finger.pressEvent = null;
      if (finger.heldMove) moveTo(...finger.heldMove);
    };
    moveWhenSeen();
  }

  function touchMove(event) {
    if (!touch || event.pointerId !== touch.id) return;
    if (touch.button === null) {
      const distance = Math.hypot(event.clientX - touch.startX, event.clientY - touch.startY);
      if (distance <= TouchSlop) return;
      pressTouch(Button.Left);
    }
    if (touch.pressEvent) touch.heldMove = pagePosition(event); else moveTo(...pagePosition(event));
  }

  // A tap is a click where the finger landed; the program holds the press for a pass.
  function touchUp(event) {
    if (!touch || event.pointerId !== touch.id) return;
    if (touch.button === null) {
      pressTouch(Button.Left);
    } else {
      if (touch.pressEvent && touch.heldMove) moveTo(...touch.heldMove);
      moveTo(...pagePosition(event));
    }
    release(touch.button);
    touch = null;
  }

  // Keys and buttons let go where the page cannot see it (another tab or window, a dialog) are
  // let go for the program now: a button would stay down for ever, and every move would paint.
  function letGo() {
    for (const key of heldKeys.values()) events.push({ fields: [Event.KeyUp, key, 0, 0] });
    heldKeys.clear();
    for (const [bit, button] of ButtonBits) if (heldBits & bit) release(button);
    heldBits = 0;
    if (touch) {
      clearTimeout(touch.timer);
      if (touch.button !== null) release(touch.button);
      touch = null;
    }
  }
  window.addEventListener("blur", letGo);
  window.addEventListener("pagehide", letGo);

  stage.addEventListener("pointerdown", (event) => {
    if (!program || event.target !== canvas && event.target !== stage) return;
    event.preventDefault();
    stage.setPointerCapture(event.pointerId);
    if (event.pointerType === "touch") touchDown(event); else followButtons(event);
  });
  stage.addEventListener("pointermove", (event) => {
    if (!program) return;
    if (event.pointerType === "touch") touchMove(event); else followButtons(event);
  });
  for (const name of ["pointerup", "pointercancel"]) {
    stage.addEventListener(name, (event) => {
      if (!program) return;
      if (event.pointerType === "touch") touchUp(event); else followButtons(event);
    });
  }
  stage.addEventListener("contextmenu", (event) => event.preventDefault());

  // ---- The text clipboard: the program hands over the text it copied; a paste hands it the
  // clipboard's text, from the browser's own paste where it gives one (no question asked),
  // otherwise read where the browser allows it.

  // Ctrl+Shift+V presses the program has still to ask about, each served or not by a paste event.
  let pasteKeys = [];

  function isPasteTextKey(event, key, number) {
    return event.ctrlKey && event.shiftKey && !event.altKey && !event.repeat &&
           key === PcKey.Letter && number === "v".charCodeAt(0);
  }

  function handPaste(text) {
    if (text) events.push({ fields: [Event.PasteText, 0, 0, 0], text });
  }

  async function pasteFromClipboard() {
    try {
      handPaste(await navigator.clipboard.readText());
    } catch {
      say("the browser does not let the page read the clipboard: paste with the browser's own paste", true);
    }
  }

  // The program saw Ctrl+Shift+V: the text came already when the browser pasted it.
  function pasteAsked() {
    const key = pasteKeys.shift();
    if (!key || !key.served) pasteFromClipboard();
  }

  document.addEventListener("paste", (event) => {
    if (!program || fromTheBar(event)) return;
    event.preventDefault();
    const waiting = pasteKeys.find((key) => !key.served);
    if (waiting) waiting.served = true;
    handPaste(event.clipboardData && event.clipboardData.getData("text/plain"));
  });

  // Without the permission to write it, the browser still takes a text from its own copy command.
  function copyThroughBrowser(text) {
    const put = (event) => { event.clipboardData.setData("text/plain", text); event.preventDefault(); };
    document.addEventListener("copy", put);
    try {
      return document.execCommand("copy");
    } finally {
      document.removeEventListener("copy", put);
    }
  }

  async function textCopied(text) {
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      if (!copyThroughBrowser(text)) {
        say("the browser does not let the page write to the clipboard", true);
        return;
      }
    }
    say(text ? "the text is on the clipboard" : "the clipboard holds an empty text: no text on the page");
  }

  // ---- Pictures the editor's own reader does not take (PNG, JPEG, GIF, BMPs of other depths),
  // decoded as they arrive, since the browser decodes only asynchronously and the editor asks for
  // the pixels in the middle of a pass: the last one decoded is kept, under its name in the
  // folder, until its stamp takes it.

  let decodedPicture = null;  // { name, width, height, data: RGBA bytes }

  function isDecodedPicture(name) { return /\.(png|jpe?g|gif)$/i.test(name); }

  // Orientation as the file's pixels stand, as the desktop's decoder reads them; a browser that
  // does not know "none" reads its default. A picture with Exif data comes with it spoilt
  // (asStored), so that its pixels stand as stored whatever the browser's rule: the core turns
  // them upright as on the desktop.
  async function bitmapOf(file) {
    const options = { colorSpaceConversion: "none", premultiplyAlpha: "none" };
    try {
      return await createImageBitmap(file, { ...options, imageOrientation: "none" });
    } catch (error) {
      if (error && error.name === "InvalidStateError") throw error;
      return createImageBitmap(file, options);
    }
  }

  // The bytes the editor lists to spoil a picture's Exif data (ListExifSpoilers), while it does.
  let spoilers = null;

  // The file as the browser is to decode it: for a JPEG or a PNG with Exif data, a copy with
  // that data spoilt where the editor says, so that no decoder reads an orientation from it.
  async function asStored(file) {
    spoilers = [];
    program._ListExifSpoilers();
    const listed = spoilers;
    spoilers = null;
    if (!listed.length) return file;
    const bytes = new Uint8Array(await file.arrayBuffer());
    for (const [offset, value] of listed) bytes[offset] = value;
    return new Blob([bytes]);
  }

  async function decodedPixels(file) {
    const bitmap = await bitmapOf(await asStored(file));
    const { width, height } = bitmap;
    const board = new OffscreenCanvas(width, height);
    const board2d = board.getContext("2d", { colorSpace: "srgb", willReadFrequently: true });
    board2d.drawImage(bitmap, 0, 0);
    bitmap.close();
    return { width, height, data: board2d.getImageData(0, 0, width, height, { colorSpace: "srgb" }).data };
  }

  // What HowPictureIsRead answers: the editor's own reader takes it, it is to be decoded, or the
  // editor refuses it (too many pixels, no picture it can read) and says so on the page.
  const PictureFor = { Reader: 0, Decoder: 1, Refused: 2 };

  // The picture stored in the folder as name, decoded when the editor asks for that; what the
  // status line says once the editor has it, or why not.
  async function decodeForEditor(name, file) {
    program.pictureAskedAbout = name;
    const decision = program._HowPictureIsRead();
    if (decision === PictureFor.Refused) return { said: name + " is refused by the editor: the page says why", trouble: true };
    if (decision === PictureFor.Decoder) {
      try {
        decodedPicture = { name, ...await decodedPixels(file) };
      } catch (error) {
        return { said: name + " cannot be decoded by the browser: " + (error.message || error), trouble: true };
      }
    }
    return { said: name + " is in the editor's folder: the next click on the page stamps it" };
  }

  // ---- The editor's folder: files put there by the bar, a drop or ?page=NAME.

  // Resolves to the name the file has in the folder, once the folder is stored.
  function putIntoFolder(name, bytes) {
    const plain = name.replace(/^.*[\\/]/, "");
    if (!plain || plain === "." || plain === "..") return Promise.reject(new Error("no file name"));
    return new Promise((resolve, reject) => {
      program.addToFolder(plain, bytes, (error, stored) => error ? reject(error) : resolve(stored));
    });
  }

  // The files the editor takes: its pages, the pictures its own reader draws and those the browser
  // decodes.
  function isUsableFile(name) { return /\.(vrn|rpg|bmp)$/i.test(name) || isDecodedPicture(name); }

  const UsableKinds = "the editor uses .vrn and .rpg pages and .bmp, .png, .jpg and .gif pictures";

  function isScreenFile(name) { return /\.(vrn|rpg)$/i.test(name); }

  // The files asked to be drawn, in order, each with what the status line says once it is.
  let drawing = [];

  function drawScreenFile(name, saidWhenDrawn) {
    drawing.push({ name, saidWhenDrawn });
    events.push({ fields: [Event.PageRequest, Request.DrawScreenFile, 0, 0], text: name });
  }

  // As a picture dropped on the desktop window: it arms the next stamp.
  function dropPicture(name, saidWhenDrawn) {
    drawing.push({ name, saidWhenDrawn });
    events.push({ fields: [Event.PageRequest, Request.DropPicture, 0, 0], text: name });
  }

  const Refusals = { missing: "it is not in the editor's folder", damaged: "it is damaged, not a screen file" };

  function drawAnswered(answer) {
    const { name, saidWhenDrawn } = drawing.shift() || { name: "the screen file" };
    if (answer === "1") {
      if (saidWhenDrawn) say(saidWhenDrawn.said || saidWhenDrawn, saidWhenDrawn.trouble);
    } else {
      say(`${name} cannot be drawn: ${Refusals[answer] || "the editor refused it"}`, true);
    }
  }

  // draw: a drop, which draws a screen file and arms the stamp with a picture; a picture only
  // the decoder takes arms it from the bar too, for the BMP button stamps NAME.bmp alone.
  async function openFiles(files, draw) {
    for (const file of files) {
      if (!isUsableFile(file.name)) {
        say(`${file.name} is not taken: ${UsableKinds}`, true);
        continue;
      }
      try {
        const name = await putIntoFolder(file.name, new Uint8Array(await file.arrayBuffer()));
        say(name + " is in the editor's folder");
        if (draw && isScreenFile(name)) drawScreenFile(name);
        else if (program && (isDecodedPicture(name) || draw && !isScreenFile(name)))
          dropPicture(name, await decodeForEditor(name, file));
      } catch (error) {
        say(file.name + " cannot be stored: " + (error.message || error), true);
      }
    }
  }

  // Why ?page= cannot take the name, or nothing when it can.
  function sharedNameRefusal(name) {
    if (/[\\/]/.test(name)) return "it takes the name of a file beside the page, without folders";
    if (!isScreenFile(name)) return "it takes a .vrn or .rpg screen file";
    if (name.startsWith(".")) return "a name beginning with a dot is the editor's own";
    return "";
  }

  async function openSharedPage(name) {
    const refusal = sharedNameRefusal(name);
    if (refusal) {
      say(`?page=${name} cannot be opened: ${refusal}`, true);
      return;
    }
    try {
      const response = await fetch(encodeURIComponent(name));
      if (!response.ok) throw new Error("the server answered " + response.status);
      const stored = await putIntoFolder(name, new Uint8Array(await response.arrayBuffer()));
      drawScreenFile(stored, stored + " opened");
    } catch (error) {
      say(name + " cannot be opened: " + (error.message || error), true);
    }
  }

  let dragDepth = 0;
  stage.addEventListener("dragenter", (event) => { event.preventDefault(); dragDepth += 1; stage.classList.add("dropping"); });
  stage.addEventListener("dragleave", () => { dragDepth -= 1; if (dragDepth <= 0) stage.classList.remove("dropping"); });
  stage.addEventListener("dragover", (event) => event.preventDefault());
  stage.addEventListener("drop", (event) => {
    event.preventDefault();
    dragDepth = 0;
    stage.classList.remove("dropping");
    if (program) openFiles([...event.dataTransfer.files], true);
  });

  // ---- The bar.

  function download(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function timeStamp() {
    const now = new Date(), two = (value) => String(value).padStart(2, "0");
    return now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + "-" +
           two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds());
  }

  function saveScreenshot() {
    picture.toBlob((blob) => download(blob, "pagedit-" + timeStamp() + ".png"), "image/png");
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch((error) => say("no full screen: " + error.message, true));
  }

  function pageAnswered(request, answer) {
    if (request === Request.WritePageFile) {
      if (!answer) say("the page cannot be written", true);
    } else if (request === Request.DrawScreenFile || request === Request.DropPicture) {
      drawAnswered(answer);
    }
  }

  function pageAction(action) {
    if (action === Action.ToggleFullScreen) toggleFullScreen();
    if (action === Action.Screenshot) saveScreenshot();
    if (action === Action.PasteText) pasteAsked();
  }

  function fromBar(id, act) {
    const button = document.getElementById(id);
    button.addEventListener("click", () => { act(); button.blur(); });
  }
  const fileInput = document.getElementById("files");
  fromBar("open", () => fileInput.click());
  fileInput.addEventListener("change", () => { if (program) openFiles([...fileInput.files], false); fileInput.value = ""; });
  const folder = createFolderPanel({ program: () => program, say, download, usable: isUsableFile,
                                    kinds: UsableKinds });
  fromBar("folder", () => folder.toggle());
  fromBar("download", () => { if (program) events.push({ fields: [Event.PageRequest, Request.WritePageFile, 0, 0] }); });
  fromBar("screenshot", saveScreenshot);
  fromBar("copy-text", () => { if (program) events.push({ fields: [Event.CopyText, 0, 0, 0] }); });
  fromBar("paste-text", () => { if (program) pasteFromClipboard(); });
  fromBar("fullscreen", toggleFullScreen);
  restartButton.addEventListener("click", () => start());

  // ---- Unsaved work: leaving asks first while the page has unsaved changes, and whenever the
  // tab is hidden or left the page is kept as the desktop program keeps it at its end (or what
  // was kept is removed, with nothing unsaved). Not while the program waits for the storage:
  // it keeps its page itself as it edits.

  function pageModified() {
    return !!(program && program.session && program._PageModified(program.session));
  }

  function keepPage() {
    if (!program || !program.session || program.storageWaiting()) return;
    program.withoutWaiting(() => program._KeepPageAsAtEnd(program.session));
  }

  window.addEventListener("beforeunload", (event) => {
    keepPage();
    if (!pageModified()) return;
    event.preventDefault();
    event.returnValue = "";
  });
  window.addEventListener("pagehide", keepPage);
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") keepPage(); });

  // ?recover=NAME: the page kept as NAME, opened as --recover opens it, once.
  function keptPageAskedFor() {
    const parameters = new URLSearchParams(location.search), name = parameters.get("recover");
    if (name === null) return "";
    parameters.delete("recover");
    const rest = parameters.toString();
    history.replaceState(null, "", location.pathname + (rest ? "?" + rest : ""));
    return /^pagedit-[^\\/]*\.vrn$/.test(name) ? name : "";
  }

  // ---- The program.

  function programEnded(code) {
    program = null;
    stats.ended = code;
    stage.style.cursor = "";
    const reason = code === 0 ? "" : code === 255 ? " (Ctrl+Break)" : lastComplaint ? ": " + lastComplaint : ` (exit code ${code})`;
    showNotice("pagedit has ended" + reason + (reason.endsWith(".") ? "" : "."), true);
  }

  function startFailed(reason) {
    program = null;
    showNotice("pagedit cannot start: " + reason + ".", true);
  }

  async function start() {
    notice.classList.remove("shown");
    events = [];
    heldBits = 0;
    heldKeys.clear();
    touch = null;
    stats.ended = null;
    lastComplaint = "";
    drawing = [];
    pasteKeys = [];
    decodedPicture = null;
    const recoverPage = keptPageAskedFor();
    const instance = {
      recoverPage,
      pageWasKept: () => say("An unsaved page was kept: Files \u2192 Open brings it back"),
      folderChanged: () => folder.render(),
      pageEvents: events,
      pictureAt: (picture) => { pictureOfProgram = picture; },
      rowsChanged,
      rest,
      showPointer: (shown) => { stage.style.cursor = shown ? "" : "none"; },
      pageAction,
      pageAnswered,
      textCopied,
      decodedPicture: (name) => decodedPicture && decodedPicture.name === name ? decodedPicture : null,
      forgetDecodedPicture: () => { decodedPicture = null; },
      spoiltByte: (offset, value) => { if (spoilers) spoilers.push([offset, value]); },
      programEnded,
      startFailed,
      storageFailed: (reason) => say("the browser did not store the folder: " + reason, true),
      storageRecovered: () => say("the browser stores the folder again"),
      downloadFile: (bytes, name) => download(new Blob([bytes], { type: "application/octet-stream" }), name),
      print: (text) => console.log(text),
      printErr: (text) => { lastComplaint = text; console.warn(text); },
    };
    try {
      program = await createPagedit(instance);
    } catch (error) {
      startFailed(String(error && error.message || error));
      return;
    }
    // The instance is the module itself; events queued before it was ready stay queued.
    program.pageEvents = events;
    if (recoverPage) say("opening the kept page " + recoverPage);
    folder.render();
    const shared = new URLSearchParams(location.search).get("page");
    if (shared) openSharedPage(shared);
  }

  function load() {
    followStageSize();
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      showNotice("pagedit cannot start: this browser has no WebAssembly.", false);
      return;
    }
    if (!window.indexedDB) {
      showNotice("pagedit cannot start: this browser gives the page no storage (IndexedDB).", false);
      return;
    }
    const script = document.createElement("script");
    script.src = "pagedit.js";
    script.onload = () => start();
    script.onerror = () => showNotice("pagedit cannot start: pagedit.js could not be loaded.", false);
    document.head.appendChild(script);
  }

  load();
})();
