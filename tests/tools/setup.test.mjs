// tools/setup.sh in a throw-away copy of the tree, with stand-ins for the
// commands that would change the machine (apt-get, sudo, npm) and for those
// that describe it (id, dpkg-query). Each stand-in writes its call to a log.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

const lock = (engines) => ({
  name: 'vorle',
  lockfileVersion: 3,
  packages: {
    '': { name: 'vorle' },
    'node_modules/engine': { version: '1.0.0', integrity: 'sha512-a' },
    'node_modules/driver': { version: '2.0.0', integrity: 'sha512-b', dev: true, engines: { node: engines } },
  },
});

const stub = (body) => `#!/bin/sh\necho "$(basename "$0")\${*:+ $*}" >>"$SETUP_LOG"\n${body}\n`;

// A copy of the tree holding only what setup.sh reads, and a PATH with the
// stand-ins, the real node and the few tools the script needs.
function sandbox({ uid = 0, sudo = false, missing = [], engines = '>=18' }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'setup-test-'));
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  fs.mkdirSync(path.join(dir, 'tree/tools/packages'), { recursive: true });
  for (const file of ['setup.sh', 'npm-check.mjs']) {
    fs.copyFileSync(path.join(repoRoot, 'tools', file), path.join(dir, 'tree/tools', file));
  }
  fs.chmodSync(path.join(dir, 'tree/tools/setup.sh'), 0o755);
  for (const file of fs.readdirSync(path.join(repoRoot, 'tools/packages'))) {
    fs.copyFileSync(path.join(repoRoot, 'tools/packages', file), path.join(dir, 'tree/tools/packages', file));
  }
  fs.writeFileSync(path.join(dir, 'tree/package-lock.json'), JSON.stringify(lock(engines)));
  // Fetches and unpacks Debian source packages for the Windows build.
  fs.writeFileSync(path.join(dir, 'tree/tools/windows-sources.sh'), stub(''), { mode: 0o755 });

  const bin = path.join(dir, 'bin');
  fs.mkdirSync(bin);
  const stubs = {
    id: `echo ${uid}`,
    'dpkg-query': `for p in ${missing.join(' ')}; do [ "$p" = "$3" ] && exit 1; done; printf installed`,
    'apt-get': '',
    npm: '',
  };
  if (sudo) stubs.sudo = '"$@"';
  for (const [name, body] of Object.entries(stubs)) {
    fs.writeFileSync(path.join(bin, name), stub(body), { mode: 0o755 });
  }
  for (const tool of ['bash', 'sh', 'env', 'dirname', 'basename', 'grep', 'awk']) {
    const found = ['/usr/bin', '/bin'].map((d) => path.join(d, tool)).find((p) => fs.existsSync(p));
    fs.symlinkSync(fs.realpathSync(found), path.join(bin, tool));
  }
  fs.symlinkSync(process.execPath, path.join(bin, 'node'));
  return dir;
}

function setup(dir, args) {
  const log = path.join(dir, 'log');
  fs.writeFileSync(log, '');
  const result = spawnSync(path.join(dir, 'tree/tools/setup.sh'), args, {
    env: { PATH: path.join(dir, 'bin'), SETUP_LOG: log },
    encoding: 'utf8',
  });
  const calls = fs.readFileSync(log, 'utf8').split('\n').filter(Boolean);
  return { status: result.status, stderr: result.stderr, calls };
}

const listed = (profile) =>
  fs.readFileSync(path.join(repoRoot, 'tools/packages', `${profile}.txt`), 'utf8')
    .split('\n').map((line) => line.trim()).filter((line) => line && !line.startsWith('#'));

test('each profile asks about its own lists and installs the npm set it needs', () => {
  const cases = [
    { args: [], lists: ['run'], then: ['npm ci --no-audit --no-fund --omit=dev'] },
    { args: ['package'], lists: ['run', 'package'], then: ['npm ci --no-audit --no-fund --omit=dev'] },
    { args: ['windows'], lists: ['run', 'windows'], then: ['npm ci --no-audit --no-fund --omit=dev', 'windows-sources.sh'] },
    { args: ['release'], lists: ['run', 'package', 'windows'], then: ['npm ci --no-audit --no-fund --omit=dev', 'windows-sources.sh'] },
    { args: ['test'], lists: ['run', 'package', 'windows', 'test'], then: ['npm ci --no-audit --no-fund', 'windows-sources.sh'] },
  ];
  for (const { args, lists, then } of cases) {
    const dir = sandbox({});
    const { status, calls } = setup(dir, args);
    assert.equal(status, 0, `profile ${args}`);
    const asked = calls.filter((c) => c.startsWith('dpkg-query')).map((c) => c.split(' ').at(-1));
    assert.deepEqual(asked.sort(), lists.flatMap(listed).sort(), `profile ${args}`);
    assert.deepEqual(calls.filter((c) => !c.startsWith('dpkg-query') && !c.startsWith('id')), then, `profile ${args}`);
  }
  // Nothing of the other sets leaks into the build-and-run set.
  for (const other of ['package', 'windows', 'test']) {
    assert.deepEqual(listed('run').filter((p) => listed(other).includes(p)), [], other);
  }
});

test('missing packages are installed as root, through sudo, or named with the command to run', () => {
  const asRoot = setup(sandbox({ missing: ['cmake'] }), []);
  assert.equal(asRoot.status, 0);
  assert.ok(asRoot.calls.includes(
    'apt-get install -y -qq --no-install-recommends cmake'), asRoot.calls.join('\n'));

  const withSudo = setup(sandbox({ uid: 1000, sudo: true, missing: ['cmake'] }), []);
  assert.equal(withSudo.status, 0);
  assert.ok(withSudo.calls.includes(
    'sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cmake'));

  const noSudo = setup(sandbox({ uid: 1000, missing: ['cmake', 'lame'] }), ['test']);
  assert.equal(noSudo.status, 1);
  assert.match(noSudo.stderr, /sudo is not installed/);
  assert.match(noSudo.stderr, /apt-get install --no-install-recommends cmake lame\n/);
  assert.match(noSudo.stderr, /run tools\/setup\.sh test again/);
  assert.doesNotMatch(noSudo.stderr, /command not found/);
  assert.deepEqual(noSudo.calls.filter((c) => /^(apt-get|npm)/.test(c)), []);
});

test('a node older than the pinned packages need stops the set that needs them', () => {
  const dir = sandbox({ engines: '>=999' });
  const full = setup(dir, ['test']);
  assert.equal(full.status, 1);
  assert.match(full.stderr, new RegExp(`node ${process.version} .* older than`));
  assert.match(full.stderr, /driver 2\.0\.0 needs node >=999/);
  assert.match(full.stderr, /apt-get install nodejs npm/);
  assert.deepEqual(full.calls.filter((c) => c.startsWith('npm')), []);
  // The driver is a development dependency: building and running do without it.
  assert.equal(setup(dir, []).status, 0);
});

test('an unknown profile is refused before anything is installed', () => {
  const result = setup(sandbox({ missing: ['cmake'] }), ['tests']);
  assert.equal(result.status, 2);
  assert.match(result.stderr, /unknown profile 'tests'/);
  assert.deepEqual(result.calls, []);
});
