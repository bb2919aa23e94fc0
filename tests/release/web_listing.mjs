// SPDX-License-Identifier: GPL-3.0-or-later
// node web_listing.mjs FOLDER: the web archive as unpacked into FOLDER, checked by rule rather
// than against a list, since the page changes: the files a host needs are in site/, so is
// every file that the page's HTML, scripts and style sheets name, each library folder carries
// its licence, and nothing of a kind that must not ship is there (object files, programs,
// source maps, node_modules, build or test files). Prints each fault; status 1 if any.
import { readFileSync, readdirSync } from 'node:fs';
import { builtinModules } from 'node:module';
import path from 'node:path';

const folder = process.argv[2];
const site = path.join(folder, 'site');
const faults = [];

// Every file under a folder, as paths relative to it with '/' between names.
function walk(base, prefix = '') {
  return readdirSync(path.join(base, prefix), { withFileTypes: true }).flatMap((entry) => {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) return walk(base, name);
    if (!entry.isFile()) faults.push(`${name}: neither a file nor a folder`);
    return [name];
  });
}

const top = readdirSync(folder).sort();
const expectedTop = ['COPYING', 'README.txt', 'nginx.conf', 'serve.mjs', 'site'];
if (top.join(' ') !== expectedTop.join(' ')) faults.push(`the top holds ${top.join(' ')}, not ${expectedTop.join(' ')}`);

const files = walk(site);
const present = new Set(files);

for (const needed of ['index.html', 'orvex-engine.js', 'orvex-engine.wasm', 'orvex-worker.js', '_headers', '.htaccess']) {
  if (!present.has(needed)) faults.push(`site/${needed} is missing`);
}

// Kinds that must not reach a web host.
const forbidden = [
  [/\.(o|obj|a|lib|so|dll|exe)$/, 'an object file, library or program'],
  [/\.map$/, 'a source map'],
  [/(^|\/)node_modules\//, 'an npm install folder'],
  [/(^|\/)(CMakeFiles|CMakeCache\.txt|cmake_install\.cmake|CTestTestfile\.cmake|build\.ninja|\.ninja_\w+)(\/|$)/, 'a build-tree file'],
  [/(^|\/)tests?\/|[._-]test\.[a-z]+$/, 'a test file'],
  [/\.(cpp|h)$/, 'a C++ source'],
];
for (const file of files) {
  for (const [pattern, kind] of forbidden) {
    if (pattern.test(file)) faults.push(`site/${file}: ${kind}`);
  }
  const head = readFileSync(path.join(site, file)).subarray(0, 4);
  if (head.equals(Buffer.from('\x7fELF', 'latin1')) || head.subarray(0, 2).equals(Buffer.from('MZ'))) {
    faults.push(`site/${file}: a native program`);
  }
}

// Each library under lib/ comes with its licence.
for (const library of new Set(files.filter((f) => f.startsWith('lib/')).map((f) => f.split('/')[1]))) {
  if (!files.some((f) => new RegExp(`^lib/${library}/(LICEN[CS]E|COPYING)[^/]*$`, 'i').test(f))) {
    faults.push(`site/lib/${library}: no licence file`);
  }
}

// What the page's files name: HTML attributes and its import map, modules' imports (bare
// names go through the import map; Node's own modules are the command-line runner's), and
// URLs: workers' scripts, URLs made from import.meta.url, style sheets' url()s.
const importMap = [];
const named = []; // [the file that names it, the name, 'module' or 'url']
for (const file of files) {
  const text = /\.(html|m?js|css)$/.test(file) ? readFileSync(path.join(site, file), 'utf8') : '';
  const add = (pattern, kind) => {
    for (const match of text.matchAll(pattern)) named.push([file, match.groups.name, kind]);
  };
  if (file.endsWith('.html')) {
    add(/\s(?:src|href)="(?<name>[^"]+)"/g, 'url');
    for (const [, json] of text.matchAll(/<script type="importmap">([\s\S]*?)<\/script>/g)) {
      for (const [key, value] of Object.entries(JSON.parse(json).imports || {})) {
        importMap.push([key, path.posix.join(path.posix.dirname(file), value)]);
        named.push([file, value, 'url']);
      }
    }
  } else if (/\.m?js$/.test(file)) {
    add(/^\s*(?:import|export)\s+(?:[\w$]+\s*,\s*)?(?:\{[^}]*\}|\*(?:\s+as\s+[\w$]+)?|[\w$]+)\s*from\s*(['"])(?<name>.+?)\1/gm, 'module');
    add(/^\s*import\s*(['"])(?<name>.+?)\1/gm, 'module');
    add(/\bimport\(\s*(['"`])(?<name>[^'"`]+)\1\s*\)/g, 'module');
    add(/\bnew URL\(\s*(['"`])(?<name>[^'"`]+)\1\s*,\s*import\.meta\.url/g, 'url');
    add(/\b(?:importScripts|new (?:Shared)?Worker|serviceWorker\.register)\(\s*(['"`])(?<name>[^'"`]+)\1/g, 'url');
  } else if (file.endsWith('.css')) {
    add(/url\(\s*['"]?(?<name>[^'")]+)['"]?\s*\)/g, 'url');
  }
}

const nodeModules = new Set(builtinModules);
for (const [file, reference, kind] of named) {
  if (/^(data:|https?:|mailto:|#|node:)/.test(reference) || (kind === 'module' && nodeModules.has(reference))) continue;
  let target = reference.replace(/[?#].*$/, '');
  let base = path.posix.dirname(file);
  if (kind === 'module' && !/^\.{0,2}\//.test(target)) {
    const entry = importMap.find(([key]) => key === target || (key.endsWith('/') && target.startsWith(key)));
    if (!entry) {
      faults.push(`site/${file}: the module "${reference}" is in no import map`);
      continue;
    }
    [target, base] = [entry[1] + target.slice(entry[0].length), '.'];
  }
  const resolved = path.posix.normalize(target.startsWith('/') ? target.slice(1) : path.posix.join(base, target));
  // A folder's name ("lib/x/", a link to "./") stands for the files in it.
  const found = target.endsWith('/') || resolved === '.'
    ? files.some((f) => resolved === '.' || f.startsWith(resolved.replace(/\/?$/, '/')))
    : present.has(resolved);
  if (resolved.startsWith('..') || !found) faults.push(`site/${file} names "${reference}", which is not in site/`);
}

for (const fault of faults) console.log(`web archive: ${fault}`);
console.log(`web archive: ${files.length} files in site/, ${named.length} references checked, ${faults.length} faults`);
process.exit(faults.length ? 1 : 0);
