"""Reads the properties of the Windows executable off the built file with
pefile: header settings, section order, the package-kind marker, the four
resources, the debug directory and the window icon's pixels. Each expectation
is its own sub-test, so one wrong value does not hide another.

    pe_check.py EXE CONFIG ICON_PNG
"""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import unittest

import pefile

EXE, CONFIG, ICON_PNG = sys.argv[1:4]
del sys.argv[1:4]

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
EN_US = 1033
IMAGE_REL_BASED_DIR64 = 10
GUARD_CF = 0x4000

MANIFEST = (
    b' <assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">'
    b'  <dependency>  <dependentAssembly>'
    b'  <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls"'
    b' version="6.0.0.0" processorArchitecture="*" publicKeyToken="6595b64144ccf1df"'
    b' language="*"/>'
    b'  </dependentAssembly>  </dependency>  </assembly> ')

with open(CONFIG) as f:
    config = json.load(f)
VERSION = config["version"]
MAJOR, MINOR, PATCH = (int(part) for part in VERSION.split("-")[0].split("+")[0].split("."))
with open(ICON_PNG, "rb") as f:
    ICON = f.read()

pe = pefile.PE(EXE)


def section_of(rva):
    return next((s for s in pe.sections if s.contains_rva(rva)), None)


def section_name(section):
    return section.Name.rstrip(b"\0").decode() if section else None


def directory_section(index):
    entry = pe.OPTIONAL_HEADER.DATA_DIRECTORY[index]
    return section_name(section_of(entry.VirtualAddress)) if entry.Size else None


def resources():
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for ident in kind.directory.entries:
            for language in ident.directory.entries:
                data = language.data.struct
                found[(kind.id, ident.id, language.id)] = pe.get_data(data.OffsetToData,
                                                                      data.Size)
    return found


def resource(kind, ident):
    return resources()[(kind, ident, EN_US)]


def png_chunks(data):
    at, chunks = 8, []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.append(kind.decode())
        at += 12 + length
    return chunks


def section_kinds():
    """Each section named by what it holds, in file order."""
    c = pefile.SECTION_CHARACTERISTICS
    by_directory = {
        directory_section(pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXCEPTION"]): "exception",
        directory_section(pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]): "resources",
        directory_section(pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]):
            "relocations",
    }
    marker = marker_section()
    kinds = []
    for s in pe.sections:
        name = section_name(s)
        flags = s.Characteristics
        if name in by_directory:
            kinds.append(by_directory[name])
        elif marker is not None and s is marker:
            kinds.append("marker")
        elif flags & c["IMAGE_SCN_MEM_EXECUTE"]:
            kinds.append("code")
        elif flags & c["IMAGE_SCN_MEM_WRITE"]:
            kinds.append("writable data")
        else:
            kinds.append("read-only data")
    return kinds


def marker_section():
    """The one writable data section with an 8-character name and 16 bytes."""
    c = pefile.SECTION_CHARACTERISTICS
    candidates = [
        s for s in pe.sections
        if len(section_name(s)) == 8 and s.Misc_VirtualSize == 16
        and s.Characteristics & c["IMAGE_SCN_MEM_WRITE"]
    ]
    return candidates[0] if len(candidates) == 1 else None


def marker_flags():
    c = pefile.SECTION_CHARACTERISTICS
    s = marker_section()
    return {
        "readable": bool(s.Characteristics & c["IMAGE_SCN_MEM_READ"]),
        "writable": bool(s.Characteristics & c["IMAGE_SCN_MEM_WRITE"]),
        "executable": bool(s.Characteristics & c["IMAGE_SCN_MEM_EXECUTE"]),
        "size": s.Misc_VirtualSize,
    }


def relocated_rvas():
    rvas = set()
    for block in pe.DIRECTORY_ENTRY_BASERELOC:
        for entry in block.entries:
            if entry.type == IMAGE_REL_BASED_DIR64:
                rvas.add(entry.rva)
    return rvas


