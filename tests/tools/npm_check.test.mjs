import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineProblems, installed, lowestAdmitted } from '../../tools/npm-check.mjs';

test('the lowest node version an engines range admits', () => {
  const cases = [
    ['>=18', [18, 0, 0]],
    ['>= 14.17.0', [14, 17, 0]],
    ['>=18.0.0 <23', [18, 0, 0]],
    ['^14.17.0 || >=16.0.0', [14, 17, 0]],
    ['>=20 || ^18.19', [18, 19, 0]],
    ['~16.2', [16, 2, 0]],
    ['16.x', [16, 0, 0]],
    ['>16.0.0', [16, 0, 1]],
    ['*', [0, 0, 0]],
    ['<20', [0, 0, 0]],
    ['node >= 4', null],
    ['latest', null],
  ];
  for (const [range, lowest] of cases) assert.deepEqual(lowestAdmitted(range), lowest, range);
});

const lock = {
  packages: {
    '': { name: 'vorle', engines: { node: '>=99' } },
    'node_modules/engine': { version: '1.0.0', integrity: 'sha512-a' },
    'node_modules/driver': { version: '2.0.0', integrity: 'sha512-b', dev: true, engines: { node: '>=20' } },
    'node_modules/driver/node_modules/helper': { version: '3.0.0', integrity: 'sha512-c', dev: true, engines: { node: 'one day' } },
  },
};

test('engine problems name each package the node is too old for, in the set asked for', () => {
  assert.deepEqual(engineProblems(lock, 'all', 'v18.20.4'), [
    'driver 2.0.0 needs node >=20',
    'helper 3.0.0 needs node one day, a range this check cannot read',
  ]);
  assert.deepEqual(engineProblems(lock, 'all', 'v20.0.0'), ['helper 3.0.0 needs node one day, a range this check cannot read']);
  // The project's own entry and development packages outside the set are not asked.
  assert.deepEqual(engineProblems(lock, 'runtime', 'v12.0.0'), []);
});

test('installed holds only when npm recorded every locked package of the set as locked', () => {
  const record = (changes) => {
    const packages = structuredClone(lock.packages);
    for (const [key, entry] of Object.entries(changes)) {
      if (entry === null) delete packages[key];
      else packages[key] = { ...packages[key], ...entry };
    }
    return { packages };
  };
  const everywhere = () => true;
  const cases = [
    ['no record (never installed)', null, 'runtime', everywhere, false],
    ['everything as locked', record({}), 'all', everywhere, true],
    ['a runtime-only install', record({ 'node_modules/driver': null, 'node_modules/driver/node_modules/helper': null }), 'runtime', everywhere, true],
    ['a runtime-only install, driver wanted', record({ 'node_modules/driver': null }), 'all', everywhere, false],
    ['an older driver', record({ 'node_modules/driver': { version: '1.9.0' } }), 'all', everywhere, false],
    ['same version, other contents', record({ 'node_modules/engine': { integrity: 'sha512-z' } }), 'runtime', everywhere, false],
    ['recorded but deleted since', record({}), 'runtime', (key) => key !== 'node_modules/engine', false],
  ];
  for (const [name, given, set, exists, expected] of cases) {
    assert.equal(installed(lock, set, given, exists), expected, name);
  }
});
