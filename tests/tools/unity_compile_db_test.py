"""tools/unity_compile_db.py: a build's database of unity files turned into one
entry per source, each compiled on its own with its batch's command.

    unity_compile_db_test.py SOURCE_DIR CXX
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE, CXX = sys.argv[1:3]
del sys.argv[1:3]
SCRIPT = os.path.join(SOURCE, "tools", "unity_compile_db.py")

# Two sources of one batch: the second uses std::string but relies on the
# first for <string>, which only its batch gives it.
SOURCES = {
    "with_include.cpp": '#include <string>\nstd::string greeting() { return "hi"; }\n',
    "lacks_include.cpp": 'std::string farewell() { return "bye"; }\n',
    "alone.cpp": "int answer() { return 42; }\n",
}


class UnityCompileDbTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="unity-db-")
        self.addCleanup(scratch.cleanup)
        self.root = scratch.name
        self.build = os.path.join(self.root, "build")
        unity_dir = os.path.join(self.build, "lib.dir", "Unity")
        os.makedirs(unity_dir)
        for name, text in SOURCES.items():
            with open(os.path.join(self.root, name), "w") as f:
                f.write(text)
        self.unity = os.path.join(unity_dir, "unity_0_cxx.cxx")
        with open(self.unity, "w") as f:
            f.write("/* generated */\n\n")
            for name in ("with_include.cpp", "lacks_include.cpp"):
                f.write('#include "%s"\n\n' % os.path.join(self.root, name))

    def convert(self, entries):
        with open(os.path.join(self.build, "compile_commands.json"), "w") as f:
            json.dump(entries, f)
        out = os.path.join(self.build, "per-source")
        subprocess.run([sys.executable, SCRIPT, self.build, out], check=True)
        with open(os.path.join(out, "compile_commands.json")) as f:
            return {os.path.basename(e["file"]): e for e in json.load(f)}

    def compiles(self, entry):
        args = list(entry["arguments"])
        args[0] = CXX
        run = subprocess.run(args + ["-fsyntax-only"], cwd=entry["directory"],
                             capture_output=True, text=True)
        return run.returncode == 0

    def test_each_source_gets_its_batch_command(self):
        unity_command = ('c++ -DKIND=\\"\\" -std=c++20 -o lib.dir/Unity/unity_0_cxx.cxx.o '
                         "-c " + self.unity)
        alone = {"directory": self.build, "file": os.path.join(self.root, "alone.cpp"),
                 "arguments": ["c++", "-std=c++20", "-c", os.path.join(self.root, "alone.cpp")]}
        for form in ("command", "arguments"):
            with self.subTest(form=form):
                unity = {"directory": self.build, "file": self.unity}
                if form == "command":
                    unity["command"] = unity_command
                else:
                    unity["arguments"] = ["c++", '-DKIND=""', "-std=c++20", "-c",
                                          os.path.relpath(self.unity, self.build)]
                db = self.convert([unity, alone])
                self.assertEqual(sorted(db), sorted(SOURCES))
                self.assertEqual(db["alone.cpp"], alone)
                for name in ("with_include.cpp", "lacks_include.cpp"):
                    args = db[name]["arguments"]
                    self.assertEqual(args[-1], os.path.join(self.root, name))
                    self.assertIn('-DKIND=""', args)
                    self.assertNotIn(self.unity, args)

    def test_a_source_missing_an_include_its_batch_hides_fails_alone(self):
        db = self.convert([{"directory": self.build, "file": self.unity,
                            "command": "c++ -std=c++20 -c " + self.unity}])
        batch = {"directory": self.build, "arguments": ["c++", "-std=c++20", "-c", self.unity]}
        self.assertTrue(self.compiles(batch))
        self.assertTrue(self.compiles(db["with_include.cpp"]))
        self.assertFalse(self.compiles(db["lacks_include.cpp"]))


if __name__ == "__main__":
    unittest.main()
