"""The QR code service and the update endpoint of the local web stand-in.

QR codes are really made and read: GET /v1/create-qr-code/?size=WxH&format=png&data=TEXT
(or the same fields POSTed as a form) answers a W x H PNG made by qrencode, POST /v1/read-qr-code/ (multipart, field
"file") answers the text zbarimg reads, as JSON with its slashes escaped the
way public services send them:
    [{"type":"qrcode","symbol":[{"seq":0,"data":"https:\\/\\/...","error":null}]}]
GET /_qr/last-upload answers "WxH" of the last picture uploaded, and
GET or POST /_qr/picture?side=N&data=TEXT a QR picture of any size up to 10,000 pixels
(a small file: the modules compress well) for tests of large pictures.

The update endpoint answers GET /VARIANT/v/Vantrelix (the update address
setting is "http(s)://127.0.0.1:PORT/VARIANT"), one variant per case:
newer, equal, older, letters, error, huge, escaped.
"""
import json
import os
import struct
import subprocess
import tempfile
import threading
import urllib.parse
import zlib

LAST_UPLOAD = {"size": "none"}
LOCK = threading.Lock()

UPDATE_REPLIES = {
    "newer": {"version": "1.4.0",
              "download_setup": "https://downloads.example.org/Vantrelix-1.4.0-setup.exe",
              "download_portable": "https://downloads.example.org/Vantrelix-1.4.0.zip",
              "changelog": "https://example.org/changelog"},
    "equal": {"version": "1.3.5", "download_setup": "https://downloads.example.org/setup.exe"},
    "older": {"version": "1.3.4"},
    "letters": {"version": "v2.0.0"},
}


def escaped_json(value):
    """JSON as many public services write it: "/" sent as "\\/", other
    characters as UTF-8."""
    return json.dumps(value, ensure_ascii=False).replace("/", "\\/").encode("utf-8")


def make_qr(text, width, height):
    """PNG bytes of the text's QR code at exactly width x height, or None."""
    made = subprocess.run(["qrencode", "-l", "L", "-m", "2", "-s", "4", "-t", "PNG", "-o", "-"],
                          input=text.encode("utf-8"), capture_output=True)
    if made.returncode != 0 or not made.stdout:
        return None
    sized = subprocess.run(["convert", "png:-", "-filter", "point", "-resize", "%dx%d!" % (width, height),
                            "png:-"], input=made.stdout, capture_output=True)
    return sized.stdout if sized.returncode == 0 and sized.stdout else None


def qr_modules(text):
    """The QR code's modules as rows of booleans (dark = True), quiet zone included."""
    made = subprocess.run(["qrencode", "-l", "L", "-m", "2", "-t", "ASCII", "-o", "-"],
                          input=text.encode("utf-8"), capture_output=True)
    if made.returncode != 0:
        return None
    rows = [line for line in made.stdout.decode().split("\n") if line]
    return [[line[i] == "#" for i in range(0, len(line), 2)] for line in rows]


def big_qr(text, side):
    """A side x side one-bit PNG of the QR code, written row by row: ImageMagick
    refuses pictures this large, and the file stays small."""
    modules = qr_modules(text)
    if not modules:
        return None
    n = len(modules)
    compressor = zlib.compressobj(9)
    raw = []
    previous = None
    for y in range(side):
        row = modules[y * n // side]
        if row is not previous:
            bits = bytearray((side + 7) // 8)
            for x in range(side):
                if not row[x * n // side]:  # white is 1 in a grayscale one-bit PNG
                    bits[x >> 3] |= 0x80 >> (x & 7)
            line = b"\x00" + bytes(bits)
            previous = row
        raw.append(compressor.compress(line))
    raw.append(compressor.flush())

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", b"".join(raw)) + chunk(b"IEND", b"")


def read_qr(png):
    """The text zbarimg reads from the PNG bytes ("" for none), and "WxH"."""
    with tempfile.NamedTemporaryFile(suffix=".png", delete=False) as f:
        f.write(png)
        path = f.name
    try:
        size = subprocess.run(["identify", "-format", "%wx%h", path], capture_output=True, text=True).stdout
        # The code's bytes as they are: zbar's own guess of their character
        # set would turn UTF-8 into Shift JIS.
        read = subprocess.run(["zbarimg", "-q", "--raw", "-Sdisable", "-Sqrcode.enable", "-Sbinary", path],
                              capture_output=True)
        text = read.stdout.decode("utf-8", "replace")
        if text.endswith("\n"):
            text = text[:-1]
        return (text if read.returncode == 0 else ""), size.strip() or "unreadable"
    finally:
        os.unlink(path)


def uploaded_file(handler, data):
    """The bytes of the form field "file" of a multipart body."""
    kind = handler.headers.get("Content-Type", "")
    if "boundary=" not in kind:
        return b""
    boundary = kind.split("boundary=", 1)[1].strip().encode()
    for part in data.split(b"--" + boundary):
        head, _, body = part.partition(b"\r\n\r\n")
        if b'name="file"' in head:
            return body[:-2] if body.endswith(b"\r\n") else body
    return b""


def picture_reply(handler, fields):
    side = max(10, min(int(fields.get("side", ["256"])[0]), 10000))
    png = big_qr(fields.get("data", [""])[0], side)
    handler.reply(200 if png else 400, "image/png", png or b"no code")


def handle_get(handler, path, query):
    """Answers the QR and update paths; False for any other path."""
    if path == "/_qr/last-upload":
        with LOCK:
            handler.reply(200, "text/plain", LAST_UPLOAD["size"].encode())
        return True
    if path == "/_qr/picture":
        picture_reply(handler, query)
        return True
    if path == "/v1/create-qr-code/":
        create_reply(handler, query)
        return True
    if path.endswith("/v/Vantrelix"):
        variant = path[1:-len("/v/Vantrelix")]
        if variant in UPDATE_REPLIES:
            handler.reply(200, "application/json", escaped_json(UPDATE_REPLIES[variant]))
        elif variant == "error":
            handler.reply(502, "text/html", b"<html><body>502 Bad Gateway</body></html>")
        elif variant == "huge":
            handler.reply(200, "application/json",
                          b'{"version":"' + b"9" * 20000 + b'","changelog":"https://example.org/"}')
        else:
            handler.reply(404, "text/html", b"unknown")
        return True
    return False


def create_reply(handler, fields):
    """The picture for the fields of a create request, GET or POST."""
    size = fields.get("size", ["150x150"])[0]
    width, _, height = size.partition("x")
    try:
        width, height = int(width), int(height)
    except ValueError:
        width, height = 150, 150
    png = make_qr(fields.get("data", [""])[0], max(10, min(width, 1000)), max(10, min(height, 1000)))
    if png is None:
        handler.reply(400, "text/plain", b"data too long for a QR code")
    else:
        handler.reply(200, "image/png", png)


def handle_post(handler, path, data):
    """Reads the QR code of an upload, or makes one from a form; False for any
    other path."""
    if path in ("/v1/create-qr-code/", "/_qr/picture"):
        fields = urllib.parse.parse_qs(data.decode("ascii", "replace"))
        (create_reply if path == "/v1/create-qr-code/" else picture_reply)(handler, fields)
        return True
    if path != "/v1/read-qr-code/":
        return False
    text, size = read_qr(uploaded_file(handler, data))
    with LOCK:
        LAST_UPLOAD["size"] = size
    reply = [{"type": "qrcode", "symbol": [{"seq": 0, "data": text or None,
                                             "error": None if text else "could not find/read QR Code"}]}]
    handler.reply(200, "application/json", escaped_json(reply))
    return True
