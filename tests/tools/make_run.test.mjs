// `make run` builds what running vorle needs and nothing more: on a tree
// configured with the tests (GoogleTest installed), building everything
// linked every test and benchmark before the window could show. The targets
// its build step names are asked of the configured build tree, which lists
// every command a build of them from nothing would run (no target: all).

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

const source = process.env.VORLE_SOURCE_DIR;
const build = process.env.VORLE_BUILD_DIR;

test('make run builds vorle and none of the tests or benchmarks', () => {
  const recipe = execFileSync('make', ['-n', '--no-print-directory', 'run'], { cwd: source, encoding: 'utf8' });
  const buildLine = recipe.split('\n').find((line) => /^cmake --build\b/.test(line));
  assert.ok(buildLine, `no build step in:\n${recipe}`);
  const targets = [...buildLine.matchAll(/--target[ =](\S+)/g)].map((m) => m[1]);

  const commands = execFileSync('ninja', ['-C', build, '-t', 'commands', ...targets],
    { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
  const linked = [...commands.matchAll(/ -o (bin\/\S+)/g)].map((m) => m[1]);
  assert.ok(linked.includes('bin/vorle'), `vorle is not linked: ${linked}`);
  const extra = linked.filter((file) => /_(test|bench|fuzz)$|probe|standin/.test(file));
  assert.deepEqual(extra, [], 'test and benchmark programs built for make run');
  assert.doesNotMatch(commands, /gtest|benchmark/i);
});
