// Checks for tools/setup.sh against package-lock.json, for one set of npm
// packages ("runtime": without development dependencies, or "all"):
//   node tools/npm-check.mjs engines SET    the running node is not older than
//                                           any engines.node range of the set admits
//   node tools/npm-check.mjs installed SET  node_modules holds the set as locked
// Exit status 0 when the check holds, 1 (with a message for engines) when not.
// Plain syntax and no node: imports, so that an old node can say it is too old.
import fs from 'fs';
import path from 'path';

function parseVersion(text) {
  const match = /^v?(\d+)(?:\.(\d+))?(?:\.(\d+))?/.exec(text.trim());
  return match ? [match[1], match[2] || 0, match[3] || 0].map(Number) : null;
}

function compare(a, b) {
  for (let i = 0; i < 3; i++) if (a[i] !== b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// The lowest node version an engines range admits (alternatives joined by
// "||", each a list of comparators), or null when the range cannot be read.
// Upper bounds are not looked at: the question is only "too old?".
export function lowestAdmitted(range) {
  let lowest = null;
  for (const alternative of range.split('||')) {
    let low = [0, 0, 0];
    const comparators = alternative.trim().replace(/(>=|<=|>|<|=|\^|~)\s+/g, '$1').split(/\s+/);
    for (const comparator of comparators) {
      if (comparator === '' || comparator === '*' || /^[<]/.test(comparator)) continue;
      const match = /^(>=|>|=|\^|~)?v?(\d+(?:\.(?:\d+|[xX*])){0,2})$/.exec(comparator);
      if (!match) return null;
      const version = parseVersion(match[2].replace(/\.[xX*]/g, ''));
      if (match[1] === '>') version[2] += 1;
      if (compare(version, low) > 0) low = version;
    }
    if (!lowest || compare(low, lowest) < 0) lowest = low;
  }
  return lowest;
}

function lockedPackages(lock, set) {
  return Object.entries(lock.packages || {}).filter(([key, entry]) =>
    key !== '' && !(set === 'runtime' && entry.dev));
}

// Messages for every locked package whose engines.node the version misses.
export function engineProblems(lock, set, nodeVersion) {
  const problems = [];
  for (const [key, entry] of lockedPackages(lock, set)) {
    const range = entry.engines && entry.engines.node;
    if (!range) continue;
    const name = key.replace(/^.*node_modules\//, '');
    const lowest = lowestAdmitted(range);
    if (!lowest) problems.push(`${name} ${entry.version} needs node ${range}, a range this check cannot read`);
    else if (compare(parseVersion(nodeVersion), lowest) < 0) problems.push(`${name} ${entry.version} needs node ${range}`);
  }
  return problems;
}

// True when npm's record of the installed tree (node_modules/.package-lock.json)
// holds every locked package of the set at its locked version and integrity.
export function installed(lock, set, record, exists) {
  if (!record) return false;
  const have = record.packages || {};
  return lockedPackages(lock, set).every(([key, entry]) =>
    have[key] && have[key].version === entry.version && have[key].integrity === entry.integrity && exists(key));
}

function readJson(file) {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (error) {
    if (error.code === 'ENOENT') return null;
    throw error;
  }
}

function main(argv) {
  const [check, set] = argv;
  if (!['engines', 'installed'].includes(check) || !['runtime', 'all'].includes(set)) {
    process.stderr.write('usage: node tools/npm-check.mjs engines|installed runtime|all\n');
    return 2;
  }
  const lock = readJson('package-lock.json');
  if (check === 'installed') {
    const record = readJson(path.join('node_modules', '.package-lock.json'));
    return installed(lock, set, record, (key) => fs.existsSync(path.join(key, 'package.json'))) ? 0 : 1;
  }
  const problems = engineProblems(lock, set, process.version);
  if (problems.length === 0) return 0;
  process.stderr.write(`setup: node ${process.version} (${process.execPath}) is older than the pinned npm packages need:\n`);
  for (const problem of problems) process.stderr.write(`    ${problem}\n`);
  return 1;
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  process.exitCode = main(process.argv.slice(2));
}