def marker_reference():
    """(covered by a DIR64 relocation, section of the text, length, text)."""
    s = marker_section()
    address, length = struct.unpack("<QQ", s.get_data()[:16])
    text_rva = address - pe.OPTIONAL_HEADER.ImageBase
    return (s.VirtualAddress in relocated_rvas(), section_name(section_of(text_rva)), length,
            pe.get_data(text_rva, length))


def group_icon():
    data = resource(RT_GROUP_ICON, 32512)
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    width, height, colours, reserved2, planes, bits, size, ident = struct.unpack(
        "<BBBBHHIH", data[6:20])
    return {"bytes": len(data), "reserved": reserved, "type": kind, "count": count,
            "width": width, "height": height, "colours": colours, "reserved2": reserved2,
            "planes": planes, "bit count": bits, "bytes in resource": size, "icon id": ident}


def fixed_version():
    f = pe.VS_FIXEDFILEINFO[0]
    return {"signature": f.Signature, "structure version": f.StrucVersion,
            "file version": (f.FileVersionMS, f.FileVersionLS),
            "product version": (f.ProductVersionMS, f.ProductVersionLS),
            "flags mask": f.FileFlagsMask, "flags": f.FileFlags, "os": f.FileOS,
            "type": f.FileType, "subtype": f.FileSubtype, "date": (f.FileDateMS, f.FileDateLS)}


def string_tables():
    tables = []
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                tables.append((table.LangID.decode(),
                               [(k.decode(), v.decode()) for k, v in table.entries.items()]))
    return tables


def translations():
    """(language, code page) pairs of VarFileInfo's Translation."""
    pairs = []
    for info in pe.FileInfo[0]:
        if info.Key == b"VarFileInfo":
            for var in info.Var:
                for key, value in var.entry.items():
                    words = [int(word, 16) for word in value.split()]
                    pairs.append((key.decode(), words))
    return pairs


def codeview():
    records = [d for d in pe.DIRECTORY_ENTRY_DEBUG
               if d.struct.Type == pefile.DEBUG_TYPE["IMAGE_DEBUG_TYPE_CODEVIEW"]]
    return [(r.entry.CvSignature, r.entry.Age, r.entry.PdbFileName.rstrip(b"\0"))
            for r in records]


def codeview_identity():
    record = next(d.entry for d in pe.DIRECTORY_ENTRY_DEBUG
                  if d.struct.Type == pefile.DEBUG_TYPE["IMAGE_DEBUG_TYPE_CODEVIEW"])
    return record.Signature_String[:32], record.Age


def symbol_file_identity():
    """GUID and age of vorle.pdb's information stream, read by LLVM's PDB reader:
    a debugger takes the symbol file only when they equal the CodeView record's."""
    tool = shutil.which("llvm-pdbutil-14") or shutil.which("llvm-pdbutil")
    summary = subprocess.run(
        [tool, "dump", "--summary", os.path.join(os.path.dirname(EXE), "vorle.pdb")],
        capture_output=True, text=True, check=True).stdout
    guid = re.search(r"GUID: \{([0-9A-F-]+)\}", summary).group(1).replace("-", "")
    return guid, int(re.search(r"Age: (\d+)", summary).group(1))


def decoded_icon_in_read_only_data():
    """Whether the PNG's decoded RGBA pixels lie as they are in .rdata."""
    rgba = subprocess.run(["convert", ICON_PNG, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    rdata = next(s for s in pe.sections if section_name(s) == ".rdata")
    return len(rgba) == 256 * 256 * 4 and rgba in rdata.get_data()


FIXED_VERSION = (MAJOR << 16 | MINOR, PATCH << 16)
# What the executable may load at start: Windows' own libraries only (the web
# view's loader is looked up at run time, never imported).
SYSTEM_LIBRARIES = {"comctl32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
                    "shell32.dll", "shlwapi.dll", "user32.dll"}


def imports_beyond_the_system():
    named = {entry.dll.decode().lower() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])}
    return sorted(named - SYSTEM_LIBRARIES)


