// The bar's Files panel: the editor's folder as the browser keeps it (name, size, date), where
// each file downloads, is renamed or deleted and all of them download as one archive, so that
// no page is ever locked inside the browser; and the pages kept unsaved, to open or download.
// The list follows the folder: this tab's changes once they are stored, another tab's when
// this one comes back to the front.
"use strict";

// page: { program() (the running instance or null), say(text, trouble), download(blob, name),
// usable(name) (a file the editor uses), kinds (the words that say which files those are) }.
function createFolderPanel(page) {
  const Folder = "/pagedit", KeptFolder = "/pagedit/.kept";
  const panel = document.getElementById("folder-panel");
  const fileRows = document.getElementById("folder-files");
  const keptRows = document.getElementById("folder-kept");

  const two = (value) => String(value).padStart(2, "0");
  const dateText = (date) => `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())} ` +
                             `${two(date.getHours())}:${two(date.getMinutes())}`;
  const sizeText = (size) => `${size} B`;

  // The plain files of a folder, newest first: { name, size, date }. A save's temporary files
  // and the note of a kept page are the program's own.
  function filesOf(folder) {
    const FS = page.program() && page.program().FS;
    if (!FS || !FS.analyzePath(folder).exists) return [];
    const files = [];
    for (const name of FS.readdir(folder)) {
      if (name.startsWith(".pagedit-")) continue;
      const node = FS.analyzePath(folder + "/" + name).object;
      if (!node || !FS.isFile(node.mode)) continue;
      files.push({ name, size: FS.stat(folder + "/" + name).size, date: new Date(node.timestamp) });
    }
    return files.sort((one, other) => other.date - one.date || (one.name < other.name ? -1 : 1));
  }

  // A kept page is its screen file with its colours beside it, of the date of its colours (set
  // past every other kept page's when it is kept).
  function keptPages() {
    const files = filesOf(KeptFolder), byName = new Map(files.map((file) => [file.name, file]));
    return files.filter((file) => /^pagedit-.*\.vrn$/.test(file.name) && byName.has(file.name + ".colours"))
                .map((file) => ({ ...file, date: byName.get(file.name + ".colours").date }))
                .sort((one, other) => other.date - one.date);
  }

  function bytesOf(path) { return page.program().FS.readFile(path); }

  function button(text, title, act) {
    const element = document.createElement("button");
    element.textContent = text;
    element.title = title;
    element.dataset.action = text.toLowerCase();
    element.addEventListener("click", () => { act(); element.blur(); });
    return element;
  }

  function row(file, buttons) {
    const line = document.createElement("tr");
    line.dataset.name = file.name;
    for (const text of [file.name, sizeText(file.size), dateText(file.date)]) {
      const cell = document.createElement("td");
      cell.textContent = text;
      line.appendChild(cell);
    }
    const actions = document.createElement("td");
    actions.append(...buttons);
    line.appendChild(actions);
    return line;
  }

  function render() {
    if (!page.program()) return;
    const files = filesOf(Folder);
    fileRows.replaceChildren(...files.map((file) => row(file, [
      button("Download", "Save a copy of this file on your computer", () => downloadFile(Folder, file.name)),
      button("Rename", "Give the file another name", () => rename(file.name)),
      button("Delete", "Remove the file from the editor's folder", () => remove(file.name)),
    ])));
    if (!files.length) fileRows.replaceChildren(emptyRow("No files yet: SAVE VRN or Open files puts them here."));
    const kept = keptPages();
    keptRows.replaceChildren(...kept.map((file) => row(file, [
      button("Open", "Open this page in the editor, as it was kept", () => openKept(file.name)),
      button("Download", "Save a copy of this page on your computer", () => downloadFile(KeptFolder, file.name)),
    ])));
    if (!kept.length) keptRows.replaceChildren(emptyRow("No page is kept."));
  }

  function emptyRow(text) {
    const line = document.createElement("tr"), cell = document.createElement("td");
    cell.colSpan = 4;
    cell.textContent = text;
    line.appendChild(cell);
    return line;
  }

  function downloadFile(folder, name) {
    page.download(new Blob([bytesOf(folder + "/" + name)], { type: "application/octet-stream" }), name);
  }

  function downloadAll() {
    if (!page.program()) return;
    const entries = [...filesOf(Folder).map((file) => ({ ...file, path: Folder + "/" + file.name })),
                     ...keptPages().flatMap((file) => [file.name, file.name + ".colours"])
                       .map((name) => ({ name: "kept/" + name, path: KeptFolder + "/" + name,
                                         date: new Date(page.program().FS.analyzePath(KeptFolder + "/" + name).object.timestamp) }))];
    const archive = ZipArchive.build(entries.map((entry) => ({ name: entry.name, bytes: bytesOf(entry.path), date: entry.date })));
    const now = new Date();
    page.download(archive, `pagedit-${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}.zip`);
  }

  // Why NAME: could not name the file, or nothing when it can.
  function nameRefusal(name) {
    const dot = name.lastIndexOf(".");
    if (!page.usable(name)) return page.kinds;
    const base = name.slice(0, dot);
    page.program().nameAskedAbout = base;
    if (!page.program()._NameableInFolder())
      return "NAME: takes at most 20 characters of code page 437 and no folder";
    return "";
  }

  function rename(name) {
    const wanted = window.prompt(`A new name for ${name}:`, name);
    if (wanted === null || wanted === name || !page.program()) return;
    const refusal = nameRefusal(wanted);
    if (refusal) {
      page.say(`${name} is not renamed to ${wanted}: ${refusal}`, true);
      return;
    }
    const FS = page.program().FS;
    if (FS.analyzePath(Folder + "/" + wanted).exists &&
        !window.confirm(`${wanted} is in the editor's folder already. Replace it with ${name}?`)) return;
    page.program().renameInFolder(Folder + "/" + name, Folder + "/" + wanted, (result) => {
      if (result === 0) page.say(`${name} is now ${wanted}`);
      else page.say(`${name} cannot be renamed: the browser did not store it`, true);
      render();
    });
  }

  function remove(name) {
    if (!window.confirm(`Delete ${name} from the editor's folder? This cannot be undone.`) || !page.program()) return;
    page.program().removeFromFolder(Folder + "/" + name, (error) => {
      if (!error) page.say(`${name} is deleted`);
      else page.say(`${name} cannot be deleted: ${error.message || error}`, true);
      render();
    });
  }

  // The page starts again with the kept page, as --recover opens it; leaving asks first while
  // this page has unsaved changes, and keeps them.
  function openKept(name) {
    location.search = "?recover=" + encodeURIComponent(name);
  }

  // What another tab stored since, then the list.
  function refresh() {
    const program = page.program();
    if (!program) return;
    program.refreshFolder(() => render());
  }

  function toggle() {
    panel.hidden = !panel.hidden;
    if (!panel.hidden) refresh();
  }

  document.getElementById("download-all").addEventListener("click", (event) => { downloadAll(); event.target.blur(); });
  document.getElementById("close-folder").addEventListener("click", () => { panel.hidden = true; });
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "visible") refresh(); });
  window.addEventListener("focus", refresh);

  return { toggle, refresh, render };
}
