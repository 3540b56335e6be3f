#!/usr/bin/python3
"""Writes the seed archives of the zip fuzz target into the folder given
(default: seeds/ beside this script), with Python's own zip writer, so the
seeds do not come from the library under test."""
import os
import sys
import zipfile

folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds")
os.makedirs(folder, exist_ok=True)


def write(name, entries, compression=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(os.path.join(folder, name), "w", compression) as archive:
        for entry in entries:
            info = zipfile.ZipInfo(entry[0], date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = compression
            if len(entry) > 2:
                info.external_attr = entry[2] << 16
                info.create_system = 3
            archive.writestr(info, entry[1])


write("stored.zip", [("a.txt", b"hello"), ("images/logo.png", b"\x89PNG\r\n\x1a\n")], zipfile.ZIP_STORED)
write("deflated.zip", [("docs/", b""), ("docs/readme.txt", b"read me " * 40), ("b.bin", bytes(300))])
write("link.zip", [("link", b"/etc/passwd", 0o120777), ("ok.txt", b"ok")])
write("names.zip", [("../up.txt", b"x"), ("/abs.txt", b"y"), ("caf\u00e9.txt", b"z"), ("a\\b.txt", b"w")])
write("empty.zip", [])
