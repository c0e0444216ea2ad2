"""What every content writer shares: the repository's folders, the output folder that collects
what one build writes, and the JSON and PNG writers.

Generated files go below the output folder under their resource path ("scenes/Course_meadow.json"),
never into assets/: the game reads the output folder as a second resource root, and a file left in
assets/ would hide the generated one.
"""
import json
import os
import struct
import zlib

from .compact_json import dumps

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
_content = [os.path.join(ROOT, "content")]


def content_folder():
    return _content[0]


def use_content_folder(folder):
    """Reads the sources from another folder (the tool's tests use a changed copy)."""
    _content[0] = folder


def load_json(path):
    """A designer's source below content/ (or any path); errors name the file."""
    full = path if os.path.isabs(path) else os.path.join(content_folder(), path)
    try:
        with open(full, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as error:
        raise SystemExit("hoofline-content: %s: %s" % (full, error))


def read_text(path):
    full = path if os.path.isabs(path) else os.path.join(content_folder(), path)
    with open(full, encoding="utf-8") as f:
        return f.read()


class Output:
    """The folder one build writes into. Every write is recorded, so the build can list what it
    generates (for the build system and for the check that none of it is committed)."""

    def __init__(self, folder, dry_run=False):
        self.folder = folder
        self.dry_run = dry_run
        self.written = []
        # A writer's JSON passes through here first (build.py puts the UI skin on the screens).
        self.dress = lambda resource_file, data: data

    def _path(self, resource_file):
        if resource_file in self.written:
            raise SystemExit("hoofline-content: %s is written twice" % resource_file)
        self.written.append(resource_file)
        full = os.path.join(self.folder, resource_file)
        if not self.dry_run:
            os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def _write_bytes(self, resource_file, data):
        full = self._path(resource_file)
        if self.dry_run:
            return
        # Unchanged files keep their time stamp, so what depends on them is not rebuilt.
        try:
            with open(full, "rb") as f:
                if f.read() == data:
                    return
        except OSError:
            pass
        with open(full, "wb") as f:
            f.write(data)

    def json(self, resource_file, data, indent=2, compact=False):
        """compact: short lists and objects on one line (big generated files stay readable)."""
        data = self.dress(resource_file, data)
        text = dumps(data, indent, 110) if compact else json.dumps(data, indent=indent, ensure_ascii=False)
        self._write_bytes(resource_file, (text + "\n").encode())

    def text(self, resource_file, text):
        self._write_bytes(resource_file, text.encode())

    def png(self, resource_file, width, height, rows, alpha):
        """rows: one bytes object per row, RGB or RGBA, or a function making them (not called when
        the files are only listed: drawing icons takes a while)."""
        if self.dry_run:
            self._path(resource_file)
            return
        raw = b"".join(b"\x00" + bytes(r) for r in (rows() if callable(rows) else rows))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
        self._write_bytes(resource_file, b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                          chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
