// Build-time pieces of the gallery, made from the sources themselves:
//   node pages.js sources NAME FOLDER REPO_PATH SITE
//     SITE/sources/NAME.html: the program's files, highlighted, for its page
//     (main.cpp, then the headers, then each other file), and
//     SITE/src/REPO_PATH/FILE: each file as it is, which the page links to.
//   node pages.js list GALLERY_JSON OUT_JS
//     the gallery's list as a script for the pages.
//   node pages.js files NAME SITE
//     SITE/NAME.files.json: the program's downloads with their sizes, for the
//     page's progress bar.
'use strict';
const fs = require('fs');
const path = require('path');
const { highlightCpp, escapeHtml } = require('./highlight.js');

// A file bigger than this is data (a picture held as a table): linked, not shown.
const LARGEST_SHOWN = 24 * 1024;

function writeIfChanged(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
  fs.writeFileSync(file, text);
}

function order(name) {
  if (name === 'main.cpp') return 0;
  return /\.h(pp)?$/.test(name) ? 1 : 2;
}

function programFiles(folder) {
  return fs.readdirSync(folder)
    .filter(function (f) { return /\.(cpp|h|hpp)$/.test(f) && fs.statSync(path.join(folder, f)).isFile(); })
    .sort(function (a, b) { return order(a) - order(b) || (a < b ? -1 : a > b ? 1 : 0); });
}

// The first sentence of the file's opening comment: what the file is for.
function purpose(text) {
  const lines = [];
  for (const line of text.split('\n')) {
    const m = /^\s*\/\/\s?(.*)$/.exec(line);
    if (!m) break;
    if (m[1].trim() === '' && lines.length) break;
    lines.push(m[1].trim());
  }
  const joined = lines.join(' ');
  const end = joined.search(/\.(\s|$)/);
  return end < 0 ? joined : joined.slice(0, end + 1);
}

function anchor(name, file) { return 'src-' + name + '-' + file.replace(/[^A-Za-z0-9]/g, '-'); }

function sources(name, folder, repoPath, site) {
  const files = programFiles(folder);
  if (!files.includes('main.cpp')) throw new Error(folder + ' has no main.cpp');
  // A file gone from the folder goes from the site too.
  const copies = path.join(site, 'src', repoPath);
  if (fs.existsSync(copies))
    for (const old of fs.readdirSync(copies))
      if (!files.includes(old)) fs.rmSync(path.join(copies, old), { recursive: true });
  const nav = [], parts = [];
  for (const file of files) {
    const text = fs.readFileSync(path.join(folder, file), 'utf8');
    const repoFile = repoPath + '/' + file;
    writeIfChanged(path.join(site, 'src', repoFile), text);
    const id = anchor(name, file);
    const link = '<a class="repo-path" href="src/' + escapeHtml(repoFile) + '">' + escapeHtml(repoFile) + '</a>';
    const lines = text.split('\n').length - (text.endsWith('\n') ? 1 : 0);
    const about = purpose(text);
    nav.push('<li><a href="#' + id + '"><code>' + escapeHtml(file) + '</code></a> ' + escapeHtml(about) + '</li>');
    const summary = '<summary><code>' + escapeHtml(file) + '</code> <span class="file-size">' + lines +
      ' lines</span></summary>';
    const body = text.length > LARGEST_SHOWN
      ? '<p class="file-note">' + Math.round(text.length / 1024) + ' KB of data, not shown here: ' + link + '</p>'
      : '<p class="file-note">' + link + '</p><pre><code class="cpp">' + highlightCpp(text) + '</code></pre>';
    parts.push('<details class="source-file" id="' + id + '"' + (file === 'main.cpp' ? ' open' : '') + '>' +
      summary + body + '</details>');
  }
  writeIfChanged(path.join(site, 'sources', name + '.html'),
    '<ul class="source-files">' + nav.join('') + '</ul>\n' + parts.join('\n') + '\n');
}

function list(galleryJson, outJs) {
  const programs = JSON.parse(fs.readFileSync(galleryJson, 'utf8'));
  writeIfChanged(outJs, '// Made from web/gallery.json at build time.\nconst ATELIER_PROGRAMS = ' +
    JSON.stringify(programs, null, 1) + ';\n');
}

function files(name, site) {
  const found = ['.js', '.wasm', '.data'].map(function (ending) { return name + ending; })
    .filter(function (file) { return fs.existsSync(path.join(site, file)); })
    .map(function (file) { return [file, fs.statSync(path.join(site, file)).size]; });
  writeIfChanged(path.join(site, name + '.files.json'), JSON.stringify(found) + '\n');
}

const [command, ...args] = process.argv.slice(2);
if (command === 'sources' && args.length === 4) sources(...args);
else if (command === 'list' && args.length === 2) list(...args);
else if (command === 'files' && args.length === 2) files(...args);
else {
  console.error('usage: pages.js sources NAME FOLDER REPO_PATH SITE | list GALLERY_JSON OUT_JS | files NAME SITE');
  process.exit(2);
}
