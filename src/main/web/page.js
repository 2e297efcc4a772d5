// The page around the program: its working folder kept in this browser (IndexedDB), files
// brought in from the pupil's disk and taken out again, and the canvas scaled to fit.
'use strict';

const kFolder = '/vorlandix';
const canvas = document.getElementById('canvas');
const status = document.getElementById('status');
const fileTable = document.getElementById('file-table');
const filesBox = document.getElementById('files');

// The largest whole factor that fits the window under the bar; sharp pixels.
function fitCanvas() {
  const bar = document.getElementById('bar').offsetHeight;
  const factor = Math.max(1, Math.min(Math.floor(window.innerWidth / 640),
                                      Math.floor((window.innerHeight - bar) / 480)));
  canvas.style.width = 640 * factor + 'px';
  canvas.style.height = 480 * factor + 'px';
}
window.addEventListener('resize', fitCanvas);
fitCanvas();
canvas.addEventListener('contextmenu', (e) => e.preventDefault());

// Writes the working folder to IndexedDB; a save in progress runs once the one before it
// has ended, so the last state always gets stored.
let storing = null;
let storeAgain = false;
function storeFiles() {
  if (storing) {
    storeAgain = true;
    return storing;
  }
  storing = new Promise((resolve) => {
    FS.syncfs(false, (error) => {
      if (error) status.textContent = 'Speichern im Browser fehlgeschlagen';
      storing = null;
      resolve();
      if (storeAgain) {
        storeAgain = false;
        storeFiles();
      }
    });
  });
  return storing;
}
window.vdxStoreFiles = () => storing || storeFiles();

// A printout (the PDF printer writes LPT1-001.pdf, ...) opens in a new tab, where the
// browser can print it; where the browser refuses the tab, it downloads.
function showPrintout(name) {
  const data = FS.readFile(kFolder + '/' + name);
  const url = URL.createObjectURL(new Blob([data], { type: 'application/pdf' }));
  status.textContent = 'Ausdruck: ' + name;
  if (!window.open(url, '_blank')) download(name);
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Every file closed after writing, renamed or deleted in the folder is stored as soon as
// the program next waits, so a finished save is there after a reload.
function watchFolder() {
  const inFolder = (path) => typeof path === 'string' && path.startsWith(kFolder + '/');
  const printouts = new Set();
  let pending = false;
  const later = (path) => {
    const name = String(path || '').replace(/^.*\//, '');
    if (/\.pdf$/i.test(name)) printouts.add(name);
    if (pending) return;
    pending = true;
    setTimeout(() => {
      pending = false;
      storeFiles();
      for (const printout of printouts) {
        if (FS.analyzePath(kFolder + '/' + printout).exists) showPrintout(printout);
      }
      printouts.clear();
      if (!filesBox.hidden) listFiles();
    }, 0);
  };
  const close = FS.close;
  FS.close = function (stream) {
    const written = stream && (stream.flags & 3) !== 0 && inFolder(stream.path);
    const path = stream && stream.path;
    const result = close.apply(this, arguments);
    if (written) later(path);
    return result;
  };
  // The program works in the folder: whatever it renames or deletes is there.
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    later(to);
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function () {
    const result = unlink.apply(this, arguments);
    later();
    return result;
  };
}

function download(name) {
  const data = FS.readFile(kFolder + '/' + name);
  const url = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function listFiles() {
  fileTable.textContent = '';
  const names = FS.readdir(kFolder).filter((n) => FS.isFile(FS.stat(kFolder + '/' + n).mode));
  names.sort();
  if (names.length === 0) {
    fileTable.insertRow().insertCell().textContent = 'Keine Dateien';
  }
  for (const name of names) {
    const row = fileTable.insertRow();
    row.insertCell().textContent = name;
    row.insertCell().textContent = FS.stat(kFolder + '/' + name).size + ' Bytes';
    const take = document.createElement('button');
    take.textContent = 'Herunterladen';
    take.onclick = () => download(name);
    row.insertCell().appendChild(take);
    const remove = document.createElement('button');
    remove.textContent = 'Löschen';
    remove.onclick = () => {
      FS.unlink(kFolder + '/' + name);
      storeFiles();
      listFiles();
    };
    row.insertCell().appendChild(remove);
  }
}

document.getElementById('list').onclick = () => {
  filesBox.hidden = !filesBox.hidden;
  if (!filesBox.hidden) listFiles();
  canvas.focus();
};

const upload = document.getElementById('upload');
document.getElementById('open').onclick = () => upload.click();
upload.onchange = async () => {
  for (const file of upload.files) {
    // Only a plain name: the program works in its one folder.
    const name = file.name.replace(/^.*[\\/]/, '');
    FS.writeFile(kFolder + '/' + name, new Uint8Array(await file.arrayBuffer()));
  }
  upload.value = '';
  await storeFiles();
  if (!filesBox.hidden) listFiles();
  canvas.focus();
};

var Module = {
  canvas,
  arguments: new URLSearchParams(location.search).has('no-intro') ? ['--no-intro'] : [],
  preRun: [() => {
    FS.mkdir(kFolder);
    FS.mount(IDBFS, {}, kFolder);
    FS.chdir(kFolder);
    addRunDependency('stored-files');
    FS.syncfs(true, (error) => {
      if (error) status.textContent = 'Gespeicherte Dateien nicht lesbar';
      watchFolder();
      removeRunDependency('stored-files');
    });
  }],
  onRuntimeInitialized: () => canvas.focus(),
  // The first picture's time since the page was asked for, and the pictures shown, for
  // the benchmark and the test.
  onFrame: () => {
    if (window.vdxFirstFrameMs === undefined) window.vdxFirstFrameMs = performance.now();
    window.vdxFrames = (window.vdxFrames || 0) + 1;
  },
  onExit: () => {
    status.textContent = 'Programm beendet. Neu laden startet es wieder.';
  },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};