EXPECTED = [
    ("format", lambda: pe.OPTIONAL_HEADER.Magic, 0x20B),
    ("machine", lambda: pe.FILE_HEADER.Machine, 0x8664),
    ("subsystem", lambda: pe.OPTIONAL_HEADER.Subsystem, 2),
    ("subsystem version", lambda: (pe.OPTIONAL_HEADER.MajorSubsystemVersion,
                                   pe.OPTIONAL_HEADER.MinorSubsystemVersion), (6, 0)),
    ("dll characteristics", lambda: pe.OPTIONAL_HEADER.DllCharacteristics, 0x8160),
    ("no control-flow guard", lambda: pe.OPTIONAL_HEADER.DllCharacteristics & GUARD_CF, 0),
    ("stack", lambda: (pe.OPTIONAL_HEADER.SizeOfStackReserve,
                       pe.OPTIONAL_HEADER.SizeOfStackCommit), (1 << 20, 4096)),
    ("heap", lambda: (pe.OPTIONAL_HEADER.SizeOfHeapReserve,
                      pe.OPTIONAL_HEADER.SizeOfHeapCommit), (1 << 20, 4096)),
    ("section order", section_kinds,
     ["code", "read-only data", "writable data", "exception", "marker", "resources",
      "relocations"]),
    ("marker section", marker_flags,
     {"readable": True, "writable": True, "executable": False, "size": 16}),
    ("marker reference", marker_reference, (True, ".rdata", 3, b"MSI")),
    ("resources", lambda: sorted(resources()),
     [(RT_ICON, 1, EN_US), (RT_GROUP_ICON, 32512, EN_US), (RT_VERSION, 1, EN_US),
      (RT_MANIFEST, 1, EN_US)]),
    ("icon image", lambda: resource(RT_ICON, 1) == ICON, True),
    ("icon chunks", lambda: png_chunks(resource(RT_ICON, 1)), ["IHDR", "IDAT", "IEND"]),
    ("icon group", group_icon,
     {"bytes": 20, "reserved": 0, "type": 1, "count": 1, "width": 0, "height": 0, "colours": 0,
      "reserved2": 0, "planes": 1, "bit count": 32, "bytes in resource": len(ICON),
      "icon id": 1}),
    ("version fixed part", fixed_version,
     {"signature": 0xFEEF04BD, "structure version": 0x10000, "file version": FIXED_VERSION,
      "product version": FIXED_VERSION, "flags mask": 0x3F, "flags": 0, "os": 0x40004,
      "type": 1, "subtype": 0, "date": (0, 0)}),
    ("version strings", string_tables,
     [("000004b0", [("CompanyName", "Quorvane"), ("FileDescription", "vorle"),
                    ("FileVersion", VERSION), ("ProductName", "vorle"),
                    ("ProductVersion", VERSION)])]),
    ("version translation", translations, [("Translation", [0x0000, 0x04B0])]),
    ("manifest", lambda: resource(RT_MANIFEST, 1), MANIFEST),
    ("codeview record", codeview, [(b"RSDS", 1, b"vorle.pdb")]),
    ("symbol file pairs with the image", symbol_file_identity, codeview_identity()),
    ("symbol file beside it", lambda: os.path.getsize(
        os.path.join(os.path.dirname(EXE), "vorle.pdb")) > 0, True),
    ("window icon pixels", decoded_icon_in_read_only_data, True),
    ("imports nothing Windows lacks", imports_beyond_the_system, []),
]


class PeImageTest(unittest.TestCase):
    def test_properties(self):
        for name, actual, expected in EXPECTED:
            with self.subTest(name):
                self.assertEqual(actual(), expected)

    @classmethod
    def tearDownClass(cls):
        print("\nPE figures: %d bytes, manifest %d bytes, version block %d bytes, icon %d bytes"
              % (os.path.getsize(EXE), len(resource(RT_MANIFEST, 1)),
                 len(resource(RT_VERSION, 1)), len(resource(RT_ICON, 1))))


if __name__ == "__main__":
    unittest.main(verbosity=2)
